#ifndef KORVANTA_COMMUNICATION_PACKET_TAGMETRICS_H
#define KORVANTA_COMMUNICATION_PACKET_TAGMETRICS_H

#include <cstdint>

#include "Pack.h"
#include "TagFormat.h"

namespace packet {

/// The room a frame tag takes: its length in bytes and the alignment (in
/// bytes) its start must have within the frame.
struct TagMetrics {
    std::int32_t length = 0;
    std::int32_t alignment = 0;
};

// Pack: LIST [INT32 length, INT32 alignment], unchecked; throws std::bad_alloc only.
// Unpack: strict; a list shorter than two elements raises std::out_of_range,
// std::bad_cast for nodes of other kinds. Neither blocks.
KORVANTA_RECORD_STRICT(TagMetrics, length, alignment)

} // namespace packet

#endif
