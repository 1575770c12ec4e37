/*
 * Instantiates the TransmitResultSnapshot base for stream counters, fetched with GetCounters, and
 * builds a snapshot from either stream kind; a StreamMobile is passed to the base twice.
 */
#include "StreamResultSnapshot.h"

#include "Stream.h"
#include "StreamMobile.h"
#include "StreamResultHistory.h"
#include "TransmitResultSnapshotImpl.h"

namespace API {

template class TransmitResultSnapshot<StreamResultSnapshot, Stream, Korvanta::Communication::Stream::GetCounters>;

StreamResultSnapshot::StreamResultSnapshot(Stream& stream) : TransmitResultSnapshot(stream, "StreamResultSnapshot") {}

StreamResultSnapshot::StreamResultSnapshot(StreamMobile& stream)
    : TransmitResultSnapshot(stream, stream, "StreamResultSnapshot")
{
}

} // namespace API
