#pragma once

#include "ResultDataType.h"
#include "ResultRecords.h"
#include "TransmitResultData.h"

namespace API {

class StreamResultHistory;

/// One sample of a stream's transmit history (see TransmitResultData); its interval duration falls
/// back on the sampling interval of its StreamResultHistory.
class StreamResultData
    : public TransmitResultData<StreamResultData, StreamResultHistory, Korvanta::Communication::Stream::CounterSample>
{
public:
    /// A sample of the kind with a copy of the counters, owned by the history. Does not block;
    /// may throw std::bad_alloc.
    StreamResultData(AbstractObject& history, const Korvanta::Communication::Stream::CounterSample& counters,
                   ResultDataType type);
};

} // namespace API
