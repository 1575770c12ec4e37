/*
 * Presents one tag format, a tag type plus a numeric code, as the API's enumerations and text.
 * FrameTag::FormatGet builds the object from the value just read, and nothing here changes it
 * afterwards. The code only has a meaning together with the type, so the getters check the type
 * first and the code second.
 */
#include "FrameTagFormat.h"

#include <cstdint>

#include "Exception.h"
#include "InvalidEnumException.h"

namespace API {

namespace {

/// Whether the code is one of the `count` codes from 0, read as unsigned so a negative code is
/// out of range too.
bool CodeBelow(std::int32_t code, std::uint32_t count) noexcept
{
    // With a count of 3, code 2 passes, while -1 becomes 4294967295 and fails.
    return static_cast<std::uint32_t>(code) < count;
}

} // namespace

FrameTagFormat::FrameTagFormat(AbstractObject* parent, const packet::TagFormat& format)
    : AbstractObject(parent, "FrameTagFormat"), mFormat(format)
{
}

bool FrameTagFormat::Initialize()
{
    RegisterAttribute("Type", [this] { return ConvertFrameTagTypeToString(TypeGet()); });
    RegisterAttribute("Format", &FrameTagFormat::FormatStringGet);
    return AbstractObject::Initialize();
}

bool FrameTagFormat::Finalize()
{
    return AbstractObject::Finalize();
}

FrameTagType FrameTagFormat::TypeGet() const
{
    switch (mFormat.type) {
    case packet::TagType::TimeStamp:
        return FrameTagType::TimeStamp;
    case packet::TagType::SequenceNumber:
        return FrameTagType::SequenceNumber;
    }
    // Reached when the type holds a value outside both enumerators.
    throw InvalidEnumerator(mFormat.type);
}

TimeStampFormat FrameTagFormat::TimeStampFormatGet() const
{
    using Code = packet::TagFormat::TimeStampFormat;
    if (mFormat.type != packet::TagType::TimeStamp)
        throw PrivateExceptions::BadCastException(std::string("PacketvanePacketTagFormat::TimeStampFormat"));
    // The count must match the time stamp formats in the API enumeration, whose values are taken
    // to equal the codes 0 to 2 by the cast below.
    if (!CodeBelow(mFormat.format, 3))
        throw InvalidEnumerator(static_cast<Code>(mFormat.format));
    return static_cast<TimeStampFormat>(mFormat.format);
}

SequenceNumberFormat FrameTagFormat::SequenceNumberFormatGet() const
{
    using Code = packet::TagFormat::SequenceNumberFormat;
    if (mFormat.type != packet::TagType::SequenceNumber)
        throw PrivateExceptions::BadCastException(std::string("PacketvanePacketTagFormat::SequenceNumberFormat"));
    if (!CodeBelow(mFormat.format, 2))
        throw InvalidEnumerator(static_cast<Code>(mFormat.format));
    return static_cast<SequenceNumberFormat>(mFormat.format);
}

std::string FrameTagFormat::FormatStringGet() const
{
    // Each branch calls the getter for its own type, so the BadCastException for a wrong type
    // can't come from there; an unknown code still throws.
    if (mFormat.type == packet::TagType::SequenceNumber)
        return ConvertSequenceNumberFormatToString(SequenceNumberFormatGet());
    if (mFormat.type == packet::TagType::TimeStamp)
        return ConvertTimeStampFormatToString(TimeStampFormatGet());
    throw PrivateExceptions::BadCastException(std::string("PacketvanePacketTagFormat::PacketTagFormat"));
}

packet::TagFormat FrameTagFormat::GetPacketTagFormat() const noexcept
{
    return mFormat;
}

} // namespace API
