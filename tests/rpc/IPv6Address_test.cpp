#include "IPv6Address.h"

#include <sstream>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "AddressTexts.h"
#include "HexBytes.h"
#include "IPAddress.h"
#include "Pack.h"

using Korvanta::IPv6Address;

namespace {

using Accepted = pvtest::AcceptedText;
const auto& AcceptedTexts = pvtest::IPv6AcceptedTexts;

// Texts that are no IPv6 address.
const char* const RefusedTexts[] = {
    "1::2::3", "1:2:3", "1:2", "1", "12345::", "::12345", "g::1", "1::g", "::1 ", " ::1", "::1/64",
    "1:2:3:4:5:6:7:8:", "1:::", ":::", "::::", ":::2", ":::1.2.3.4", "::1:", "1.2.3.4", "::1.2.3", "::256.0.0.1", "::01.2.3.4",
    "::1.2.3.4.5", "1:2:3:4:5:6:7:1.2.3.4", "1:2:3:4:5:1.2.3.4", "1:2:3:4:5:6:7:8:9",
    "0000:0000:0000:0000:0000:0000:0000:0000:0", "2001:db8::1%eth0", "[::1]",
    // groups that add up to eight or more beside a "::" (a dotted tail counts as two)
    "1:2:3:4:5:6:7:8::", "::1:2:3:4:5:6:7:8", "1:2:3:4::5:6:7:8", ":1:2:3:4:5:6:7:8",
    "1:2:3:4:5:6:7:8:9::", "::1:2:3:4:5:6:7:8:9:a:b:c:d:e:f", "1:2:3:4:5:6:7:8:9:a:b:c:d:e:f:10:11::",
    "1:2:3:4:5:6::1.2.3.4", "::1:2:3:4:5:6:1.2.3.4", "1:2:3:4:5::6:1.2.3.4", "1:2:3:4:5:6:7::1.2.3.4",
    "1:2:3:4:5:6:7:8:9:a:b:c::1.2.3.4", "::1:2:3:4:5:6:7:8:9:a:b:c:1.2.3.4",
    "1:1:1:1:1:1:1:1:1:1:1:1:1:1:1:1:1:1:1:1:1:1:1:1:1:1:1:1:1:1::",
};

} // namespace

TEST(IPv6Address, ParsesEveryTextualFormAndPrintsItInFull)
{
    for (const Accepted& c : AcceptedTexts) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(IPv6Address::IsValidAddress(c.text));
        const IPv6Address address = IPv6Address::FromString(c.text);
        EXPECT_EQ(address.toString(), c.printed);
        EXPECT_EQ(IPv6Address::FromString(c.printed), address);
    }
}

TEST(IPv6Address, RefusesTextsThatAreNoAddress)
{
    for (const char* text : RefusedTexts) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(IPv6Address::IsValidAddress(text));
        try {
            IPv6Address::FromString(text);
            ADD_FAILURE() << "accepted";
        } catch (const IPv6Address::ParseError& e) {
            EXPECT_STREQ(e.what(), "IPv6Address.ParseError");
            EXPECT_EQ(e.text(), text);
        }
    }
    EXPECT_FALSE(IPv6Address::IsValidAddress(std::string("::1\0" "ff", 5)));
}

TEST(IPv6Address, StoresGroupsAndDottedTailInNetworkOrder)
{
    const IPv6Address mapped = IPv6Address::FromString("::ffff:10.0.0.1");
    const IPv6Address::Bytes mappedBytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff, 10, 0, 0, 1};
    EXPECT_EQ(mapped.bytes(), mappedBytes);

    const IPv6Address six = IPv6Address::FromString("1:2:3:4:5:abcd:10.0.0.1");
    const IPv6Address::Bytes sixBytes{0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0xab, 0xcd, 10, 0, 0, 1};
    EXPECT_EQ(six.bytes(), sixBytes);
}

