#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "AbstractClientObject.h"
#include "AbstractRefreshableResult.h"
#include "ResultRecords.h"
#include "HTTPMultiResultData.h"
#include "Proxy.h"

namespace API {

class HTTPMultiClient;
class HTTPMultiServer;

/// The sampled aggregated counters of one multi-session HTTP client or server: each fetch
/// ("HTTP.MultiClient.GetHistory" or "HTTP.MultiServer.GetHistory", bound to the owner's
/// identifier; a bulk refresh of many histories of one server sends one ".../Batch" per service
/// when the server lists it) appends every sample of the reply to two local lists, cumulative and
/// interval samples, oldest first. Nothing is merged, dropped or trimmed: a sample sent twice is
/// held twice. Made by its owner on the first ResultHistoryGet() (and fetched then) and owned by
/// it. Samples are borrowed, valid until Clear() or the history's end. Used from the
/// interpreter's threads, one call at a time.
class HTTPMultiResultHistory : public AbstractRefreshableResult,
                               public Korvanta::RPC::AbstractClientObject,
                               public proxy::Proxiable<HTTPMultiResultHistory>
{
public:
    using History = Korvanta::Communication::HTTP::MultiClient::History;
    class Impl;

    /// An empty history of the client (server); sends nothing (the owner's adding runs
    /// Initialize(), which fetches). May throw std::bad_alloc.
    static HTTPMultiResultHistory* Create(HTTPMultiClient& client);
    static HTTPMultiResultHistory* Create(HTTPMultiServer& server);
    /// Does not throw.
    ~HTTPMultiResultHistory() override = 0;

    /// Registers "RefreshTimestamp", then fetches once. Blocks on the server; throws its errors.
    bool Initialize() override;
    /// Sends nothing; does not throw.
    bool Finalize() override;
    /// Fetches the owner's samples and appends them. Blocks on the server; throws its errors (the
    /// lists and the refresh timestamp stay as they were).
    void RefreshImpl() override;
    /// Takes in one reply: its timestamp, then its cumulative and its interval samples appended in
    /// reply order. Does not block; may throw std::bad_alloc.
    void setResult(const History& history);

    /// The samples, oldest first, and their number. Do not block; the lists may throw
    /// std::bad_alloc.
    std::vector<HTTPMultiResultData*> CumulativeGet() const;
    std::vector<HTTPMultiResultData*> IntervalGet() const;
    std::size_t CumulativeLengthGet() const;
    std::size_t IntervalLengthGet() const;
    /// Sample `index` (0 the oldest). Throws PrivateExceptions::OutOfRange at or past the end.
    HTTPMultiResultData* CumulativeGetByIndex(std::size_t index) const;
    HTTPMultiResultData* IntervalGetByIndex(std::size_t index) const;
    /// The oldest sample whose TimestampGet() is `timestamp` exactly. Throws
    /// PrivateExceptions::OutOfRange when none is, and PrivateExceptions::CounterUnavailable for a
    /// sample without time met before a match.
    HTTPMultiResultData* CumulativeGetByTime(int64_t timestamp) const;
    HTTPMultiResultData* IntervalGetByTime(int64_t timestamp) const;
    /// The newest sample. Throws PrivateExceptions::OutOfRange for an empty list.
    HTTPMultiResultData* CumulativeLatestGet() const;
    HTTPMultiResultData* IntervalLatestGet() const;
    /// Drops every sample, cumulative ones first; the refresh timestamp stays. Sends nothing; does
    /// not throw.
    void Clear() noexcept;
    /// The timestamp (server clock, ns) of the last reply taken in; 0 before any. Does not throw.
    int64_t RefreshTimestampGet() const;

protected:
    /// The bases of the history of the client (server); sends nothing. May throw std::bad_alloc.
    explicit HTTPMultiResultHistory(HTTPMultiClient& client);
    explicit HTTPMultiResultHistory(HTTPMultiServer& server);

private:
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
