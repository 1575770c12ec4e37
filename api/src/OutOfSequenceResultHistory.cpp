/*
 * Binds the shared result-history template to the out-of-sequence detector by naming its counter
 * request, its sampling requests and the data type of its samples. What is added here is the
 * object's name and the attributes that expose the refresh time and the sampling settings.
 */
#include "OutOfSequenceResultHistory.h"

#include "Duration.h"
#include "OutOfSequence.h"
#include "OutOfSequenceRequests.h"
#include "TransmitResultHistoryImpl.h"

namespace API {

namespace Detail {

/// The sampling settings of an out-of-sequence detector's history.
struct OutOfSequenceHistoryRequests {
    using GetIntervalDuration = Korvanta::Communication::OutOfSequence::GetIntervalDuration;
    using SetIntervalDuration = Korvanta::Communication::OutOfSequence::SetIntervalDuration;
    using GetIntervalBufferLength = Korvanta::Communication::OutOfSequence::GetIntervalBufferLength;
    using SetIntervalBufferLength = Korvanta::Communication::OutOfSequence::SetIntervalBufferLength;
    /// Any value held, -1 included, is kept: it is never asked again.
    static constexpr bool minusOneIsNoValue = false;
};

} // namespace Detail

// Explicit instantiation puts the template's member code into this translation unit, which
// includes the Impl header; the settings struct has to be defined above it.
template class TransmitResultHistory<OutOfSequenceResultHistory, OutOfSequence, OutOfSequenceResultData,
                                     Korvanta::Communication::OutOfSequence::GetHistoryCounters,
                                     Detail::OutOfSequenceHistoryRequests>;

OutOfSequenceResultHistory::OutOfSequenceResultHistory(OutOfSequence& detector)
    : TransmitResultHistory(detector, "OutOfSequenceBasicResultHistory")
{
}

bool OutOfSequenceResultHistory::Initialize()
{
    // Each lambda calls its getter when the attribute is read, so no value is frozen at
    // registration.
    RegisterAttribute("Refresh.Timestamp", [this] { return Duration(RefreshTimestampGet()); });
    RegisterAttribute("Sampling.Duration", [this] { return Duration(SamplingIntervalDurationGet()); });
    RegisterAttribute("Sampling.BufferLength", [this] { return SamplingBufferLengthGet(); });
    return AbstractObject::Initialize();
}

} // namespace API
