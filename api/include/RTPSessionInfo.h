#pragma once

#include <memory>
#include <vector>

#include "AbstractObject.h"

namespace API {

class RTPInboundResult;
class RTPOutboundResult;
class RTPProtocol;

/// The statistics of one RTP session (RTPProtocol::SessionInfo): its receiver statistics, one
/// set per remote source, fetched anew on every call, and its sender statistics. Sends on the
/// session's connection under the session's identifier; takes no part in the batched refresh of
/// the root. Owned by the session; used from one thread at a time.
class RTPSessionInfo : public AbstractObject
{
public:
    class Impl;

    /// Holds no results yet; sends nothing. May throw std::bad_alloc.
    explicit RTPSessionInfo(RTPProtocol& session);
    /// Releases what Finalize() did not. Does not throw.
    ~RTPSessionInfo() override;

    /// Registers no attribute. Does not block or throw.
    bool Initialize() override;
    /// Releases the inbound results (the last first), then the outbound result. Does not block
    /// or throw.
    bool Finalize() override;
    /// Fetches the inbound results anew (see InboundResultGet). Blocks and throws as it does.
    void RefreshImpl() override;

    /// Deletes the inbound results held so far, then fetches the receiver statistics
    /// ("RTP.GetInboundResults") and returns one new result per remote source, in the server's
    /// order (this object keeps ownership; the pointers stay valid until the next fetch). Blocks
    /// on the server; throws its remote and connection errors and the decoding errors of a reply
    /// of another shape (a counter map with fewer values than identifiers among them); no
    /// inbound result is held then.
    std::vector<RTPInboundResult*> InboundResultGet();
    /// The sender statistics: fetched ("RTP.GetOutboundResult") on the first call, the same
    /// object afterwards, refreshed in place by its Refresh() (this object keeps ownership).
    /// Blocks on the server on the first call; throws its errors, and the next call tries again.
    RTPOutboundResult* OutboundResultGet();
    /// The session. Does not block or throw.
    RTPProtocol* GetRTPProtocol() const;

private:
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
