#include "FrameResultHistory.h"

#include "Frame.h"
#include "FrameMobile.h"
#include "FrameRequests.h"
#include "TransmitResultHistoryImpl.h"

namespace API {

namespace Detail {

/// The sampling settings of a frame's history.
struct FrameHistoryRequests {
    using GetIntervalDuration = Korvanta::Communication::Frame::GetIntervalDuration;
    using SetIntervalDuration = Korvanta::Communication::Frame::SetIntervalDuration;
    using GetIntervalBufferLength = Korvanta::Communication::Frame::GetIntervalBufferLength;
    using SetIntervalBufferLength = Korvanta::Communication::Frame::SetIntervalBufferLength;
    /// A held -1 is no value yet: the next read asks the server again.
    static constexpr bool minusOneIsNoValue = true;
};

} // namespace Detail

template class TransmitResultHistory<FrameResultHistory, Frame, FrameResultData, Korvanta::Communication::Frame::GetHistoryCounters,
                                     Detail::FrameHistoryRequests>;

FrameResultHistory::FrameResultHistory(Frame& frame) : TransmitResultHistory(frame, "FrameResultHistory") {}

FrameResultHistory::FrameResultHistory(FrameMobile& frame)
    : TransmitResultHistory(frame, frame, "FrameResultHistory")
{
}

} // namespace API
