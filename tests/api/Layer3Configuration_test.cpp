/*
 * Runs a table of texts through the layer 3 address check: plain IPv4 and IPv6 addresses are
 * valid, while a prefix length such as /24 or a part above 255 makes the text invalid.
 */
#include "Layer3Configuration.h"

#include <gtest/gtest.h>

namespace {

TEST(Layer3Configuration, AnAddressOfEitherFamilyIsValid)
{
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"192.168.1.1", true}, {"0.0.0.0", true},        {"fe80::1", true},
        {"::", true},          {"::ffff:1.2.3.4", true}, {"192.168.1.1/24", false},
        {"fe80::1/64", false}, {"hello", false},         {"256.1.1.1", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.valid, API::Layer3Configuration::IsValidLayer3Address(c.text)) << '"' << c.text << '"';
}

} // namespace