TEST(IPv6Address, OddColonFormsEqualTheirUsualForm)
{
    EXPECT_EQ(IPv6Address::FromString("1:::2"), IPv6Address::FromString("1::2"));
    EXPECT_EQ(IPv6Address::FromString(":1:2"), IPv6Address::FromString("::1:2"));
    EXPECT_EQ(IPv6Address::FromString("1:2:"), IPv6Address::FromString("1:2::"));
    EXPECT_EQ(IPv6Address::FromString(":"), IPv6Address());
    EXPECT_EQ(IPv6Address::FromString("2001:DB8::1"), IPv6Address::FromString("2001:db8::1"));
}

TEST(IPv6Address, EmptyTextThrowsAndRefusedTextLeavesTheAddressZero)
{
    IPv6Address address = IPv6Address::FromString("1::1");
    EXPECT_THROW(address.assign(""), IPv6Address::ParseError);
    EXPECT_EQ(address, IPv6Address::FromString("1::1"));
    EXPECT_THROW(IPv6Address::IsValidAddress(""), IPv6Address::ParseError);
    try {
        IPv6Address::FromString("");
        ADD_FAILURE() << "accepted";
    } catch (const IPv6Address::ParseError& e) {
        EXPECT_EQ(e.text(), "");
    }

    EXPECT_FALSE(address.assign("1::2::3"));
    EXPECT_EQ(address, IPv6Address());
    EXPECT_TRUE(address.assign("::2"));
    EXPECT_FALSE(address.assign("1:2:3:4:5:6:7:8:9:a:b:c::1.2.3.4"));
    EXPECT_EQ(address, IPv6Address());
}

TEST(IPv6Address, StreamWritesInTheStreamsLetterCaseAndLeavesItDecimal)
{
    const IPv6Address address = IPv6Address::FromString("2001:db8::ab");
    std::ostringstream upper;
    upper << std::uppercase << address << ' ' << 255;
    EXPECT_EQ(upper.str(), "2001:0DB8:0000:0000:0000:0000:0000:00AB 255");
    EXPECT_EQ(upper.fill(), '0');

    std::ostringstream plain;
    plain << std::hex << address << ' ' << 255;
    EXPECT_EQ(plain.str(), "2001:0db8:0000:0000:0000:0000:0000:00ab 255");
}

TEST(IPv6Address, ConvertsToAnIPAddressOfVersion6)
{
    const IPv6Address address = IPv6Address::FromString("::1");
    const Korvanta::IPAddress ip = address.toIPAddress();
    EXPECT_TRUE(ip.isIPv6());
    EXPECT_EQ(ip.length(), 16);
    EXPECT_EQ(ip.bytes(), address.bytes());
}

TEST(IPv6Address, PacksAsItsFullTextAndUnpacksByParsing)
{
    using Korvanta::RPC::RecursiveAttribute;
    EXPECT_EQ(Korvanta::RPC::Serialize(Pack(IPv6Address::FromString("2001:DB8::1"))),
              pvtest::Hex("08 05 32 27") + "2001:0db8:0000:0000:0000:0000:0000:0001");

    IPv6Address address;
    Unpack(RecursiveAttribute(std::vector<std::string>{"::1"}), address);
    EXPECT_EQ(address.toString(), "0000:0000:0000:0000:0000:0000:0000:0001");
    EXPECT_THROW(Unpack(RecursiveAttribute(std::vector<std::string>{"x"}), address), IPv6Address::ParseError);
    EXPECT_THROW(Unpack(RecursiveAttribute(std::vector<std::string>{}), address), std::out_of_range);
    EXPECT_THROW(Unpack(RecursiveAttribute(std::vector<long long>{1}), address), std::bad_cast);
    EXPECT_EQ(address, IPv6Address::FromString("::1"));

    const std::vector<IPv6Address> list{IPv6Address::FromString("ff02::1"), IPv6Address::FromString("::ffff:1.2.3.4")};
    std::vector<IPv6Address> back;
    Korvanta::RPC::Unpack(Korvanta::RPC::Pack(list), back);
    EXPECT_EQ(back, list);
}
