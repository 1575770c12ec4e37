#pragma once

#include "AbstractObject.h"
#include "FrameTagConversions.h"
#include "TagFormat.h"

namespace API {

/// Which encoding a frame tag uses, as one server answer gave it: the kind and the format code of
/// that kind. Made and owned by the tag that asked (FrameTag::FormatGet()); never changes. Any
/// value is taken; an out-of-range one fails only in the typed getters and the texts. Used from
/// the interpreter's threads, one call at a time.
class FrameTagFormat : public AbstractObject
{
public:
    /// Does not block; may throw std::bad_alloc.
    FrameTagFormat(AbstractObject* parent, const packet::TagFormat& format);

    /// Registers "Type" and "Format" (read when a description is made). Does not block; may
    /// throw std::bad_alloc.
    bool Initialize() override;
    bool Finalize() override;

    /// The kind. Does not block; throws InvalidEnumException<packet::TagType> for a type other
    /// than 0 and 1.
    FrameTagType TypeGet() const;
    /// The code as a time-stamp encoding. Does not block. Throws PrivateExceptions::
    /// BadCastException "PacketvanePacketTagFormat::TimeStampFormat" for another kind and
    /// InvalidEnumException<packet::TagFormat::TimeStampFormat> for a code outside 0 to 2.
    TimeStampFormat TimeStampFormatGet() const;
    /// The code as a sequence-number encoding. Does not block. Throws PrivateExceptions::
    /// BadCastException "PacketvanePacketTagFormat::SequenceNumberFormat" for another kind and
    /// InvalidEnumException<packet::TagFormat::SequenceNumberFormat> for a code outside 0 and 1.
    SequenceNumberFormat SequenceNumberFormatGet() const;
    /// The encoding's text ("TimeStamp-10Nanoseconds", ...). Does not block. Throws the typed
    /// getter's InvalidEnumException for a code out of range, and PrivateExceptions::
    /// BadCastException "PacketvanePacketTagFormat::PacketTagFormat" for a type that is neither.
    std::string FormatStringGet() const;
    /// The value as given, unchecked. Does not block; does not throw.
    packet::TagFormat GetPacketTagFormat() const noexcept;

private:
    packet::TagFormat mFormat;
};

} // namespace API
