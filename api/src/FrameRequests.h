#pragma once

// The requests of a traffic server's Frame service. Frame.Create applies to the stream the frame
// is made on; every other request applies to the frame itself (its result objects send theirs for
// the frame). The result requests are in FrameRecords.h.

#include <vector>

#include "FrameRecords.h"
#include "RemoteId.h"
#include "Request.h"
#include "TagFormat.h"
#include "TagMetrics.h"

namespace Korvanta {
namespace Communication {
namespace Frame {

struct Destroy;
/// A new frame of the stream.
struct Create : ObjectRequest<RPC::RemoteId()>, UndoneBy<Destroy> {};
/// Removes the frame from the server.
struct Destroy : ObjectRequest<void()> {};
/// The frame's content: the Ethernet frame without its CRC, as raw bytes.
struct SetBytes : ObjectRequest<void(std::vector<unsigned char>)> {};
/// The switches by which the server recomputes a field of every frame it sends.
struct GetL3AutoChecksumEnabled : ObjectRequest<bool()> {};
struct GetL3AutoLengthEnabled : ObjectRequest<bool()> {};
struct GetL4AutoChecksumEnabled : ObjectRequest<bool()> {};
struct GetL4AutoLengthEnabled : ObjectRequest<bool()> {};
struct SetL3AutoChecksumEnabled : ObjectRequest<void(bool)> {};
struct SetL3AutoLengthEnabled : ObjectRequest<void(bool)> {};
struct SetL4AutoChecksumEnabled : ObjectRequest<void(bool)> {};
struct SetL4AutoLengthEnabled : ObjectRequest<void(bool)> {};
/// Sets the frame's transmit counters back to zero.
struct ClearCounters : ObjectRequest<void()> {};
/// The sampling interval of the frame's counter history, in nanoseconds.
struct GetIntervalDuration : ObjectRequest<long long()> {};
struct SetIntervalDuration : ObjectRequest<void(long long)> {};
/// The number of samples the server keeps for the frame's counter history.
struct GetIntervalBufferLength : ObjectRequest<long long()> {};
struct SetIntervalBufferLength : ObjectRequest<void(long long)> {};

/// The frame's size rule: growing (minimum, maximum, step, iteration) or random (minimum,
/// maximum), each told whole on every change.
struct SetGrowingSizeModifier : ObjectRequest<void(long long, long long, long long, long long)> {};
struct SetRandomSizeModifier : ObjectRequest<void(long long, long long)> {};

/// The frame's tags, each named by its kind (packet::TagType as an integer): switched on or off,
/// placed (bytes back from the end of the frame, or where the server chooses) and described.
struct EnableTag : ObjectRequest<void(int, bool)> {};
struct GetTagPosition : ObjectRequest<int(int)> {};
struct SetTagPosition : ObjectRequest<void(int, int)> {};
struct SetAutomaticTagPosition : ObjectRequest<void(int)> {};
struct GetTagFormat : ObjectRequest<packet::TagFormat(int)> {};
struct GetTagMetrics : ObjectRequest<packet::TagMetrics(int)> {};

/// The UDP payload of a frame of a wireless endpoint's stream, as raw bytes.
struct SetPayload : ObjectRequest<void(std::vector<unsigned char>)> {};

} // namespace Frame
} // namespace Communication
} // namespace Korvanta
