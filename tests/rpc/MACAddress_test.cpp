/*
 * Checks how MAC addresses are read from text, compared and printed. Shared accepted texts go
 * through both assign, which reports failure by its result, and FromString, which throws; the
 * refused texts must fail in both.
 */
#include "MACAddress.h"

#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "AddressTexts.h"

using Korvanta::MACAddress;

namespace {

using Accepted = pvtest::AcceptedText;
const auto& AcceptedTexts = pvtest::MACAcceptedTexts;

const char* const RefusedTexts[] = {
    "", "   ", "zz", "00:1a", "00:1a:2c:3d", "00:1a:2c:3d:4e", "001a2c3d4e", "g0:1a:2c:3d:4e:5f",
    "00:zz:2c:3d:4e:5f", "00;1a;2c;3d;4e;5f", "00 :1a:2c:3d:4e:5f",
};

} // namespace

TEST(MACAddress, ParsesEverySeparatorFormAndPrintsColons)
{
    for (const Accepted& c : AcceptedTexts) {
        SCOPED_TRACE(c.text);
        MACAddress address;
        ASSERT_TRUE(address.assign(c.text));
        EXPECT_EQ(address.toString(), c.printed);
        EXPECT_EQ(MACAddress::FromString(c.text), address);
    }
    const MACAddress::Bytes bytes{0x00, 0x1a, 0x2c, 0x3d, 0x4e, 0x5f};
    EXPECT_EQ(MACAddress::FromString("00-1a-2c-3d-4e-5f").bytes(), bytes);
}

TEST(MACAddress, RefusesOtherTextsWithItsParseError)
{
    for (const char* text : RefusedTexts) {
        SCOPED_TRACE(text);
        // Starting from a valid address shows that a refused assign leaves the old value whole,
        // even when the first pairs of the text were readable.
        MACAddress address = MACAddress::FromString("01:02:03:04:05:06");
        EXPECT_FALSE(address.assign(text));
        EXPECT_EQ(address.toString(), "01:02:03:04:05:06");
        try {
            MACAddress::FromString(text);
            ADD_FAILURE() << "accepted";
        } catch (const MACAddress::ParseError& e) {
            EXPECT_STREQ(e.what(), "MACAddress.ParseError");
            EXPECT_EQ(e.text(), text);
        }
    }
}

TEST(MACAddress, StreamWritesInTheStreamsLetterCaseAndLeavesItDecimal)
{
    const MACAddress address = MACAddress::FromString("0a:1b:2c:3d:4e:5f");
    std::ostringstream stream;
    stream << std::uppercase << address << ' ' << 255;
    // The 255 would print as FF if the address left the stream in hexadecimal.
    EXPECT_EQ(stream.str(), "0A:1B:2C:3D:4E:5F 255");
    // The fill character does stay changed: a new stream has a blank there.
    EXPECT_EQ(stream.fill(), '0');
}
