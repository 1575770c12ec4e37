/*
 * Compiles the shared cumulative snapshot code for frames. The template is instantiated for Frame
 * alone, so a FrameMobile goes through the base's three-argument constructor instead.
 */
#include "FrameResultSnapshot.h"

#include "Frame.h"
#include "FrameMobile.h"
#include "FrameResultHistory.h"
#include "TransmitResultSnapshotImpl.h"

namespace API {

template class TransmitResultSnapshot<FrameResultSnapshot, Frame, Korvanta::Communication::Frame::GetCumulativeSnapshot>;

FrameResultSnapshot::FrameResultSnapshot(Frame& frame) : TransmitResultSnapshot(frame, "FrameResultSnapshot") {}

FrameResultSnapshot::FrameResultSnapshot(FrameMobile& frame)
    : TransmitResultSnapshot(frame, frame, "FrameResultSnapshot")
{
}

} // namespace API
