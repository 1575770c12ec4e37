/*
 * Presents the cumulative counters of one HTTP session as integers, data rates and named
 * attributes. The constructor and RefreshImpl() request a snapshot through the session;
 * AcceptResult() stores the reply in Impl, and the getters work from that stored state instead of
 * sending a request of their own. Attributes and getters read the same counters, so they agree
 * with each other between two refreshes. The session is held by reference and must outlive the
 * snapshot.
 */
#include "HTTPResultSnapshot.h"

#include <typeinfo>

#include "DataSize.h"
#include "Duration.h"
#include "HTTPCounters.h"
#include "HTTPRequests.h"
#include "HTTPSessionInfo.h"
#include "RefreshFunctions.h"
#include "ResultDataType.h"

namespace API {

namespace HTTPSessionInfoRequests = Korvanta::Communication::HTTP::SessionInfo;
using HTTPSessionCounterId = HTTPSessionInfoRequests::CounterId;

class HTTPResultSnapshot::Impl
{
public:
    explicit Impl(HTTPSessionInfo& owner) : session(owner) {}

    // Wraps the counters as they stand at the moment of the call. The getters call this each time
    // instead of keeping the wrapper, so a refresh shows up in the very next read.
    Detail::HTTPCounters read() const { return Detail::HTTPCounters(counters, true); }

