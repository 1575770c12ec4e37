/*
 * Instantiates the TransmitResultData base for the counter samples of a stream's history, and
 * passes that base the names of the result and history classes.
 */
#include "StreamResultData.h"

#include "StreamResultHistory.h"
#include "TransmitResultDataImpl.h"

namespace API {

template class TransmitResultData<StreamResultData, StreamResultHistory, Korvanta::Communication::Stream::CounterSample>;

StreamResultData::StreamResultData(AbstractObject& history, const Korvanta::Communication::Stream::CounterSample& counters,
                               ResultDataType type)
    : TransmitResultData(history, counters, type, "StreamResultData", "StreamResultHistory")
{
}

} // namespace API
