#ifndef KORVANTA_COMMUNICATION_PACKET_TAGFORMAT_H
#define KORVANTA_COMMUNICATION_PACKET_TAGFORMAT_H

#include <cstdint>

#include "RecursiveAttribute.h"

// The frame-tag records live in the top-level namespace packet, so that their types are named
// packet::TagFormat, packet::TagType and so on; the communication layer reaches them as
// Korvanta::Communication::packet as well.
namespace packet {

/// The kind of a frame tag. Travels as a 32-bit integer.
enum class TagType : std::int32_t {
    TimeStamp = 0,
    SequenceNumber = 1,
};

/// The encoding of a frame tag: its kind and a format code of that kind.
struct TagFormat {
    /// Format codes of a time-stamp tag.
    enum class TimeStampFormat : std::int32_t {
        Microseconds = 0,
        Microseconds_CRC = 1,
        TenNanoseconds = 2,
    };
    /// Format codes of a sequence-number tag.
    enum class SequenceNumberFormat : std::int32_t {
        SequenceNumber_0 = 0,
        SequenceNumber_0_CRC = 1,
    };

    TagType type = TagType::TimeStamp;
    /// A TimeStampFormat for a time-stamp tag, a SequenceNumberFormat for a sequence-number tag.
    std::int32_t format = 0;
};

/// LIST [INT32 type, INT32 format]. Never blocks. Throws std::logic_error
/// "Invalid tag format" for a type other than 0 and 1 (nothing is packed then).
Korvanta::RPC::RecursiveAttribute Pack(TagFormat tagFormat);

/// Reads LIST [type, format] strictly and stores both only when the type is 0
/// or 1; any other type leaves the target unchanged without error. Never blocks.
/// Throws std::out_of_range for a list of fewer than two elements or an empty
/// element, std::bad_cast for nodes of other kinds, std::runtime_error for a
/// tree without node; the target is unchanged on every error.
void Unpack(const Korvanta::RPC::RecursiveAttribute& tree, TagFormat& tagFormat);

} // namespace packet

namespace Korvanta {
namespace Communication {
namespace packet = ::packet;
} // namespace Communication
} // namespace Korvanta

#endif
