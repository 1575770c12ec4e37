/*
 * Presents one sample of an HTTP session's counters as byte counts, times, rates, latencies and
 * jitter. The raw counters are kept as received, and each getter reads them through a fresh
 * HTTPCounters, so nothing derived is stored. A sample belongs to a history, which makes it and
 * may later replace its counters through update. The average data speed also needs the session
 * above that history.
 */
#include "HTTPResultData.h"

#include <utility>

#include "HTTPCounters.h"
#include "HTTPResultHistory.h"
#include "HTTPSessionInfo.h"

namespace API {

using HTTPSessionCounterId = Korvanta::Communication::HTTP::SessionInfo::CounterId;

class HTTPResultData::Impl
{
public:
    Impl(Counters values, bool isCumulative) : counters(std::move(values)), cumulative(isCumulative) {}

    // Built anew on each call from the current counters, so a getter called after update works on
    // the new values.
    Detail::HTTPCounters read() const { return Detail::HTTPCounters(counters, cumulative); }

    Counters counters;
    // Fixed at construction: update leaves it alone, so a sample stays cumulative or interval for
    // life.
    bool cumulative;
};

// The counters are taken by value and moved on, so a caller that moves them in, as the history
// does, avoids copying the container.
HTTPResultData::HTTPResultData(HTTPResultHistory& history, Counters counters, bool cumulative)
    : AbstractObject(history, "HTTPResultData"), mImpl(new Impl(std::move(counters), cumulative))
{
    // A sample keeps its parent but stays out of the history's refresh and description.
    history.UnregisterChild(this);
}

HTTPResultData::~HTTPResultData() = default;

bool HTTPResultData::Initialize()
{
    // The lambdas below refer to this object, so the registered attributes must not be read after
    // it is gone. The const reference limits them to const getters.
    const HTTPResultData& self = *this;
    RegisterAttribute("Average dataspeed", &HTTPResultData::AverageDataSpeedGet);
    // The getters return plain byte numbers. DataSize and Duration are wrapped around them only
    // for the attributes.
    RegisterAttribute("Rx.ByteCount.Header", [&self] { return DataSize(self.RxByteCountHeaderGet()); });
    RegisterAttribute("Rx.ByteCount.Payload", [&self] { return DataSize(self.RxByteCountPayloadGet()); });
    RegisterAttribute("Rx.ByteCount", [&self] { return DataSize(self.RxByteCountTotalGet()); });
    RegisterAttribute("Tx.ByteCount.Header", [&self] { return DataSize(self.TxByteCountHeaderGet()); });
    RegisterAttribute("Tx.ByteCount.Payload", [&self] { return DataSize(self.TxByteCountPayloadGet()); });
    RegisterAttribute("Tx.ByteCount", [&self] { return DataSize(self.TxByteCountTotalGet()); });
    RegisterAttribute("Rx.ByteCount.Rate", &HTTPResultData::RxByteCountRateGet);
    RegisterAttribute("Tx.ByteCount.Rate", &HTTPResultData::TxByteCountRateGet);
    // The time attributes ask the reader for text, whereas the timestamp getters return the raw
    // number of the same counter.
    RegisterAttribute("Tx.Time.First",
                      [&self] { return self.mImpl->read().TimeText(HTTPSessionCounterId::TimeFirstSent); });
    RegisterAttribute("Tx.Time.Last",
                      [&self] { return self.mImpl->read().TimeText(HTTPSessionCounterId::TimeLastSent); });
    RegisterAttribute("Rx.Time.First",
                      [&self] { return self.mImpl->read().TimeText(HTTPSessionCounterId::TimeFirstReceived); });
    RegisterAttribute("Rx.Time.Last",
                      [&self] { return self.mImpl->read().TimeText(HTTPSessionCounterId::TimeLastReceived); });
    // The getters for latency and jitter need a fallback from their caller, and the attributes
    // choose 0.
    RegisterAttribute("Latency.Average", [&self] { return Duration(self.LatencyAverageGet(0)); });
    RegisterAttribute("Latency.Minimum", [&self] { return Duration(self.LatencyMinimumGet(0)); });
    RegisterAttribute("Latency.Maximum", [&self] { return Duration(self.LatencyMaximumGet(0)); });
    RegisterAttribute("Jitter", [&self] { return Duration(self.JitterGet(0)); });
    return AbstractObject::Initialize();
}

bool HTTPResultData::Finalize()
{
    return AbstractObject::Finalize();
}

// Replaces the whole set instead of merging, so a counter absent from the new set is not carried
// over from the old one. The history calls this when a reply repeats the time of its newest
// sample.
void HTTPResultData::update(Counters counters)
{
    mImpl->counters = std::move(counters);
}

int64_t HTTPResultData::TxByteCountHeaderGet() const
{
    return mImpl->read().Get(HTTPSessionCounterId::TxHeaderBytes);
}

int64_t HTTPResultData::TxByteCountPayloadGet() const
{
    return mImpl->read().Get(HTTPSessionCounterId::TxPayloadBytes);
}

int64_t HTTPResultData::TxByteCountTotalGet() const
{
    return mImpl->read().TxTotal();
}

int64_t HTTPResultData::RxByteCountHeaderGet() const
{
    return mImpl->read().Get(HTTPSessionCounterId::RxHeaderBytes);
}

int64_t HTTPResultData::RxByteCountPayloadGet() const
{
    return mImpl->read().Get(HTTPSessionCounterId::RxPayloadBytes);
}

int64_t HTTPResultData::RxByteCountTotalGet() const
{
    return mImpl->read().RxTotal();
}

int64_t HTTPResultData::TxTimestampFirstGet() const
{
    return mImpl->read().Get(HTTPSessionCounterId::TimeFirstSent);
}

int64_t HTTPResultData::TxTimestampLastGet() const
{
    return mImpl->read().Get(HTTPSessionCounterId::TimeLastSent);
}

int64_t HTTPResultData::RxTimestampFirstGet() const
{
    return mImpl->read().Get(HTTPSessionCounterId::TimeFirstReceived);
}

int64_t HTTPResultData::RxTimestampLastGet() const
{
    return mImpl->read().Get(HTTPSessionCounterId::TimeLastReceived);
}

int64_t HTTPResultData::IntervalDurationGet() const
{
    return mImpl->read().Get(HTTPSessionCounterId::IntervalDuration);
}

// This is the creation time of the snapshot, the same counter by which the history decides whether
// a received sample is new. The time it was requested and the time of the first snapshot are
// separate counters with their own getters.
int64_t HTTPResultData::TimestampGet() const
{
    return mImpl->read().Get(HTTPSessionCounterId::TimeSnapshotCreated);
}

int64_t HTTPResultData::TimeFirstSnapshotCreated() const
{
    return mImpl->read().Get(HTTPSessionCounterId::TimeFirstSnapshotCreated);
}

int64_t HTTPResultData::TimeSnapshotRequested() const
{
    return mImpl->read().Get(HTTPSessionCounterId::TimeSnapshotRequested);
}

int64_t HTTPResultData::getTxDuration() const
{
    return mImpl->read().TxDuration();
}

int64_t HTTPResultData::getRxDuration() const
{
    return mImpl->read().RxDuration();
}

// The rate is worked out by the reader on each call, so it follows the counters after an update.
DataRate HTTPResultData::TxByteCountRateGet() const
{
    return mImpl->read().TxRate();
}

DataRate HTTPResultData::RxByteCountRateGet() const
{
    return mImpl->read().RxRate();
}

// Needs the full parent chain: the sample's parent is the history and the history's parent is the
// session. A grandparent of another type makes the reference cast throw std::bad_cast.
DataRate HTTPResultData::AverageDataSpeedGet() const
{
    // The sample's history belongs to the session information, which knows the method and side.
    const auto& session = dynamic_cast<const HTTPSessionInfo&>(*ParentGet()->ParentGet());
    // The last argument is true for the client role and false for any other role.
    return mImpl->read().AverageDataSpeed(session.RequestMethodGet(),
                                          session.RoleGet() == HTTPSessionInfo::Role::Client);
}

// The caller chooses the fallback, and a value that cannot be a latency, such as -1, keeps a
// missing counter distinct from a measured 0. The same goes for the other latency getters and the
// jitter.
int64_t HTTPResultData::LatencyMinimumGet(int64_t fallback) const
{
    return mImpl->read().GetOr(HTTPSessionCounterId::MinimumLatency, fallback);
}

int64_t HTTPResultData::LatencyMaximumGet(int64_t fallback) const
{
    return mImpl->read().GetOr(HTTPSessionCounterId::MaximumLatency, fallback);
}

int64_t HTTPResultData::LatencyAverageGet(int64_t fallback) const
{
    return mImpl->read().GetOr(HTTPSessionCounterId::AverageLatency, fallback);
}

int64_t HTTPResultData::JitterGet(int64_t fallback) const
{
    return mImpl->read().GetOr(HTTPSessionCounterId::Jitter, fallback);
}

} // namespace API
