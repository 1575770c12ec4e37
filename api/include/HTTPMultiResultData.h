#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AbstractObject.h"
#include "HTTPMultiCounterGetters.h"
#include "ResultRecords.h"
#include "Proxy.h"

namespace API {

class HTTPMultiResultHistory;

/// One sample of the aggregated counters of a multi-session HTTP client or server in its history
/// (a cumulative or an interval sample; the sample does not know which). Made and owned by the
/// history; the history's Refresh() and description do not reach the samples. Every getter reads
/// the sample's counters and sends nothing; a counter the server did not send throws
/// PrivateExceptions::CounterUnavailable with its printed name. Where a getter takes a `fallback`,
/// the caller's value answers when there is no data: for the times when the byte (HTTP) or segment
/// (TCP) count of that direction is 0, for the round-trip times when the counter itself is 0.
/// Used from the interpreter's threads, one call at a time.
class HTTPMultiResultData : public AbstractObject,
                            public HTTPMultiCounterGetters,
                            public proxy::Proxiable<HTTPMultiResultData>
{
public:
    using Counters = Korvanta::Communication::HTTP::MultiClient::CounterSample;
    class Impl;

    /// A sample of the history with a copy of these counters. Does not block; may throw
    /// std::bad_alloc.
    HTTPMultiResultData(HTTPMultiResultHistory& history, const Counters& counters);
    /// Does not throw.
    ~HTTPMultiResultData() override;

    /// Registers the sample's eleven attributes. Does not block; may throw std::bad_alloc.
    bool Initialize() override;
    /// Sends nothing; does not throw.
    bool Finalize() override;

private:
    const Detail::HTTPMultiCounters& CountersGet() const noexcept override;

    std::unique_ptr<Impl> mImpl;
};

} // namespace API
