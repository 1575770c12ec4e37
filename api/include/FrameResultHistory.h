#pragma once

#include "FrameRecords.h"
#include "FrameResultData.h"
#include "TransmitResultHistory.h"

namespace API {

class Frame;
class FrameMobile;

namespace Detail {
struct FrameHistoryRequests;
} // namespace Detail

/// The sampled transmit counters of a frame ("Frame.GetHistoryCounters"; see TransmitResultHistory),
/// with its samples as FrameResultData. Made by Frame::ResultHistoryGet() (or
/// FrameMobile::ResultHistoryGet()) and owned by the frame.
class FrameResultHistory : public TransmitResultHistory<FrameResultHistory, Frame, FrameResultData,
                                                        Korvanta::Communication::Frame::GetHistoryCounters,
                                                        Detail::FrameHistoryRequests>
{
public:
    /// The history of the frame, fetched once. Blocks on the server; throws its remote and
    /// connection errors.
    explicit FrameResultHistory(Frame& frame);
    /// The history of a frame of a wireless endpoint's stream, fetched once on the hub. Blocks
    /// on the hub; throws its translated errors.
    explicit FrameResultHistory(FrameMobile& frame);
};

} // namespace API
