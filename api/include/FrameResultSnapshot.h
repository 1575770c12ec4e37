#pragma once

#include "FrameRecords.h"
#include "TransmitResultSnapshot.h"

namespace API {

class Frame;
class FrameMobile;

/// The cumulative transmit counters of one frame ("Frame.GetCumulativeSnapshot"; see
/// TransmitResultSnapshot). Made by Frame::ResultGet() (or FrameMobile::ResultGet()) and owned by
/// the frame.
class FrameResultSnapshot
    : public TransmitResultSnapshot<FrameResultSnapshot, Frame, Korvanta::Communication::Frame::GetCumulativeSnapshot>
{
public:
    /// The snapshot of the frame, fetched once. Blocks on the server; throws its remote and
    /// connection errors.
    explicit FrameResultSnapshot(Frame& frame);
    /// The snapshot of a frame of a wireless endpoint's stream, fetched once on the hub. Blocks
    /// on the hub; throws its translated errors.
    explicit FrameResultSnapshot(FrameMobile& frame);
};

} // namespace API
