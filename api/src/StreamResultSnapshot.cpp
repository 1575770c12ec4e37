#include "StreamResultSnapshot.h"

#include "Stream.h"
#include "StreamResultHistory.h"
#include "TransmitResultSnapshotImpl.h"

namespace API {

template class TransmitResultSnapshot<StreamResultSnapshot, Stream, Korvanta::Communication::Stream::GetCounters>;

StreamResultSnapshot::StreamResultSnapshot(Stream& stream) : TransmitResultSnapshot(stream, "StreamResultSnapshot") {}

} // namespace API
