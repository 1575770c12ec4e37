/*
 * Compares IPv4Address parsing with an sscanf call on random texts and mutated accepted ones. Each
 * text first goes through checks that need no scan: assign, IsValidAddress and FromString must
 * agree, and an accepted address must survive printing and reading.
 */
#include "IPv4Address.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "AddressTexts.h"
#include "RandomText.h"

using Korvanta::IPv4Address;

namespace {

const auto& AcceptedTexts = pvtest::IPv4AcceptedTexts;

} // namespace

// Random and damaged texts: the result is the C library's scan "%d%*[.]%d%*[.]%d%*[.]%d%n" over
// the whole text with every number in 0..255, wherever that scan is well defined (numbers that
// fit an int); anything accepted prints as a text that reads back the same.
TEST(IPv4Address, FuzzedTextsAreReadAsTheFormattedScanReadsThem)
{
    pvtest::RandomText random(4u, "0123456789....+- \tx");
    int acceptedCount = 0;
    for (int round = 0; round < 30000; ++round) {
        std::string text = round % 2 == 0 ? random.next(20)
                                          : random.mutate(AcceptedTexts[random.below(std::size(AcceptedTexts))].text);
        SCOPED_TRACE("text [" + text + "]");
        IPv4Address address;
        const bool accepted = address.assign(text);
        ASSERT_EQ(IPv4Address::IsValidAddress(text), accepted);
        if (accepted) {
            ++acceptedCount;
            EXPECT_EQ(IPv4Address::FromString(address.toString()), address);
        } else {
            EXPECT_THROW(IPv4Address::FromString(text), IPv4Address::ParseError);
        }

        std::size_t run = 0;
        bool shortNumbers = true;
        for (char c : text) {
            run = (c >= '0' && c <= '9') ? run + 1 : 0;
            // Nine digits reach at most 999999999, which fits a 32-bit int; a tenth could
            // overflow, where the scan is undefined. Leading zeros count as digits too.
            shortNumbers = shortNumbers && run <= 9;
        }
        if (!shortNumbers)
            continue;
        int n[4] = {};
        int consumed = -1;
        // %n does not add to the result, so a full match returns 4. consumed stays -1 when the
        // scan stops early and falls short of the size when text is left over. The unsigned casts
        // turn a negative number into a huge one, so one comparison covers both ends of the range.
        const bool expected = std::sscanf(text.c_str(), "%d%*[.]%d%*[.]%d%*[.]%d%n", &n[0], &n[1], &n[2], &n[3],
                                          &consumed) == 4 &&
                              consumed == static_cast<int>(text.size()) && static_cast<unsigned>(n[0]) <= 255 &&
                              static_cast<unsigned>(n[1]) <= 255 && static_cast<unsigned>(n[2]) <= 255 &&
                              static_cast<unsigned>(n[3]) <= 255;
        ASSERT_EQ(accepted, expected);
        if (accepted) {
            const IPv4Address::Bytes bytes{static_cast<std::uint8_t>(n[0]), static_cast<std::uint8_t>(n[1]),
                                           static_cast<std::uint8_t>(n[2]), static_cast<std::uint8_t>(n[3])};
            EXPECT_EQ(address.bytes(), bytes);
        }
    }
    // Guards against a run in which nearly every text is rejected and the accepting path goes
    // untested.
    EXPECT_GT(acceptedCount, 1000);
}
