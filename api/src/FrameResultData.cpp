/*
 * Compiles the shared transmit result code for a frame's counter samples and passes each sample,
 * with its type and the two object names, to that base.
 */
#include "FrameResultData.h"

#include "FrameResultHistory.h"
#include "TransmitResultDataImpl.h"

namespace API {

template class TransmitResultData<FrameResultData, FrameResultHistory, Korvanta::Communication::Frame::CounterSample>;

FrameResultData::FrameResultData(AbstractObject& history, const Korvanta::Communication::Frame::CounterSample& counters,
                               ResultDataType type)
    : TransmitResultData(history, counters, type, "FrameResultData", "FrameResultHistory")
{
}

} // namespace API
