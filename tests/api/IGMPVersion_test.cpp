/*
 * Checks an enum's text conversions both ways: three versions print as bare digits and parse back,
 * near-miss texts raise an exception quoting them, and numbers outside the enum are refused on
 * printing.
 */
#include "IGMPVersion.h"

#include "EnumTextChecks.h"
#include "Exception.h"

#include <gtest/gtest.h>

namespace {

using API::IGMPVersion;

TEST(IGMPVersion, EveryVersionPrintsAndParsesBack)
{
    ExpectTextsRoundTrip<IGMPVersion>(
        {{IGMPVersion::IGMPv1, "1"}, {IGMPVersion::IGMPv2, "2"}, {IGMPVersion::IGMPv3, "3"}},
        API::IGMPVersionToString, API::ParseIGMPVersion);
}

TEST(IGMPVersion, ParseRefusesEveryOtherText)
{
    // The match is exact: padding, a leading zero or the enumerator's own name does not parse.
    for (const char* text : {"0", "4", "2.0", "01", " 1", "1 ", "IGMPv1", ""}) {
        SCOPED_TRACE(text);
        try {
            API::ParseIGMPVersion(text);
            ADD_FAILURE() << "accepted";
        } catch (const API::PrivateExceptions::ParseEnumException& e) {
            EXPECT_EQ("ParseEnumException", e.GetCode());
            EXPECT_EQ(std::string("Not a valid IGMP version: ") + text, e.getInfo());
        }
    }
}

TEST(IGMPVersion, ValueOutsideTheVersionsIsRefused)
{
    ExpectValueRefused(static_cast<IGMPVersion>(0), API::IGMPVersionToString, "API::IGMPVersion: 0");
    ExpectValueRefused(static_cast<IGMPVersion>(4), API::IGMPVersionToString, "API::IGMPVersion: 4");
    // The expected text ends in the number, so 255 must not print as a character or as -1.
    ExpectValueRefused(static_cast<IGMPVersion>(255), API::IGMPVersionToString, "API::IGMPVersion: 255");
}

} // namespace
