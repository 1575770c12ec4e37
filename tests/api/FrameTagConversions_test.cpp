/*
 * Checks the tables that turn tag types and formats into text and back, and the format object
 * built on them. Parsing ignores letter case and nothing else, and its error names the enum and
 * the text as given. A number outside its table gives an error with the enum's name and the
 * number. A format object pairs a tag type with a raw code: the type picks the table for the code,
 * so one code can be valid for one type and an error for the other.
 */
#include "FrameTagConversions.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Exception.h"
#include "FrameTagFormat.h"
#include "InvalidEnumException.h"

namespace {

using API::FrameTagFormat;

struct Parse {
    std::string text;
    std::string error; ///< the ParseEnumException's info, empty when the text parses
};

// Runs the parser over the cases without looking at the value it returns. Just the parse error is
// caught, so an exception of another type escapes and fails the test.
template <class E, class F>
void ExpectParses(F parse, const std::vector<Parse>& cases)
{
    for (const Parse& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            parse(c.text);
            // Reached when the text was parsed, so a case that expects an error fails here.
            EXPECT_EQ("", c.error);
        } catch (const API::PrivateExceptions::ParseEnumException& error) {
            EXPECT_EQ(c.error, error.getInfo());
        }
    }
}

TEST(FrameTagConversionsTest, TextsRoundTripAndParsingIgnoresOnlyLetterCase)
{
    // The text says "10Nanoseconds" where the enumerator says TenNanoseconds; the enumerator's
    // spelling is among the refused texts below.
    EXPECT_EQ(API::TimeStampFormat::TenNanoseconds, API::ConvertTimeStampFormatFromString("timestamp-10nanoseconds"));
    EXPECT_EQ(API::SequenceNumberFormat::SequenceNumber_0_CRC,
              API::ConvertSequenceNumberFormatFromString("sequencenumber-0_crc"));
    EXPECT_EQ(API::FrameTagType::TimeStamp, API::ConvertFrameTagTypeFromString("TIMESTAMP"));
    // A trailing blank is not trimmed, and the beginning of a name is not enough.
    ExpectParses<API::FrameTagType>(API::ConvertFrameTagTypeFromString, {{"timestamp ", "FrameTagType: timestamp "},
                                                                         {"Sequence", "FrameTagType: Sequence"}});
    ExpectParses<API::TimeStampFormat>(API::ConvertTimeStampFormatFromString,
                                       {{"TimeStamp-TenNanoseconds", "TimeStampFormat: TimeStamp-TenNanoseconds"},
                                        {"SequenceNumber-0", "TimeStampFormat: SequenceNumber-0"}});
    // A hyphen does not stand in for the underscore before CRC.
    ExpectParses<API::SequenceNumberFormat>(API::ConvertSequenceNumberFormatFromString,
                                            {{"sequencenumber-0-crc", "SequenceNumberFormat: sequencenumber-0-crc"}});
    // Codes 0 to 2 are the whole time-stamp table; 3 is the first value outside it.
    for (int code = 0; code < 3; ++code) {
        const auto format = static_cast<API::TimeStampFormat>(code);
        EXPECT_EQ(format, API::ConvertTimeStampFormatFromString(API::ConvertTimeStampFormatToString(format)));
    }
}

TEST(FrameTagConversionsTest, ValuesOutsideTheTablesNegativeOnesIncludedAreNamedErrors)
{
    // The last value is the smallest int, written as a difference because 2147483648 does not fit
    // a 32-bit int and would give the list mixed types. Negative values matter because a check of
    // the upper bound alone would let them through as an index.
    for (int value : {-1, 3, -2147483647 - 1}) {
        SCOPED_TRACE(value);
        EXPECT_THROW(API::ConvertTimeStampFormatToString(static_cast<API::TimeStampFormat>(value)),
                     API::InvalidEnumException<API::TimeStampFormat>);
        EXPECT_THROW(API::ConvertSequenceNumberFormatToString(static_cast<API::SequenceNumberFormat>(value)),
                     API::InvalidEnumException<API::SequenceNumberFormat>);
        EXPECT_THROW(API::ConvertFrameTagTypeToString(static_cast<API::FrameTagType>(value)),
                     API::InvalidEnumException<API::FrameTagType>);
    }
    // The loop has already shown that 3 throws, so this block needs to check just the error's
    // text.
    try {
        API::ConvertTimeStampFormatToString(static_cast<API::TimeStampFormat>(3));
    } catch (const API::InvalidEnumException<API::TimeStampFormat>& error) {
        EXPECT_EQ("API::TimeStampFormat: 3", error.GetAdditionalInfo());
    }
}

