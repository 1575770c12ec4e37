/*
 * Keeps the cumulative and interval samples of a transmit history in step with the server. A
 * refresh sends one request, and AcceptResult merges the reply into the two lists, updating
 * samples already held and creating new ones. The constructor performs the first refresh, so a new
 * history starts out filled. The sampling settings are fetched when first needed and kept, and
 * setting one sends it to the server. Requests go through a sender that may be a different object
 * from the parent.
 */
#pragma once

// The members of TransmitResultHistory, for the sources that instantiate it.

#include <optional>
#include <typeinfo>
#include <vector>

#include "Duration.h"
#include "RefreshFunctions.h"
#include "ResultSampleList.h"
#include "SamplingIntervalChange.h"
#include "SendThenKeep.h"
#include "TransmitResultHistory.h"

namespace API {
namespace Detail {

/// Merges received counter maps into one list of a history (see TransmitResultHistory).
template <class Sample, class Map>
void MergeSamples(AbstractObject& history, ResultSampleList<Sample>& list, const std::vector<Map>& samples,
                  ResultDataType type)
{
    // Each map is copied because the lookup by key below works on a non-const map; the received
    // record stays unchanged.
    for (Map counters : samples) {
        int64_t time = 0;
        // With an empty list there is nothing to match, so the time stays 0 and the timestamp is
        // not looked up. The length is checked again for each map, so later maps in the same reply
        // go by their own timestamp once the list holds a sample.
        if (list.LengthGet() != 0)
            time = counters[Map::key_type::Timestamp];
        // The list gets two ways to proceed: overwrite a held sample's counters or make a new
        // sample. Both callbacks refer to this loop's local map, so they must not be kept beyond
        // the call.
        list.Merge(
            time, [&counters](Sample& held) { held.update(counters); },
            [&history, &counters, type] { return new Sample(history, counters, type); });
    }
}

/// The setting held, asked from the server with Req while none is held; where minusOneIsNoValue,
/// a held -1 counts as none.
template <class Req>
int64_t AskOnce(const Korvanta::RPC::RequestSender& owner, std::optional<int64_t>& held, bool minusOneIsNoValue)
{
    // With minusOneIsNoValue a held -1 is asked for again at each read until the server gives
    // another value; without it, -1 is kept like any other number. If the request throws, the held
    // value is unchanged.
    if (!held || (minusOneIsNoValue && *held == -1))
        held = static_cast<int64_t>(owner.send<Req>());
    return *held;
}

} // namespace Detail

// Used when one object is both the parent in the tree and the sender of the requests.
template <class Self, class Owner, class Sample, class Req, class Requests>
TransmitResultHistory<Self, Owner, Sample, Req, Requests>::TransmitResultHistory(Owner& owner, const std::string& name)
    : TransmitResultHistory(owner, owner, name)
{
}

template <class Self, class Owner, class Sample, class Req, class Requests>
TransmitResultHistory<Self, Owner, Sample, Req, Requests>::TransmitResultHistory(
    AbstractObject& parent, const Korvanta::RPC::RequestSender& owner, const std::string& name)
    : AbstractRefreshableResult(parent, name), mOwner(owner)
{
    // The refresh function is registered under the concrete type Self, so each instantiation has
    // its own entry.
    Detail::RegisterRefreshFunction(typeid(Self), &RefreshableResultImpl<Self, Req>::RefreshObjects);
    // This sends a request and waits for its result, so constructing a history can throw the
    // server's errors. A RefreshImpl overridden in a derived class would not run here, as that
    // part is not yet constructed.
    RefreshImpl();
}

template <class Self, class Owner, class Sample, class Req, class Requests>
bool TransmitResultHistory<Self, Owner, Sample, Req, Requests>::Initialize()
{
    // These attributes are evaluated when read, and reading the interval or the buffer length may
    // send a request if no value is held yet.
    RegisterAttribute("Sampling.IntervalDuration", [this] { return Duration(SamplingIntervalDurationGet()); });
    RegisterAttribute("Sampling.BufferLength", [this] { return SamplingBufferLengthGet(); });
    RegisterAttribute("Refresh.Timestamp", [this] { return Duration(this->RefreshTimestampGet()); });
    return AbstractObject::Initialize();
}

template <class Self, class Owner, class Sample, class Req, class Requests>
bool TransmitResultHistory<Self, Owner, Sample, Req, Requests>::Finalize()
{
    // Samples are dropped while the history is still intact, before the base class finalizes it,
    // because they refer to it as their parent.
    this->Clear();
    return AbstractObject::Finalize();
}

template <class Self, class Owner, class Sample, class Req, class Requests>
void TransmitResultHistory<Self, Owner, Sample, Req, Requests>::RefreshImpl()
{
    AcceptResult(mOwner.send<Req>());
}

template <class Self, class Owner, class Sample, class Req, class Requests>
int64_t TransmitResultHistory<Self, Owner, Sample, Req, Requests>::SamplingIntervalDurationGet() const
{
    return Detail::AskOnce<typename Requests::GetIntervalDuration>(mOwner, mIntervalDuration,
                                                                   Requests::minusOneIsNoValue);
}

template <class Self, class Owner, class Sample, class Req, class Requests>
void TransmitResultHistory<Self, Owner, Sample, Req, Requests>::SamplingIntervalDurationSet(int64_t nanoseconds)
{
    // The new interval is passed on together with the held one and the request as a callable,
    // leaving the order of sending and keeping to the helper.
    Detail::SamplingIntervalChange(*this, mIntervalDuration, nanoseconds, [this, nanoseconds] {
        mOwner.template send<typename Requests::SetIntervalDuration>(static_cast<long long>(nanoseconds));
    });
}

template <class Self, class Owner, class Sample, class Req, class Requests>
int64_t TransmitResultHistory<Self, Owner, Sample, Req, Requests>::SamplingBufferLengthGet() const
{
    return Detail::AskOnce<typename Requests::GetIntervalBufferLength>(mOwner, mBufferLength,
                                                                       Requests::minusOneIsNoValue);
}

template <class Self, class Owner, class Sample, class Req, class Requests>
void TransmitResultHistory<Self, Owner, Sample, Req, Requests>::SamplingBufferLengthSet(int64_t length)
{
    // The length is kept as the caller gave it; the callable sends the same number, so the held
    // value and the request agree.
    Detail::SendThenKeep(*this, mBufferLength, length, [this, length] {
        mOwner.template send<typename Requests::SetIntervalBufferLength>(static_cast<long long>(length));
    });
}

template <class Self, class Owner, class Sample, class Req, class Requests>
void TransmitResultHistory<Self, Owner, Sample, Req, Requests>::AppendToBatch(Batch& batch)
{
    // Adds the sender rather than this history, because the refresh request is addressed to the
    // sender.
    mOwner.append_to(batch);
}

// Takes a reply from RefreshImpl and merges into the existing lists, so samples missing from the
// record are not removed here. The timestamp is stored first; if a merge throws, it is already the
// new one.
template <class Self, class Owner, class Sample, class Req, class Requests>
void TransmitResultHistory<Self, Owner, Sample, Req, Requests>::AcceptResult(const Record& record)
{
    this->RefreshTimestampSet(record.timestamp);
    Detail::MergeSamples(*this, this->CumulativeSamples(), record.cumulativeSamples, ResultDataType::Cumulative);
    Detail::MergeSamples(*this, this->IntervalSamples(), record.intervalSamples, ResultDataType::Interval);
}

} // namespace API
