#include "IPAddress.h"

#include <functional>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "Demangle.h"
#include "MACAddress.h"

#include <gtest/gtest.h>

using Korvanta::IPAddress;
using Korvanta::IPv4Address;
using Korvanta::IPv6Address;
using Korvanta::MACAddress;

TEST(IPAddress, ReadsIPv6FirstThenIPv4)
{
    struct Case {
        const char* text;
        bool isIPv6;
        const char* printed;
    };
    const Case cases[] = {
        {"10.0.0.1", false, "10.0.0.1"},
        {"01.002.3.4", false, "1.2.3.4"},
        {"::1", true, "0000:0000:0000:0000:0000:0000:0000:0001"},
        {"::ffff:10.0.0.1", true, "0000:0000:0000:0000:0000:ffff:0a00:0001"},
        {"2001:DB8::1", true, "2001:0db8:0000:0000:0000:0000:0000:0001"},
        {":", true, "0000:0000:0000:0000:0000:0000:0000:0000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const IPAddress address(c.text);
        EXPECT_EQ(address.isIPv6(), c.isIPv6);
        EXPECT_EQ(address.length(), c.isIPv6 ? 16 : 4);
        EXPECT_EQ(address.toString(), c.printed);
        EXPECT_EQ(IPAddress::FromString(c.text), address);
    }
}

TEST(IPAddress, IPv4UsesTheFirstFourBytesOnly)
{
    const IPAddress address("10.1.2.3");
    const IPAddress::Bytes bytes{10, 1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(address.bytes(), bytes);
    EXPECT_EQ(address, IPv4Address::FromString("10.1.2.3").toIPAddress());
    EXPECT_NE(address, IPAddress(IPv6Address(IPv6Address::Bytes{10, 1, 2, 3})));
}

TEST(IPAddress, RefusesTextsThatAreNeitherWithItsParseError)
{
    for (const char* text : {"x", "1.2.3.256", "1::2::3", "1.2.3", "::1 ", "1.2.3.4/24"}) {
        SCOPED_TRACE(text);
        try {
            IPAddress address(text);
            ADD_FAILURE() << "accepted as " << address;
        } catch (const IPAddress::ParseError& e) {
            EXPECT_STREQ(e.what(), "IPAddress.ParseError");
            EXPECT_EQ(e.text(), text);
        }
    }
    // The IPv6 reading comes first, and it refuses an empty text with its own error.
    EXPECT_THROW(IPAddress(""), IPv6Address::ParseError);
    EXPECT_THROW(IPAddress::FromString(""), IPv6Address::ParseError);
}

TEST(IPAddress, StreamWritesTheTextOfItsVersion)
{
    std::ostringstream stream;
    stream << IPAddress("10.0.0.1") << ' ' << std::uppercase << IPAddress("::ab");
    EXPECT_EQ(stream.str(), "10.0.0.1 0000:0000:0000:0000:0000:0000:0000:00AB");
}

TEST(IPAddress, IncompatibleVersionsIsARuntimeErrorWithAFixedText)
{
    const IPAddress::IncompatibleVersions error;
    const std::runtime_error& base = error;
    EXPECT_STREQ(base.what(), "IncompatibleVersions");
}

TEST(IPAddress, EachParseErrorIsNamedAfterItsAddressClass)
{
    // Scripts read the error's type name in the text they get, so it is the nested class's own.
    struct Case {
        std::function<void()> parse;
        const char* type;
        const char* what;
    };
    const std::vector<Case> cases = {
        {[] { IPv4Address::FromString("239.1.2"); }, "Korvanta::IPv4Address::ParseError", "IPv4Address.ParseError"},
        {[] { IPv6Address::FromString("ff02::1::3"); }, "Korvanta::IPv6Address::ParseError", "IPv6Address.ParseError"},
        {[] { MACAddress::FromString("00:11"); }, "Korvanta::MACAddress::ParseError", "MACAddress.ParseError"},
        {[] { IPAddress::FromString("x"); }, "Korvanta::IPAddress::ParseError", "IPAddress.ParseError"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        try {
            c.parse();
            ADD_FAILURE() << "accepted";
        } catch (const std::exception& e) {
            EXPECT_EQ(c.type, Korvanta::RPC::Demangle(typeid(e).name()));
            EXPECT_STREQ(c.what, e.what());
        }
    }
}
