#ifndef KORVANTA_COMMUNICATION_CAPTURERECORDS_H
#define KORVANTA_COMMUNICATION_CAPTURERECORDS_H

// The records in which a server hands out captured frames. Both travel as a
// LIST of their members in the order declared and are read tolerantly: a
// member the list lacks, or whose reading raises std::out_of_range, keeps its
// previous value; std::bad_cast and std::runtime_error (a tree without node)
// propagate. Packing and unpacking never block.

#include <cstdint>
#include <vector>

#include "Pack.h"
#include "RecursiveAttribute.h"
#include "Request.h"

namespace Korvanta {
namespace Communication {
namespace Capture {

/// One captured frame: its timestamp (ns) and its bytes (one STRING element on the wire).
struct FrameInfo {
    long long timestamp = 0;
    std::vector<std::uint8_t> data;
};
KORVANTA_RECORD_TOLERANT(FrameInfo, timestamp, data)

/// The frames of one download, oldest first.
struct CaptureResult {
    long long timestamp = 0;
    std::vector<FrameInfo> frames;
};
KORVANTA_RECORD_TOLERANT(CaptureResult, timestamp, frames)

/// At most `count` frames of the capture from the `offset`-th on (counted from 0), oldest first;
/// the refresh of a capture's results.
struct GetFrames : ObjectRequest<CaptureResult(long long, long long)> {};

} // namespace Capture
} // namespace Communication
} // namespace Korvanta

#endif
