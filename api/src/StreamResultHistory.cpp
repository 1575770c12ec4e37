#include "StreamResultHistory.h"

#include "Stream.h"
#include "StreamMobile.h"
#include "StreamRequests.h"
#include "TransmitResultHistoryImpl.h"

namespace API {

namespace Detail {

/// The sampling settings of a stream's history.
struct StreamHistoryRequests {
    using GetIntervalDuration = Korvanta::Communication::Stream::GetIntervalDuration;
    using SetIntervalDuration = Korvanta::Communication::Stream::SetIntervalDuration;
    using GetIntervalBufferLength = Korvanta::Communication::Stream::GetIntervalBufferLength;
    using SetIntervalBufferLength = Korvanta::Communication::Stream::SetIntervalBufferLength;
    /// A held -1 is no value yet: the next read asks the server again.
    static constexpr bool minusOneIsNoValue = true;
};

} // namespace Detail

template class TransmitResultHistory<StreamResultHistory, Stream, StreamResultData, Korvanta::Communication::Stream::GetHistoryCounters,
                                     Detail::StreamHistoryRequests>;

StreamResultHistory::StreamResultHistory(Stream& stream) : TransmitResultHistory(stream, "StreamResultHistory") {}

StreamResultHistory::StreamResultHistory(StreamMobile& stream)
    : TransmitResultHistory(stream, stream, "StreamResultHistory")
{
}

} // namespace API
