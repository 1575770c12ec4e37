#pragma once

#include <memory>
#include <vector>

#include "AbstractObject.h"

namespace API {

class RTCPInboundResult;
class RTCPOutboundResult;
class RTCPProtocol;

/// One result snapshot of an RTCP session (RTCPProtocol::SessionInfo): what each remote source
/// reported and how many RTCP packets the session sent. Made with its first fetch; every refresh
/// replaces all its results. Sends on the session's connection under the session's identifier;
/// takes no part in the batched refresh of the root. Owned by the session; used from one thread
/// at a time.
class RTCPSessionInfo : public AbstractObject
{
public:
    class Impl;

    /// Fetches the results once (see RefreshImpl). Blocks on the server; throws its remote and
    /// connection errors and the decoding errors of a reply of another shape (no object exists
    /// then).
    explicit RTCPSessionInfo(RTCPProtocol& session);
    /// Releases what Finalize() did not. Does not throw.
    ~RTCPSessionInfo() override;

    /// Registers no attribute. Does not block or throw.
    bool Initialize() override;
    /// Releases the outbound result, then the inbound results (the last first). Does not block or
    /// throw.
    bool Finalize() override;
    /// Deletes the inbound results, fetches what each remote source reported
    /// ("RTCP.GetInboundResults"), then the session's packet count ("RTCP.GetOutboundResult"),
    /// which replaces the outbound result. Blocks on the server; throws its errors: a failed first
    /// request leaves no inbound result and the previous outbound result, a failed second one the
    /// new inbound results and the previous outbound result.
    void RefreshImpl() override;

    /// The inbound results, one per remote source in the server's order (this object keeps
    /// ownership; the pointers stay valid until the next refresh). Sends nothing; may throw
    /// std::bad_alloc.
    std::vector<RTCPInboundResult*> InboundResultsGet();
    /// The outbound result (this object keeps ownership). Sends nothing; does not throw.
    RTCPOutboundResult* OutboundResultsGet();
    /// The session. Do not block or throw.
    RTCPProtocol* GetRTCPProtocol();
    const RTCPProtocol* GetRTCPProtocol() const;

private:
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