    HTTPSessionInfo& session;
    HTTPSessionInfoRequests::Counters counters;
    // Arrives beside the counters in the reply and is set together with them; 0 until the first
    // reply.
    int64_t timestamp = 0;
};

HTTPResultSnapshot::HTTPResultSnapshot(HTTPSessionInfo& session)
    : AbstractRefreshableResult(session, "HTTPResultSnapshot")
{
    Detail::RegisterRefreshFunction(typeid(HTTPResultSnapshot), &RefreshObjects);
    mImpl.reset(new Impl(session));
    // Has to follow the creation of mImpl, because both the request and AcceptResult() reach
    // through it. An exception from the send leaves the constructor, so a finished snapshot has
    // already accepted one reply.
    RefreshImpl();
}

HTTPResultSnapshot::~HTTPResultSnapshot() = default;

bool HTTPResultSnapshot::Initialize()
{
    const HTTPResultSnapshot& self = *this;
    // A constant, since RefreshImpl() requests the cumulative snapshot and no other kind.
    RegisterAttribute("Cumulative/Interval", [] { return ResultDataType::Cumulative; });
    RegisterAttribute("RefreshTimestamp", &HTTPResultSnapshot::RefreshTimestampGet);
    // The lambdas exist to wrap a getter's bare integer in DataSize or Duration. They capture this
    // object by reference, so they must not be called after it is gone.
    RegisterAttribute("Rx.ByteCount.Header", [&self] { return DataSize(self.RxByteCountHeaderGet()); });
    RegisterAttribute("Rx.ByteCount.Payload", [&self] { return DataSize(self.RxByteCountPayloadGet()); });
    RegisterAttribute("Rx.ByteCount.Rate", &HTTPResultSnapshot::RxByteCountRateGet);
    RegisterAttribute("Rx.ByteCount.Total", [&self] { return DataSize(self.RxByteCountTotalGet()); });
    // The time attributes bypass the public getters, which return the same counters as integers,
    // so that TimeText() can render them.
    RegisterAttribute("Rx.Time.First",
                      [&self] { return self.mImpl->read().TimeText(HTTPSessionCounterId::TimeFirstReceived); });
    RegisterAttribute("Rx.Time.Last",
                      [&self] { return self.mImpl->read().TimeText(HTTPSessionCounterId::TimeLastReceived); });
    RegisterAttribute("Tx.ByteCount.Header", [&self] { return DataSize(self.TxByteCountHeaderGet()); });
    RegisterAttribute("Tx.ByteCount.Payload", [&self] { return DataSize(self.TxByteCountPayloadGet()); });
    RegisterAttribute("Tx.ByteCount.Rate", &HTTPResultSnapshot::TxByteCountRateGet);
    RegisterAttribute("Tx.ByteCount.Total", [&self] { return DataSize(self.TxByteCountTotalGet()); });
    RegisterAttribute("Tx.Time.First",
                      [&self] { return self.mImpl->read().TimeText(HTTPSessionCounterId::TimeFirstSent); });
    RegisterAttribute("Tx.Time.Last",
                      [&self] { return self.mImpl->read().TimeText(HTTPSessionCounterId::TimeLastSent); });
    // An attribute has no caller who could choose a fallback, so 0 is fixed here: where GetOr()
    // falls back, the attribute holds Duration(0).
    RegisterAttribute("Latency.Average", [&self] { return Duration(self.LatencyAverageGet(0)); });
    RegisterAttribute("Latency.Minimum", [&self] { return Duration(self.LatencyMinimumGet(0)); });
    RegisterAttribute("Latency.Maximum", [&self] { return Duration(self.LatencyMaximumGet(0)); });
    RegisterAttribute("Jitter", [&self] { return Duration(self.JitterGet(0)); });
    return AbstractObject::Initialize();
}

bool HTTPResultSnapshot::Finalize()
{
    return AbstractObject::Finalize();
}

void HTTPResultSnapshot::RefreshImpl()
{
    AcceptResult(mImpl->session.send<HTTPSessionInfoRequests::GetCumulativeSnapshot>());
}

int64_t HTTPResultSnapshot::TxByteCountHeaderGet() const
{
    return mImpl->read().Get(HTTPSessionCounterId::TxHeaderBytes);
}

int64_t HTTPResultSnapshot::TxByteCountPayloadGet() const
{
    return mImpl->read().Get(HTTPSessionCounterId::TxPayloadBytes);
}

int64_t HTTPResultSnapshot::TxByteCountTotalGet() const
{
    return mImpl->read().TxTotal();
}

int64_t HTTPResultSnapshot::RxByteCountHeaderGet() const
{
    return mImpl->read().Get(HTTPSessionCounterId::RxHeaderBytes);
}

int64_t HTTPResultSnapshot::RxByteCountPayloadGet() const
{
    return mImpl->read().Get(HTTPSessionCounterId::RxPayloadBytes);
}

int64_t HTTPResultSnapshot::RxByteCountTotalGet() const
{
    return mImpl->read().RxTotal();
}

int64_t HTTPResultSnapshot::TxTimestampFirstGet() const
{
    return mImpl->read().Get(HTTPSessionCounterId::TimeFirstSent);
}

int64_t HTTPResultSnapshot::TxTimestampLastGet() const
{
    return mImpl->read().Get(HTTPSessionCounterId::TimeLastSent);
}

int64_t HTTPResultSnapshot::RxTimestampFirstGet() const
{
    return mImpl->read().Get(HTTPSessionCounterId::TimeFirstReceived);
}

int64_t HTTPResultSnapshot::RxTimestampLastGet() const
{
    return mImpl->read().Get(HTTPSessionCounterId::TimeLastReceived);
}

int64_t HTTPResultSnapshot::IntervalDurationGet() const
{
    return mImpl->read().Get(HTTPSessionCounterId::IntervalDuration);
}

int64_t HTTPResultSnapshot::TimestampGet() const
{
    return mImpl->read().Get(HTTPSessionCounterId::TimeSnapshotCreated);
}

int64_t HTTPResultSnapshot::TimeFirstSnapshotCreated() const
{
    return mImpl->read().Get(HTTPSessionCounterId::TimeFirstSnapshotCreated);
}

int64_t HTTPResultSnapshot::RefreshTimestampGet() const
{
    return mImpl->read().Get(HTTPSessionCounterId::TimeSnapshotRequested);
}

// Returns the timestamp that came beside the counters, whereas RefreshTimestampGet() reads a
// counter from within them.
int64_t HTTPResultSnapshot::TimeSnapshotRequested() const
{
    return mImpl->timestamp;
}

DataRate HTTPResultSnapshot::TxByteCountRateGet() const
{
    return mImpl->read().TxRate();
}

DataRate HTTPResultSnapshot::RxByteCountRateGet() const
{
    return mImpl->read().RxRate();
}

// Counters alone are not enough here: the calculation also takes the request method and the side,
// both from the session. Role Client passes true, Role Server passes false.
DataRate HTTPResultSnapshot::AverageDataSpeedGet() const
{
    const HTTPSessionInfo& session = mImpl->session;
    return mImpl->read().AverageDataSpeed(session.RequestMethodGet(),
                                          session.RoleGet() == HTTPSessionInfo::Role::Client);
}

// Uses GetOr() where the byte getters use Get(), so the caller picks the number that stands for an
// absent latency, for example -1 to tell it from a measured 0.
int64_t HTTPResultSnapshot::LatencyMinimumGet(int64_t fallback) const
{
    return mImpl->read().GetOr(HTTPSessionCounterId::MinimumLatency, fallback);
}

int64_t HTTPResultSnapshot::LatencyMaximumGet(int64_t fallback) const
{
    return mImpl->read().GetOr(HTTPSessionCounterId::MaximumLatency, fallback);
}

int64_t HTTPResultSnapshot::LatencyAverageGet(int64_t fallback) const
{
    return mImpl->read().GetOr(HTTPSessionCounterId::AverageLatency, fallback);
}

int64_t HTTPResultSnapshot::JitterGet(int64_t fallback) const
{
    return mImpl->read().GetOr(HTTPSessionCounterId::Jitter, fallback);
}

void HTTPResultSnapshot::AppendToBatch(Batch& batch)
{
    mImpl->session.append_to(batch);
}

// Expects the timestamp first and the counters second. Both are replaced from the same reply and
// nothing is added up, because the counters are already cumulative.
void HTTPResultSnapshot::AcceptResult(const HTTPSessionInfoRequests::Snapshot& reply)
{
    mImpl->timestamp = std::get<0>(reply);
    mImpl->counters = std::get<1>(reply);
}

} // namespace API
