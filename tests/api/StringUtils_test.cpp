/*
 * Checks the text helpers: readable type names, lower case, replacement, blanks, and conversion
 * between hexadecimal text and bytes. Most tests run a table of inputs, with the input as trace
 * text so that a failure names its row. The decoder hands its caller a raw array, which Decode
 * takes over for the tests that only need the bytes.
 */
#include "StringUtils.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// An empty template in an unnamed namespace, so that its type name exercises both parts when
// demangled.
template <typename T>
struct Holder
{
};

std::vector<unsigned char> Decode(const std::string& text)
{
    unsigned char* raw = nullptr;
    const int count = API::ConvertStringToByteString(text, &raw);
    // The caller owns the array, so it is put under an owner at once and released with delete[]
    // after the copy.
    std::unique_ptr<unsigned char[]> owned(raw);
    EXPECT_NE(nullptr, raw);
    return std::vector<unsigned char>(raw, raw + count);
}

TEST(StringUtils, DemangleGivesReadableTypeNames)
{
    EXPECT_EQ("(anonymous namespace)::Holder<int>", API::Demangle(typeid(Holder<int>).name()));
    // Text that cannot be demangled comes back unchanged.
    EXPECT_EQ("not a mangled name", API::Demangle("not a mangled name"));
}

TEST(StringUtils, StringToLower)
{
    EXPECT_EQ("abc-xyz 09", API::StringToLower("AbC-XyZ 09"));
    EXPECT_EQ(std::string("\xC4", 1), API::StringToLower(std::string("\xC4", 1))); // not ASCII: unchanged
}

TEST(StringUtils, SearchAndReplace)
{
    struct Case
    {
        const char* text;
        const char* search;
        const char* replacement;
        const char* expected;
    };
    // The search goes on behind each replacement. In 00xx the middle 0x is removed and the outer
    // characters join to a new 0x, which stays. For the same reason replacing a with bb comes to
    // an end.
    const Case cases[] = {
        {"x%sy", "%s", "a%sb", "xa%sby"}, // inserted text is not searched again
        {"00xx", "0x", "", "0x"},         // an occurrence formed by the removal stays
        {"0x0a0x0b", "0x", "", "0a0b"},
        {"aaa", "a", "bb", "bbbbbb"},
        {"none", "%s", "x", "none"},
        {"", "%s", "x", ""},
        {"keep", "", "x", "keep"},        // an empty search changes nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        API::SearchAndReplace(text, c.search, c.replacement);
        EXPECT_EQ(c.expected, text);
    }
}

TEST(StringUtils, IsSpaceIsBlankOrTabOnly)
{
    EXPECT_TRUE(API::IsSpace(' '));
    EXPECT_TRUE(API::IsSpace('\t'));
    // These include line breaks and other characters that the standard isspace accepts. Printing
    // the number keeps control characters readable in a failure.
    for (char c : {'\n', '\r', '\v', '\f', 'a', '\0'})
        EXPECT_FALSE(API::IsSpace(c)) << int(c);
}

TEST(StringUtils, ConvertStringToByteStringDecodes)
{
    struct Case
    {
        const char* text;
        std::vector<unsigned char> bytes;
    };
    // Blanks, tabs and 0x are dropped wherever they stand between bytes, and digits may be in
    // either case.
    const Case cases[] = {
        {"00 11\t22", {0x00, 0x11, 0x22}},
        {"0x0a0x0B", {0x0a, 0x0b}},
        {"0102030405", {0x01, 0x02, 0x03, 0x04, 0x05}},
        {"DEADbeef01020304", {0xde, 0xad, 0xbe, 0xef, 0x01, 0x02, 0x03, 0x04}},
        {"ff", {0xff}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.bytes, Decode(c.text));
    }
}

TEST(StringUtils, ConvertStringToByteStringOfNothingGivesZeroBytes)
{
    // Nothing to decode is not an error: the count is 0, but an array is still allocated and the
    // caller has to free it.
    for (const char* text : {"", "   ", "\t", "0x", " 0x 0x "}) {
        SCOPED_TRACE(text);
        unsigned char* raw = nullptr;
        EXPECT_EQ(0, API::ConvertStringToByteString(text, &raw));
        ASSERT_NE(nullptr, raw);
        delete[] raw;
    }
}

TEST(StringUtils, ConvertStringToByteStringRefuses)
{
    struct Case
    {
        const char* text;
        bool oddLength; // else: non-hexadecimal
    };
    // The length is judged after 0x has been removed, so 0x0 counts as one digit. An upper case 0X
    // is not removed and its X is refused. In 00xx11 one removal leaves 0x11, which still contains
    // an x.
    const Case cases[] = {
        {"abc", true}, {"0x0", true}, {"zz", false}, {"0X0a", false}, {"0a\r\n0b", false},
        {"0a-1", false}, {"g0", false}, {"1", true}, {"00xx11", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        unsigned char* raw = nullptr;
        try {
            API::ConvertStringToByteString(c.text, &raw);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_TRUE(c.oddLength);
            // The message quotes the text as it was passed in, before anything was removed.
            EXPECT_EQ(std::string("Byte string length is not an even number: ") + c.text, e.what());
        } catch (const std::out_of_range& e) {
            EXPECT_FALSE(c.oddLength);
            EXPECT_EQ(std::string("Byte string contains non-hexadecimal characters: ") + c.text, e.what());
        }
        // A refusal leaves the pointer untouched, so there is nothing to free.
        EXPECT_EQ(nullptr, raw);
    }
}

TEST(StringUtils, ToHexString)
{
    EXPECT_EQ("0a", API::ToHexString(static_cast<unsigned char>(10)));
    EXPECT_EQ("ff", API::ToHexString(static_cast<unsigned char>(255)));
    EXPECT_EQ("00", API::ToHexString(static_cast<unsigned char>(0)));

    const unsigned char raw[] = {0x00, 0xab, 0x7f};
    EXPECT_EQ("00ab7f", API::ToHexString(raw, 3));
    EXPECT_EQ("00ab", API::ToHexString(raw, 2));
    EXPECT_EQ("00ab7f", API::ToHexString(std::vector<unsigned char>(raw, raw + 3)));
    EXPECT_EQ("", API::ToHexString(std::vector<unsigned char>()));
}

TEST(StringUtils, HexTextRoundTrips)
{
    // Covers all 256 byte values; two digits each give 512 characters.
    std::vector<unsigned char> all;
    for (int i = 0; i < 256; ++i)
        all.push_back(static_cast<unsigned char>(i));
    const std::string text = API::ToHexString(all);
    EXPECT_EQ(512u, text.size());
    EXPECT_EQ(all, Decode(text));
}

} // namespace
