/*
 * Collects the samples of an HTTP session over time in two lists, one cumulative and one per
 * interval. A single refresh and a bulk refresh both deliver their reply to AcceptResult, which
 * merges it into the lists through Take. The history sends everything through its session, and
 * keeps the sampling settings in local slots shared by getter and setter.
 */
#include "HTTPResultHistory.h"

#include <optional>
#include <typeinfo>

#include "AskedOnce.h"
#include "Duration.h"
#include "HTTPRequests.h"
#include "HTTPSessionInfo.h"
#include "RefreshFunctions.h"
#include "ResultSampleList.h"
#include "SamplingIntervalChange.h"
#include "SendThenKeep.h"

namespace API {

namespace HTTPSessionInfoRequests = Korvanta::Communication::HTTP::SessionInfo;

namespace {

/// Merges the received samples of one kind into their list, in reply order. Only the newest held
/// sample is compared: an equal time updates it, any other time makes a new sample. A received
/// sample without a time counts as time 0 (and keeps the counter, with value 0).
void Take(HTTPResultHistory& history, const std::vector<HTTPSessionInfoRequests::Counters>& samples, bool cumulative,
          ResultSampleList<HTTPResultData>& list)
{
    // Copied on purpose: the lookup of the time may insert an entry, and the callbacks move the
    // counters away, while the reply itself is const.
    for (HTTPSessionInfoRequests::Counters counters : samples) {
        const int64_t time = counters[HTTPSessionInfoRequests::CounterId::TimeSnapshotCreated];
        // Both callbacks move from the same counters, so only one may run per sample. With 100 as
        // the newest held time, a reply with 100 and 200 updates the held sample and then adds
        // one.
        list.Merge(
            time, [&counters](HTTPResultData& held) { held.update(std::move(counters)); },
            [&] { return new HTTPResultData(history, std::move(counters), cumulative); });
    }
}

} // namespace

class HTTPResultHistory::Impl
{
public:
    explicit Impl(HTTPSessionInfo& owner) : session(owner) {}

    // A reference, so the session must outlive the history.
    HTTPSessionInfo& session;
    std::optional<long long> intervalDuration;
    std::optional<long long> bufferLength;
};

HTTPResultHistory::HTTPResultHistory(HTTPSessionInfo& session) : AbstractRefreshableResult(session, "HTTPResultHistory")
{
    Detail::RegisterRefreshFunction(typeid(HTTPResultHistory), &RefreshObjects);
    mImpl.reset(new Impl(session));
}

HTTPResultHistory::~HTTPResultHistory() = default;

bool HTTPResultHistory::Initialize()
{
    const HTTPResultHistory& self = *this;
    RegisterAttribute("Refresh timestamp", [&self] { return self.RefreshTimestampGet(); });
    RegisterAttribute("Sampling interval duration", [&self] { return Duration(self.SamplingIntervalDurationGet()); });
    RegisterAttribute("Sampling buffer length", [&self] { return self.SamplingBufferLengthGet(); });
    // The first fetch happens before the base class is initialized, so an exception from it skips
    // that step.
    Refresh();
    return AbstractObject::Initialize();
}

bool HTTPResultHistory::Finalize()
{
    return AbstractObject::Finalize();
}

void HTTPResultHistory::RefreshImpl()
{
    AcceptResult(mImpl->session.send<HTTPSessionInfoRequests::GetCombinedSnapshotHistory>());
}

int64_t HTTPResultHistory::SamplingIntervalDurationGet() const
{
    return Detail::AskedOnce(*this, mImpl->intervalDuration,
                             [this] { return mImpl->session.send<HTTPSessionInfoRequests::GetIntervalDuration>(); });
}

int64_t HTTPResultHistory::SamplingBufferLengthGet() const
{
    return Detail::AskedOnce(*this, mImpl->bufferLength,
                             [this] { return mImpl->session.send<HTTPSessionInfoRequests::GetBufferLength>(); });
}

void HTTPResultHistory::SamplingIntervalDurationSet(int64_t nanoseconds)
{
    Detail::SamplingIntervalChange(*this, mImpl->intervalDuration, nanoseconds, [this, nanoseconds] {
        // The cast matters where int64_t is long, since the request is declared with long long.
        mImpl->session.send<HTTPSessionInfoRequests::SetIntervalDuration>(static_cast<long long>(nanoseconds));
    });
}

void HTTPResultHistory::SamplingBufferLengthSet(int64_t length)
{
    Detail::SendThenKeep(*this, mImpl->bufferLength, length, [&] {
        mImpl->session.send<HTTPSessionInfoRequests::SetIntervalBufferLength>(static_cast<long long>(length));
    });
}

// Empties the lists but leaves the settings and the refresh timestamp. With no held sample to
// compare, the next reply starts the lists afresh, even with times seen before.
void HTTPResultHistory::Clear() noexcept
{
    CumulativeSamples().Clear();
    IntervalSamples().Clear();
}

HTTPSessionInfo& HTTPResultHistory::GetHTTPSessionInfo() const
{
    return mImpl->session;
}

void HTTPResultHistory::AppendToBatch(Batch& batch)
{
    // The request is addressed to the session, so the batch gets the session's identifier.
    mImpl->session.append_to(batch);
}

void HTTPResultHistory::AcceptResult(const HTTPSessionInfoRequests::History& history)
{
    // This time comes with the reply and is not read from the local clock.
    RefreshTimestampSet(history.timestamp);
    Take(*this, history.cumulativeSamples, true, CumulativeSamples());
    Take(*this, history.intervalSamples, false, IntervalSamples());
}

} // namespace API
