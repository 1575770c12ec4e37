#pragma once

#include "ResultDataType.h"
#include "ResultRecords.h"
#include "TransmitResultData.h"

namespace API {

class FrameResultHistory;

/// One sample of a frame's transmit history (see TransmitResultData); its interval duration falls
/// back on the sampling interval of its FrameResultHistory.
class FrameResultData
    : public TransmitResultData<FrameResultData, FrameResultHistory, Korvanta::Communication::Frame::CounterSample>
{
public:
    /// A sample of the kind with a copy of the counters, owned by the history. Does not block;
    /// may throw std::bad_alloc.
    FrameResultData(AbstractObject& history, const Korvanta::Communication::Frame::CounterSample& counters,
                   ResultDataType type);
};

} // namespace API
