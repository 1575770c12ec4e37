/*
 * Checks how MACAddress reads text against sscanf, on 30000 seeded texts, half random and half
 * mutated from accepted ones. Each text is assigned to a preset address: an accepted one must
 * print and read back the same, and a refused one must leave the preset alone and make FromString
 * throw. The scanned numbers are then turned into expected bytes, and both verdict and bytes are
 * compared.
 */
#include "MACAddress.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "AddressTexts.h"
#include "RandomText.h"

using Korvanta::MACAddress;

namespace {

const auto& AcceptedTexts = pvtest::MACAcceptedTexts;

} // namespace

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

        // Nine or more hex digits in a row could overflow the unsigned that %x fills, so such
        // texts skip the comparison below.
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
            // Only the low byte of each number counts, so 1ff gives ff.
            for (int i = 0; i < 6; ++i)
                expected[i] = static_cast<std::uint8_t>(n[i]);
        } else if (count == 3) {
            // Three numbers carry two bytes each, high byte first: 0102.0304.0506 starts with
            // 0x0102, which gives 01 and 02.
            for (int i = 0; i < 3; ++i) {
                expected[2 * i] = static_cast<std::uint8_t>(n[i] >> 8);
                expected[2 * i + 1] = static_cast<std::uint8_t>(n[i]);
            }
        } else if (count == 1) {
            // Spaces stop the first scan after one number, but %2x skips them: "01 02 03 04 05 06"
            // counts 1 there and 6 here.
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
