/*
 * Holds the counters of one sample in a transmit history and exposes them as attributes. The
 * history creates a sample from a received counter map and later calls update when newer counters
 * belong to the same sample. The interval length comes from the sample itself if it was received,
 * otherwise from the parent history.
 */
#pragma once

// The members of TransmitResultData, for the sources that instantiate it.

#include "Duration.h"
#include "Exception.h"
#include "TransmitResultData.h"

namespace API {

template <class Self, class History, class Map>
TransmitResultData<Self, History, Map>::TransmitResultData(AbstractObject& history, const Map& counters, ResultDataType type,
                                                           const std::string& name, const char* historyName)
    : AbstractObject(history, name), mType(type), mHistoryName(historyName)
{
    this->Counters() = counters;
    // The base constructor is given the history as parent; the sample is then taken off its
    // children, since the history keeps samples in its own lists. ParentGet is still used
    // afterwards to reach the history.
    history.UnregisterChild(this);
}

template <class Self, class History, class Map>
bool TransmitResultData<Self, History, Map>::Initialize()
{
    const ResultDataType type = mType;
    RegisterAttribute("Snapshot.Type", [type] { return type; });
    this->RegisterCounterAttributes(*this);
    // The sample's own class may read its interval otherwise.
    RegisterAttribute("Interval.Duration",
                      [this] { return Duration(static_cast<const Self*>(this)->IntervalDurationGet()); });
    return AbstractObject::Initialize();
}

template <class Self, class History, class Map>
bool TransmitResultData<Self, History, Map>::Finalize()
{
    return AbstractObject::Finalize();
}

// A received interval wins over the history's setting, which may have to be asked from the server.
// If the parent is not a History either, this throws with the history's name.
template <class Self, class History, class Map>
int64_t TransmitResultData<Self, History, Map>::IntervalDurationGet() const
{
    const auto found = this->Counters().find(Map::key_type::IntervalDuration);
    if (found != this->Counters().end())
        return *found;
    if (const History* history = dynamic_cast<const History*>(ParentGet()))
        return history->SamplingIntervalDurationGet();
    throw PrivateExceptions::NullPointerException(std::string(mHistoryName));
}

// Returns false and leaves the caller's time untouched when no timestamp was received, so a
// missing timestamp differs from a timestamp of 0.
template <class Self, class History, class Map>
bool TransmitResultData<Self, History, Map>::TimestampFind(int64_t& time) const noexcept
{
    const auto found = this->Counters().find(Map::key_type::Timestamp);
    if (found == this->Counters().end())
        return false;
    time = *found;
    return true;
}

template <class Self, class History, class Map>
void TransmitResultData<Self, History, Map>::update(const Map& counters) noexcept
{
    // The whole map is replaced, not merged: a counter missing from the new map does not keep its
    // old value.
    this->Counters() = counters;
}

} // namespace API
