#pragma once

#include "StreamRecords.h"
#include "TransmitResultSnapshot.h"

namespace API {

class Stream;

/// The cumulative transmit counters of a stream ("Stream.GetCounters"; see
/// TransmitResultSnapshot). Made by Stream::ResultGet() and owned by the stream.
class StreamResultSnapshot
    : public TransmitResultSnapshot<StreamResultSnapshot, Stream, Korvanta::Communication::Stream::GetCounters>
{
public:
    /// The snapshot of the stream, fetched once. Blocks on the server; throws its remote and
    /// connection errors.
    explicit StreamResultSnapshot(Stream& stream);
};

} // namespace API
