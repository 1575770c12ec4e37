/*
 * Converts the frame tag enumerations to text and back. One constant table per enumeration serves
 * both directions, so a name written by a To function is the one its From function looks up.
 * FrameTag, FrameTagFormat and FrameTagRx use these functions for attributes and for formats given
 * as text.
 */
#include "FrameTagConversions.h"

#include "EnumNames.h"
#include "Exception.h"
#include "InvalidEnumException.h"

namespace API {

namespace {

constexpr auto kTagTypes = Korvanta::MakeEnumNames<FrameTagType>({
    {FrameTagType::TimeStamp, "TimeStamp"},
    {FrameTagType::SequenceNumber, "SequenceNumber"},
});

// The names carry the tag type as a prefix, so the text of a time stamp format never equals that
// of a sequence number format.
constexpr auto kTimeStampFormats = Korvanta::MakeEnumNames<TimeStampFormat>({
    {TimeStampFormat::Microseconds, "TimeStamp-Microseconds"},
    {TimeStampFormat::Microseconds_CRC, "TimeStamp-Microseconds_CRC"},
    {TimeStampFormat::TenNanoseconds, "TimeStamp-10Nanoseconds"},
});

constexpr auto kSequenceNumberFormats = Korvanta::MakeEnumNames<SequenceNumberFormat>({
    {SequenceNumberFormat::SequenceNumber_0, "SequenceNumber-0"},
    {SequenceNumberFormat::SequenceNumber_0_CRC, "SequenceNumber-0_CRC"},
});

/// The parse error of one enumeration: its prefix and the text as given.
auto ParseError(const char* prefix)
{
    // Returns the exception instead of throwing it. The lambda keeps only the pointer, so the
    // prefix must outlive it, as string literals do. "Foo" given for a tag type yields
    // "FrameTagType: Foo".
    return [prefix](const std::string& given) { return PrivateExceptions::ParseEnumException(prefix + given); };
}

} // namespace

std::string ConvertFrameTagTypeToString(FrameTagType type)
{
    return kTagTypes.Text(type, InvalidEnumerator<FrameTagType>);
}

std::string ConvertTimeStampFormatToString(TimeStampFormat format)
{
    return kTimeStampFormats.Text(format, InvalidEnumerator<TimeStampFormat>);
}

std::string ConvertSequenceNumberFormatToString(SequenceNumberFormat format)
{
    return kSequenceNumberFormats.Text(format, InvalidEnumerator<SequenceNumberFormat>);
}

FrameTagType ConvertFrameTagTypeFromString(const std::string& text)
{
    return kTagTypes.Parse(text, ParseError("FrameTagType: "));
}

TimeStampFormat ConvertTimeStampFormatFromString(const std::string& text)
{
    return kTimeStampFormats.Parse(text, ParseError("TimeStampFormat: "));
}

SequenceNumberFormat ConvertSequenceNumberFormatFromString(const std::string& text)
{
    return kSequenceNumberFormats.Parse(text, ParseError("SequenceNumberFormat: "));
}

} // namespace API
