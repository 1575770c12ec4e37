#pragma once

#include "StreamRecords.h"
#include "StreamResultData.h"
#include "TransmitResultHistory.h"

namespace API {

class Stream;
class StreamMobile;

namespace Detail {
struct StreamHistoryRequests;
} // namespace Detail

/// The sampled transmit counters of a stream ("Stream.GetHistoryCounters"; see TransmitResultHistory),
/// with its samples as StreamResultData. Made by Stream::ResultHistoryGet() (or
/// StreamMobile::ResultHistoryGet()) and owned by the stream.
class StreamResultHistory : public TransmitResultHistory<StreamResultHistory, Stream, StreamResultData,
                                                        Korvanta::Communication::Stream::GetHistoryCounters,
                                                        Detail::StreamHistoryRequests>
{
public:
    /// The history of the stream, fetched once. Blocks on the server; throws its remote and
    /// connection errors.
    explicit StreamResultHistory(Stream& stream);
    /// The history of a wireless endpoint's stream, fetched once on the hub. Blocks on the hub;
    /// throws its translated errors.
    explicit StreamResultHistory(StreamMobile& stream);
};

} // namespace API
