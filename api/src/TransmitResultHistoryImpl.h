#pragma once

// The members of TransmitResultHistory, for the sources that instantiate it.

#include <typeinfo>
#include <vector>

#include "Duration.h"
#include "RefreshFunctions.h"
#include "ResultSampleList.h"
#include "TransmitResultHistory.h"

namespace API {
namespace Detail {

/// Merges received counter maps into one list of a history (see TransmitResultHistory).
template <class Sample, class Map>
void MergeSamples(AbstractObject& history, ResultSampleList<Sample>& list, const std::vector<Map>& samples,
                  ResultDataType type)
{
    for (Map counters : samples) {
        int64_t time = 0;
        if (list.LengthGet() != 0)
            time = counters[Map::key_type::Timestamp];
        list.Merge(
            time, [&counters](Sample& held) { held.update(counters); },
            [&history, &counters, type] { return new Sample(history, counters, type); });
    }
}

} // namespace Detail

template <class Self, class Owner, class Sample, class Req, class Requests>
TransmitResultHistory<Self, Owner, Sample, Req, Requests>::TransmitResultHistory(Owner& owner, const std::string& name)
    : AbstractRefreshableResult(owner, name), mOwner(owner)
{
    Detail::RegisterRefreshFunction(typeid(Self), &RefreshableResultImpl<Self, Req>::RefreshObjects);
    RefreshImpl();
}

template <class Self, class Owner, class Sample, class Req, class Requests>
bool TransmitResultHistory<Self, Owner, Sample, Req, Requests>::Initialize()
{
    RegisterAttribute("Sampling.IntervalDuration", [this] { return Duration(SamplingIntervalDurationGet()); });
    RegisterAttribute("Sampling.BufferLength", [this] { return SamplingBufferLengthGet(); });
    RegisterAttribute("Refresh.Timestamp", [this] { return Duration(this->RefreshTimestampGet()); });
    return AbstractObject::Initialize();
}

template <class Self, class Owner, class Sample, class Req, class Requests>
bool TransmitResultHistory<Self, Owner, Sample, Req, Requests>::Finalize()
{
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
    if (mIntervalDuration == -1)
        mIntervalDuration = mOwner.send<typename Requests::GetIntervalDuration>();
    return mIntervalDuration;
}

template <class Self, class Owner, class Sample, class Req, class Requests>
void TransmitResultHistory<Self, Owner, Sample, Req, Requests>::SamplingIntervalDurationSet(int64_t nanoseconds)
{
    mOwner.send<typename Requests::SetIntervalDuration>(static_cast<long long>(nanoseconds));
    mIntervalDuration = nanoseconds;
    this->Clear();
}

template <class Self, class Owner, class Sample, class Req, class Requests>
int64_t TransmitResultHistory<Self, Owner, Sample, Req, Requests>::SamplingBufferLengthGet() const
{
    if (mBufferLength == -1)
        mBufferLength = mOwner.send<typename Requests::GetIntervalBufferLength>();
    return mBufferLength;
}

template <class Self, class Owner, class Sample, class Req, class Requests>
void TransmitResultHistory<Self, Owner, Sample, Req, Requests>::SamplingBufferLengthSet(int64_t length)
{
    mOwner.send<typename Requests::SetIntervalBufferLength>(static_cast<long long>(length));
    mBufferLength = length;
}

template <class Self, class Owner, class Sample, class Req, class Requests>
void TransmitResultHistory<Self, Owner, Sample, Req, Requests>::AppendToBatch(Batch& batch)
{
    mOwner.append_to(batch);
}

template <class Self, class Owner, class Sample, class Req, class Requests>
void TransmitResultHistory<Self, Owner, Sample, Req, Requests>::AcceptResult(const Record& record)
{
    this->RefreshTimestampSet(record.timestamp);
    Detail::MergeSamples(*this, this->CumulativeSamples(), record.cumulativeSamples, ResultDataType::Cumulative);
    Detail::MergeSamples(*this, this->IntervalSamples(), record.intervalSamples, ResultDataType::Interval);
}

} // namespace API