/// What a format of (type, code) answers: its text (or the error's type), and which typed getter
/// fails.
struct FormatCase {
    // Plain numbers, so that a case can hold types and codes that the enums do not name.
    int type;
    int code;
    const char* text; ///< FormatStringGet(), or "!" followed by the name of the error it throws
};

// Turns each result into one comparable string. The exclamation mark keeps an error from being
// taken for a format text, and the words after it tell which table refused the code.
std::string Outcome(const FrameTagFormat& format)
{
    try {
        return format.FormatStringGet();
    } catch (const API::PrivateExceptions::BadCastException& error) {
        return "!bad cast " + error.getInfo();
    } catch (const API::InvalidEnumException<packet::TagFormat::TimeStampFormat>& error) {
        return "!time-stamp code " + error.GetAdditionalInfo();
    } catch (const API::InvalidEnumException<packet::TagFormat::SequenceNumberFormat>& error) {
        return "!sequence-number code " + error.GetAdditionalInfo();
    }
}

TEST(FrameTagFormatTest, EveryCodeOfEveryTypeNegativeAndOutOfRangeOnesIncluded)
{
    // Code 2 is a text for type 0 but an error for type 1, whose table ends at 1. For types 2 and
    // -1 the code 0 would be valid in either table, so the bad cast shows that the type is judged
    // first.
    const std::vector<FormatCase> cases = {
        {0, 0, "TimeStamp-Microseconds"},
        {0, 1, "TimeStamp-Microseconds_CRC"},
        {0, 2, "TimeStamp-10Nanoseconds"},
        {0, 3, "!time-stamp code packet::TagFormat::TimeStampFormat: 3"},
        {0, 7, "!time-stamp code packet::TagFormat::TimeStampFormat: 7"},
        {0, -1, "!time-stamp code packet::TagFormat::TimeStampFormat: -1"},
        {0, -2147483647 - 1, "!time-stamp code packet::TagFormat::TimeStampFormat: -2147483648"},
        {1, 0, "SequenceNumber-0"},
        {1, 1, "SequenceNumber-0_CRC"},
        {1, 2, "!sequence-number code packet::TagFormat::SequenceNumberFormat: 2"},
        {1, -1, "!sequence-number code packet::TagFormat::SequenceNumberFormat: -1"},
        {2, 0, "!bad cast PacketvanePacketTagFormat::PacketTagFormat"},
        {-1, 0, "!bad cast PacketvanePacketTagFormat::PacketTagFormat"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.code));
        packet::TagFormat value;
        value.type = static_cast<packet::TagType>(c.type);
        value.format = c.code;
        // The first argument may be null here, as none of the calls below needs it.
        FrameTagFormat format(nullptr, value);
        EXPECT_EQ(c.text, Outcome(format));
        // The raw code is kept unchanged even when it has no text.
        EXPECT_EQ(c.code, format.GetPacketTagFormat().format);
        // For the two known types, the getter of the other kind throws a bad cast whatever the
        // code is, in or out of range.
        if (c.type == 0 || c.type == 1) {
            EXPECT_EQ(static_cast<API::FrameTagType>(c.type), format.TypeGet());
            if (c.type == 0)
                EXPECT_THROW(format.SequenceNumberFormatGet(), API::PrivateExceptions::BadCastException);
            else
                EXPECT_THROW(format.TimeStampFormatGet(), API::PrivateExceptions::BadCastException);
        } else {
            // For an unknown type, TypeGet() reports an enum error with the number, while
            // FormatStringGet() reported a bad cast. The block is written out because EXPECT_THROW
            // cannot compare the error's text.
            try {
                format.TypeGet();
                ADD_FAILURE() << "no error";
            } catch (const API::InvalidEnumException<packet::TagType>& error) {
                EXPECT_EQ("packet::TagType: " + std::to_string(c.type), error.GetAdditionalInfo());
            }
        }
    }
}

} // namespace
