/*
 * Holds the latest transmit counters as a single set, replaced as a whole by each refresh. The
 * constructor fetches the first set, RefreshImpl fetches later ones, and both end in AcceptResult.
 * When a reply has no interval length, it is filled in from the owner's result history, so that
 * reading the interval works as for any other counter.
 */
#pragma once

// The members of TransmitResultSnapshot, for the sources that instantiate it.

#include <typeinfo>

#include "RefreshFunctions.h"
#include "TransmitResultSnapshot.h"

namespace API {

template <class Self, class Owner, class Req>
TransmitResultSnapshot<Self, Owner, Req>::TransmitResultSnapshot(Owner& owner, const std::string& name)
    : TransmitResultSnapshot(owner, owner, name)
{
}

template <class Self, class Owner, class Req>
TransmitResultSnapshot<Self, Owner, Req>::TransmitResultSnapshot(AbstractObject& parent,
                                                                 const Korvanta::RPC::RequestSender& sender,
                                                                 const std::string& name)
    : AbstractRefreshableResult(parent, name), mOwner(sender)
{
    // Registered under the concrete type Self before the first refresh; the refresh below sends a
    // request, so construction can throw the server's errors.
    Detail::RegisterRefreshFunction(typeid(Self), &RefreshableResultImpl<Self, Req>::RefreshObjects);
    RefreshImpl();
}

template <class Self, class Owner, class Req>
bool TransmitResultSnapshot<Self, Owner, Req>::Initialize()
{
    this->RegisterCounterAttributes(*this);
    RegisterAttribute("Interval.Duration", [this] { return Duration(IntervalDurationGet()); });
    RegisterAttribute("Refresh.Timestamp", [this] { return Duration(RefreshTimestampGet()); });
    return AbstractObject::Initialize();
}

template <class Self, class Owner, class Req>
bool TransmitResultSnapshot<Self, Owner, Req>::Finalize()
{
    return AbstractObject::Finalize();
}

template <class Self, class Owner, class Req>
void TransmitResultSnapshot<Self, Owner, Req>::RefreshImpl()
{
    AcceptResult(mOwner.send<Req>());
}

template <class Self, class Owner, class Req>
int64_t TransmitResultSnapshot<Self, Owner, Req>::IntervalDurationGet() const
{
    // Reads the same counter entry that AcceptResult fills in when the reply lacks it.
    return this->Read(decltype(Record::counters)::key_type::IntervalDuration);
}

template <class Self, class Owner, class Req>
int64_t TransmitResultSnapshot<Self, Owner, Req>::RefreshTimestampGet() const noexcept
{
    return mRefreshTimestamp;
}

template <class Self, class Owner, class Req>
void TransmitResultSnapshot<Self, Owner, Req>::Clear() noexcept
{
    // A timestamp of 0 together with an empty map marks the state without a result; the next
    // AcceptResult fills both again.
    mRefreshTimestamp = 0;
    this->Counters().clear();
}

template <class Self, class Owner, class Req>
void TransmitResultSnapshot<Self, Owner, Req>::AppendToBatch(Batch& batch)
{
    mOwner.append_to(batch);
}

template <class Self, class Owner, class Req>
void TransmitResultSnapshot<Self, Owner, Req>::AcceptResult(const Record& record)
{
    const auto interval = decltype(Record::counters)::key_type::IntervalDuration;
    mRefreshTimestamp = record.timestamp;
    this->Counters() = record.counters;
    // An interval sent by the server takes precedence, and the history is then not consulted.
    if (this->Counters().contains(interval))
        return;
    // The parent need not be an Owner, since the second constructor accepts any parent. In that
    // case the interval entry stays absent.
    if (Owner* owner = dynamic_cast<Owner*>(ParentGet())) {
        // The history may have to ask the server for this, so it is read before the map entry is
        // touched. If that throws, the new timestamp and counters are already in place, without an
        // interval.
        const int64_t duration = owner->ResultHistoryGet()->SamplingIntervalDurationGet();
        this->Counters()[interval] = duration;
    }
}

} // namespace API
