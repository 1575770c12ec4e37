#include "IPv4Address.h"

#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "AddressTexts.h"
#include "HexBytes.h"
#include "IPAddress.h"
#include "Pack.h"

using Korvanta::IPv4Address;

namespace {

using Accepted = pvtest::AcceptedText;
const auto& AcceptedTexts = pvtest::IPv4AcceptedTexts;

const char* const RefusedTexts[] = {
    "", "abc", "192.168.1.256", "256.0.0.0", "1.2.3", "1.2.3.4.5", "1.2.3.4 ", "1.2.3.4.", ".1.2.3.4",
    "1 .2.3.4", "1.2.3.4x", "1,2,3,4", "0x1.2.3.4", "+.1.2.3", "- 1.2.3.4", "1.2.3.-4", "-1.2.3.4",
    // numbers beyond any integer type: never wrapped into range
    "99999999999.1.2.3", "4294967296.1.2.3", "4294967552.1.2.3", "-4294967295.1.2.3",
    "18446744073709551616.1.2.3", "1.2.3.99999999999999999999999999",
};

} // namespace

TEST(IPv4Address, ParsesAndPrintsDottedDecimal)
{
    for (const Accepted& c : AcceptedTexts) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(IPv4Address::IsValidAddress(c.text));
        EXPECT_EQ(IPv4Address::FromString(c.text).toString(), c.printed);
    }
    const IPv4Address::Bytes bytes{10, 0, 200, 1};
    EXPECT_EQ(IPv4Address::FromString("10.0.200.1").bytes(), bytes);
}

TEST(IPv4Address, RefusesOtherTextsWithItsParseError)
{
    for (const char* text : RefusedTexts) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(IPv4Address::IsValidAddress(text));
        try {
            IPv4Address::FromString(text);
            ADD_FAILURE() << "accepted";
        } catch (const IPv4Address::ParseError& e) {
            EXPECT_STREQ(e.what(), "IPv4Address.ParseError");
            EXPECT_EQ(e.text(), text);
        }
    }
    EXPECT_FALSE(IPv4Address::IsValidAddress(std::string("1.2.3.4\0", 8)));
}

TEST(IPv4Address, RefusedAssignLeavesTheAddressUnchanged)
{
    IPv4Address address = IPv4Address::FromString("10.0.0.1");
    EXPECT_FALSE(address.assign("10.0.0.256"));
    EXPECT_FALSE(address.assign("1.2.3"));
    EXPECT_EQ(address.toString(), "10.0.0.1");
    EXPECT_TRUE(address.assign("10.0.0.2"));
    EXPECT_EQ(address.toString(), "10.0.0.2");
}

TEST(IPv4Address, StreamWritesDecimalWhateverTheStreamsBase)
{
    std::ostringstream stream;
    stream << std::hex << IPv4Address::FromString("10.0.255.1");
    EXPECT_EQ(stream.str(), "10.0.255.1");
}

TEST(IPv4Address, ConvertsToAnIPAddressOfVersion4)
{
    const Korvanta::IPAddress ip = IPv4Address::FromString("10.1.2.3").toIPAddress();
    EXPECT_FALSE(ip.isIPv6());
    EXPECT_EQ(ip.length(), 4);
    const Korvanta::IPAddress::Bytes bytes{10, 1, 2, 3};
    EXPECT_EQ(ip.bytes(), bytes);
}

TEST(IPv4Address, PacksAsItsTextAndUnpacksByParsing)
{
    using Korvanta::RPC::RecursiveAttribute;
    EXPECT_EQ(Korvanta::RPC::Serialize(Pack(IPv4Address::FromString("010.0.0.1"))), pvtest::Hex("08 05 32 08") + "10.0.0.1");

    IPv4Address address;
    Unpack(RecursiveAttribute(std::vector<std::string>{"192.168.1.1"}), address);
    EXPECT_EQ(address.toString(), "192.168.1.1");
    EXPECT_THROW(Unpack(RecursiveAttribute(std::vector<std::string>{"x"}), address), IPv4Address::ParseError);
    EXPECT_THROW(Unpack(RecursiveAttribute(std::vector<int>{1}), address), std::bad_cast);
    EXPECT_EQ(address.toString(), "192.168.1.1");

    // A list of addresses travels as a LIST of their texts.
    const std::vector<IPv4Address> list{IPv4Address::FromString("1.2.3.4"), IPv4Address::FromString("5.6.7.8")};
    std::vector<IPv4Address> back;
    Korvanta::RPC::Unpack(Korvanta::RPC::Pack(list), back);
    EXPECT_EQ(back, list);
}
