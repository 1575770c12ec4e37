/*
 * Checks the conversion between multicast filter modes and their texts in both directions. Both
 * modes must survive the round trip, parsing must ignore letter case and nothing else, and a value
 * that is no mode must be refused with its number in the message.
 */
#include "MulticastSourceFilter.h"

#include "EnumTextChecks.h"
#include "Exception.h"

#include <gtest/gtest.h>

namespace {

using API::MulticastSourceFilter;

TEST(MulticastSourceFilter, EveryModePrintsAndParsesBack)
{
    ExpectTextsRoundTrip<MulticastSourceFilter>(
        {{MulticastSourceFilter::Exclude, "exclude"}, {MulticastSourceFilter::Include, "include"}},
        API::MulticastFilterToString, API::ParseMulticastFilter);
}

TEST(MulticastSourceFilter, ParseIgnoresLetterCaseOnly)
{
    EXPECT_EQ(MulticastSourceFilter::Include, API::ParseMulticastFilter("INCLUDE"));
    EXPECT_EQ(MulticastSourceFilter::Include, API::ParseMulticastFilter("Include"));
    EXPECT_EQ(MulticastSourceFilter::Exclude, API::ParseMulticastFilter("eXcLuDe"));
    // Near misses: spaces or a newline are not trimmed, and neither a prefix nor a longer word
    // counts as a match.
    for (const char* text : {" include", "include ", "in", "Exclude\n", "", "INCLUDES"}) {
        SCOPED_TRACE(text);
        try {
            API::ParseMulticastFilter(text);
            ADD_FAILURE() << "accepted";
        } catch (const API::PrivateExceptions::ParseEnumException& e) {
            // The text as given, not its lower-case copy.
            EXPECT_EQ(std::string("Not a valid Multicast filter: ") + text, e.getInfo());
        }
    }
}

TEST(MulticastSourceFilter, ValueOutsideTheModesIsRefused)
{
    ExpectValueRefused(static_cast<MulticastSourceFilter>(2), API::MulticastFilterToString,
                       "API::MulticastSourceFilter: 2");
}

} // namespace
