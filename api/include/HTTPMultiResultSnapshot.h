#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AbstractClientObject.h"
#include "AbstractRefreshableResult.h"
#include "HTTPMultiCounterGetters.h"
#include "ResultRecords.h"
#include "Proxy.h"

namespace API {

class HTTPMultiClient;
class HTTPMultiServer;

/// The cumulative aggregated counters of one multi-session HTTP client or server, as the server
/// last reported them ("HTTP.MultiClient.GetCumulativeSnapshot" or
/// "HTTP.MultiServer.GetCumulativeSnapshot", bound to the owner's identifier; a bulk refresh of
/// many snapshots of one server sends one ".../Batch" per service when the server lists it). Made
/// (and fetched) by its owner on the first ResultGet() and owned by it. The getters read the last
/// reply with the rules of HTTPMultiResultData and send nothing. Used from the interpreter's
/// threads, one call at a time.
class HTTPMultiResultSnapshot : public AbstractRefreshableResult,
                                public Korvanta::RPC::AbstractClientObject,
                                public HTTPMultiCounterGetters,
                                public proxy::Proxiable<HTTPMultiResultSnapshot>
{
public:
    using Counters = Korvanta::Communication::HTTP::MultiClient::CounterSample;
    class Impl;

    /// The snapshot of the client (server), fetched once. Block on the server; throw the remote
    /// and connection errors of the fetch, and nothing is left behind then.
    static HTTPMultiResultSnapshot* Create(HTTPMultiClient& client);
    static HTTPMultiResultSnapshot* Create(HTTPMultiServer& server);
    /// Does not throw.
    ~HTTPMultiResultSnapshot() override = 0;

    /// Registers the eleven attributes of the counters. Does not block; may throw std::bad_alloc.
    bool Initialize() override;
    /// Sends nothing; does not throw.
    bool Finalize() override;
    /// Fetches the counters anew. Blocks on the server; throws its errors (the last reply stays).
    void RefreshImpl() override;
    /// Takes a counter map in place of the held one (as a refresh does). Does not block; may
    /// throw std::bad_alloc.
    void setResult(const Counters& counters);
    /// The local time (ns since the epoch) at which the last counters were taken in; not the
    /// server's time of the counters (TimestampGet()). Does not throw.
    int64_t RefreshTimestampGet() const;

protected:
    /// The bases of the snapshot of the client (server); sends nothing. May throw std::bad_alloc.
    explicit HTTPMultiResultSnapshot(HTTPMultiClient& client);
    explicit HTTPMultiResultSnapshot(HTTPMultiServer& server);

private:
    const Detail::HTTPMultiCounters& CountersGet() const noexcept override;

    std::unique_ptr<Impl> mImpl;
};

} // namespace API
