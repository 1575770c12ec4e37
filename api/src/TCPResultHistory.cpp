/*
 * Collects the cumulative and interval TCP samples of one session over repeated refreshes.
 * RefreshImpl asks the session for the combined history and passes the reply to AcceptResult,
 * which stores the timestamp and merges each kind of sample into its own list through Take. The
 * sampling interval and buffer length do not come with that reply: they have their own requests,
 * and each getter shares an optional in Impl with its setter.
 */
#include "TCPResultHistory.h"

#include <optional>
#include <stdexcept>
#include <typeinfo>

#include "AskedOnce.h"
#include "Duration.h"
#include "RefreshFunctions.h"
#include "ResultSampleList.h"
#include "SamplingIntervalChange.h"
#include "SendThenKeep.h"
#include "TCPRecords.h"
#include "TCPSessionInfo.h"

namespace API {

namespace TCPSessionInfoRequests = Korvanta::Communication::TCP::SessionInfo;

namespace {

/// Merges the received samples of one kind into their list, in reply order. Only the newest held
/// sample is compared: an equal time updates it, any other time makes a new sample. A received
/// sample without a time is taken into an empty list; met by a non-empty list it stops the merge
/// with std::out_of_range (the samples merged before stay).
void Take(TCPResultHistory& history, const std::vector<TCPSessionInfoRequests::Counters>& samples,
          ResultSampleList<TCPResultData>& list)
{
    // The reply is const, so each sample is copied here; the callbacks below can then move from
    // the copy.
    for (TCPSessionInfoRequests::Counters counters : samples) {
        const auto time = counters.find(TCPSessionInfoRequests::CounterId::TimeSnapshotCreated);
        if (time == counters.end() && list.LengthGet() != 0)
            throw std::out_of_range("TCP sample without its time");
        // The conditional yields a plain number before Merge runs, so the time stays valid when a
        // callback moves the counters and the iterator with them is spent. A sample without a time
        // enters an empty list as time 0.
        list.Merge(
            time == counters.end() ? 0 : time->second,
            [&counters](TCPResultData& held) { held.update(std::move(counters)); },
            [&] { return new TCPResultData(history, std::move(counters)); });
    }
}

} // namespace

class TCPResultHistory::Impl
{
public:
    explicit Impl(TCPSessionInfo& owner) : session(owner) {}

    TCPSessionInfo& session;
    std::optional<long long> intervalDuration;
    std::optional<long long> bufferLength;
};

TCPResultHistory::TCPResultHistory(TCPSessionInfo& session) : AbstractRefreshableResult(session, "TCPResultHistory")
{
    // The registration is keyed by type, not by object, and is repeated for each history
    // constructed.
    Detail::RegisterRefreshFunction(typeid(TCPResultHistory), &RefreshObjects);
    mImpl.reset(new Impl(session));
}

TCPResultHistory::~TCPResultHistory() = default;

bool TCPResultHistory::Initialize()
{
    // Capturing this reference by reference binds the lambdas to the history itself, not to the
    // local name, so they stay usable after Initialize returns, as long as the history lives.
    const TCPResultHistory& self = *this;
    RegisterAttribute("Refresh timestamp", [&self] { return self.RefreshTimestampGet(); });
    RegisterAttribute("Sampling interval duration", [&self] { return Duration(self.SamplingIntervalDurationGet()); });
    RegisterAttribute("Sampling buffer length", [&self] { return self.SamplingBufferLengthGet(); });
    // This runs before the base step, so an exception from the first request leaves Initialize
    // with the base part not done.
    Refresh();
    return AbstractObject::Initialize();
}

bool TCPResultHistory::Finalize()
{
    return AbstractObject::Finalize();
}

void TCPResultHistory::RefreshImpl()
{
    AcceptResult(mImpl->session.send<TCPSessionInfoRequests::GetCombinedSnapshotHistory>());
}

int64_t TCPResultHistory::SamplingIntervalDurationGet() const
{
    return Detail::AskedOnce(*this, mImpl->intervalDuration,
                             [this] { return mImpl->session.send<TCPSessionInfoRequests::GetIntervalDuration>(); });
}

int64_t TCPResultHistory::SamplingBufferLengthGet() const
{
    return Detail::AskedOnce(*this, mImpl->bufferLength,
                             [this] { return mImpl->session.send<TCPSessionInfoRequests::GetBufferLength>(); });
}

void TCPResultHistory::SamplingIntervalDurationSet(int64_t nanoseconds)
{
    // The helper gets the held duration along with the request, because
    // SamplingIntervalDurationGet reads that same optional afterwards.
    Detail::SamplingIntervalChange(*this, mImpl->intervalDuration, nanoseconds, [this, nanoseconds] {
        mImpl->session.send<TCPSessionInfoRequests::SetIntervalDuration>(static_cast<long long>(nanoseconds));
    });
}

void TCPResultHistory::SamplingBufferLengthSet(int64_t length)
{
    // This lambda captures the parameter by reference, so it must run before the setter returns.
    Detail::SendThenKeep(*this, mImpl->bufferLength, length, [&] {
        mImpl->session.send<TCPSessionInfoRequests::SetIntervalBufferLength>(static_cast<long long>(length));
    });
}

void TCPResultHistory::Clear() noexcept
{
    // Only the sample lists are emptied; the refresh timestamp, interval and buffer length are
    // left alone. The next merge then starts from an empty list, where a sample without a time is
    // accepted again.
    CumulativeSamples().Clear();
    IntervalSamples().Clear();
}

TCPSessionInfo* TCPResultHistory::GetTCPSessionInfo() const
{
    return &mImpl->session;
}

void TCPResultHistory::AppendToBatch(Batch& batch)
{
    mImpl->session.append_to(batch);
}

void TCPResultHistory::AcceptResult(const TCPSessionInfoRequests::History& history)
{
    // The order shows when Take throws on the cumulative samples: the new timestamp is already
    // stored, while the interval list is still as it was.
    RefreshTimestampSet(history.timestamp);
    Take(*this, history.cumulativeSamples, CumulativeSamples());
    Take(*this, history.intervalSamples, IntervalSamples());
}

} // namespace API
