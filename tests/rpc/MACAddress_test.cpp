#include "MACAddress.h"

#include <cctype>
#include <cstdio>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "RandomText.h"

using Korvanta::MACAddress;

namespace {

struct Accepted {
    const char* text;
    const char* printed;
};

const Accepted AcceptedTexts[] = {
    // six numbers
    {"00-1a-2c-3d-4e-5f", "00:1a:2c:3d:4e:5f"},
    {"00:1A:2C:3D:4E:5F", "00:1a:2c:3d:4e:5f"},
    {"00.1a.2c.3d.4e.5f", "00:1a:2c:3d:4e:5f"},
    {"0:1a:2c:3d:4e:5f", "00:1a:2c:3d:4e:5f"},
    {"00::1a--2c.-:3d:4e:5f", "00:1a:2c:3d:4e:5f"},
    {"0x00:0x1a:0X2c:3d:4e:5f", "00:1a:2c:3d:4e:5f"},
    {" 00: 1a:\t2c:3d:4e:5f", "00:1a:2c:3d:4e:5f"},
    {"00:1a:2c:3d:4e:5f:66", "00:1a:2c:3d:4e:5f"},    // nothing after the sixth number counts
    {"00:1a:2c:3d:4e:5fzz", "00:1a:2c:3d:4e:5f"},
    {"100:1a:2c:3d:4e:5f", "00:1a:2c:3d:4e:5f"},      // low 8 bits
    {"-1:0:0:0:0:0", "ff:00:00:00:00:00"},
    // three numbers of 16 bits
    {"1:2:3", "00:01:00:02:00:03"},
    {"0011.2233.4455", "00:11:22:33:44:55"},
    {"001a-2c3d-4e5f", "00:1a:2c:3d:4e:5f"},
    {"12345:1:2", "23:45:00:01:00:02"},               // low 16 bits
    {"ffffffffffffffffffffff:1:2", "ff:ff:00:01:00:02"},
    {"1:2:3:", "00:01:00:02:00:03"},
    {"1:2:3:zz", "00:01:00:02:00:03"},
    // twelve digits in a row
    {"001a2c3d4e5f", "00:1a:2c:3d:4e:5f"},
    {"001A2C3D4E5F", "00:1a:2c:3d:4e:5f"},
    {"001a2c3d4e5f77", "00:1a:2c:3d:4e:5f"},
    {"001a2c3d4e5", "00:1a:2c:3d:4e:05"},             // a short last number
    {"00 1a 2c 3d 4e 5f", "00:1a:2c:3d:4e:5f"},
};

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
    EXPECT_EQ(stream.str(), "0A:1B:2C:3D:4E:5F 255");
    EXPECT_EQ(stream.fill(), '0');
}

// Random and damaged texts: the result is that of the C library's scans ("%x%*[-.:]%x..." and,
// after a single number, "%2x%2x%2x%2x%2x%2x") wherever they are well defined (numbers of at most
// eight digits).
TEST(MACAddress, FuzzedTextsAreReadAsTheFormattedScansReadThem)
{
    pvtest::RandomText random(48u, "0123456789abcdefABCDEF-.:::-- \txX+g");
    int acceptedCount = 0;
    for (int round = 0; round < 30000; ++round) {
        std::string text = round % 2 == 0 ? random.next(24)
                                          : random.mutate(AcceptedTexts[random.below(std::size(AcceptedTexts))].text);
        SCOPED_TRACE("text [" + text + "]");
        MACAddress address = MACAddress::FromString("01:02:03:04:05:06");
        const MACAddress before = address;
        const bool accepted = address.assign(text);
        if (accepted) {
            ++acceptedCount;
            EXPECT_EQ(MACAddress::FromString(address.toString()), address);
        } else {
            EXPECT_EQ(address, before);
            EXPECT_THROW(MACAddress::FromString(text), MACAddress::ParseError);
        }

        std::size_t run = 0;
        bool shortNumbers = true;
        for (char c : text) {
            run = std::isxdigit(static_cast<unsigned char>(c)) ? run + 1 : 0;
            shortNumbers = shortNumbers && run <= 8;
        }
        if (!shortNumbers)
            continue;
        unsigned n[6] = {};
        const int count = std::sscanf(text.c_str(), "%x%*[-.:]%x%*[-.:]%x%*[-.:]%x%*[-.:]%x%*[-.:]%x", &n[0], &n[1],
                                      &n[2], &n[3], &n[4], &n[5]);
        MACAddress::Bytes expected{};
        bool valid = count == 6 || count == 3;
        if (count == 6) {
            for (int i = 0; i < 6; ++i)
                expected[i] = static_cast<std::uint8_t>(n[i]);
        } else if (count == 3) {
            for (int i = 0; i < 3; ++i) {
                expected[2 * i] = static_cast<std::uint8_t>(n[i] >> 8);
                expected[2 * i + 1] = static_cast<std::uint8_t>(n[i]);
            }
        } else if (count == 1) {
            valid = std::sscanf(text.c_str(), "%2x%2x%2x%2x%2x%2x", &n[0], &n[1], &n[2], &n[3], &n[4], &n[5]) == 6;
            for (int i = 0; i < 6; ++i)
                expected[i] = static_cast<std::uint8_t>(n[i]);
        }
        ASSERT_EQ(accepted, valid);
        if (accepted) {
            EXPECT_EQ(address.bytes(), expected);
        }
    }
    EXPECT_GT(acceptedCount, 1000);
}
