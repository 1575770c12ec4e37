#ifndef KORVANTA_COMMUNICATION_FRAMERECORDS_H
#define KORVANTA_COMMUNICATION_FRAMERECORDS_H

// The requests that fetch the transmit results of one frame of a stream
// ("Frame.GetCumulativeSnapshot", "Frame.GetHistoryCounters"; a batch of either is the "/Batch"
// form of the command). Their records are in ResultRecords.h.

#include "Request.h"
#include "ResultRecords.h"

namespace Korvanta {
namespace Communication {
namespace Frame {

/// The frame's cumulative transmit counters.
struct GetCumulativeSnapshot : ObjectRequest<Result()> {};
/// The frame's buffered counter samples, interval and cumulative.
struct GetHistoryCounters : ObjectRequest<History()> {};
/// The counters of a frame with a size modifier, with its packets per frame size.
struct GetFrameSizeModifierResult : ObjectRequest<FrameSizeModifierResult()> {};

} // namespace Frame
} // namespace Communication
} // namespace Korvanta

#endif
