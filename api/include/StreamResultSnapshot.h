#pragma once

#include "StreamRecords.h"
#include "TransmitResultSnapshot.h"

namespace API {

class Stream;
class StreamMobile;

/// The cumulative transmit counters of a stream ("Stream.GetCounters"; see
/// TransmitResultSnapshot). Made by Stream::ResultGet() (or StreamMobile::ResultGet()) and owned
/// by the stream.
class StreamResultSnapshot
    : public TransmitResultSnapshot<StreamResultSnapshot, Stream, Korvanta::Communication::Stream::GetCounters>
{
public:
    /// The snapshot of the stream, fetched once. Blocks on the server; throws its remote and
    /// connection errors.
    explicit StreamResultSnapshot(Stream& stream);
    /// The snapshot of a wireless endpoint's stream, fetched once on the hub. Blocks on the hub;
    /// throws its translated errors.
    explicit StreamResultSnapshot(StreamMobile& stream);
};

} // namespace API
