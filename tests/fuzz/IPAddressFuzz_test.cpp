/*
 * Feeds random texts and mutated addresses to the IPAddress constructor and checks it against the
 * two version-specific parsers, which decide whether a text should be accepted and which version
 * it has.
 */
#include "IPAddress.h"

#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "RandomText.h"

using Korvanta::IPAddress;
using Korvanta::IPv4Address;
using Korvanta::IPv6Address;

// Random and damaged texts: only the typed errors come out, and what is accepted is of the
// version whose own parser accepts it.
TEST(IPAddress, FuzzedTextsGiveAnAddressOrTheTypedError)
{
    const char* const seeds[] = {"10.0.0.1", "::ffff:10.0.0.1", "2001:db8::1", "1:2:3:4:5:6:7:8", "01.2.3.4"};
    pvtest::RandomText random(7u, "0123456789abcdefABCDEF:::...x- ");
    for (int round = 0; round < 20000; ++round) {
        const std::string text = round % 2 == 0 ? random.next(40) : random.mutate(seeds[random.below(std::size(seeds))]);
        SCOPED_TRACE("text [" + text + "]");
        // An empty text is left out, so this test says nothing about it.
        if (text.empty())
            continue;
        const bool v6 = IPv6Address::IsValidAddress(text);
        const bool v4 = IPv4Address::IsValidAddress(text);
        try {
            const IPAddress address(text);
            // An accepted text must be valid for at least one version; the comparison below then
            // picks the IPv6 parser whenever that one accepts it.
            ASSERT_TRUE(v6 || v4);
            EXPECT_EQ(address.isIPv6(), v6);
            EXPECT_EQ(address, v6 ? IPv6Address::FromString(text).toIPAddress() : IPv4Address::FromString(text).toIPAddress());
        } catch (const IPAddress::ParseError&) {
            EXPECT_FALSE(v6 || v4);
        }
    }
}
