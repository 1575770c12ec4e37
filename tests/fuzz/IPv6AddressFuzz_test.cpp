#include "IPv6Address.h"

#include <arpa/inet.h>

#include <cctype>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "AddressTexts.h"
#include "RandomText.h"

using Korvanta::IPv6Address;

namespace {

using Accepted = pvtest::AcceptedText;
const auto& AcceptedTexts = pvtest::IPv6AcceptedTexts;

/// The C library's reading of the text, after turning the forms it does not know (a third colon
/// between two groups, and single leading or trailing colons, standing for "::") into the usual ones.
bool ReferenceParse(std::string text, IPv6Address::Bytes& bytes)
{
    if (text.find('\0') != std::string::npos)
        return false;
    if (text == ":")
        text = "::";
    if (text.size() > 1 && text[0] == ':' && text[1] != ':')
        text.insert(0, ":");
    if (text.size() > 1 && text.back() == ':' && text[text.size() - 2] != ':')
        text += ':';
    const std::size_t triple = text.find(":::");
    if (triple != std::string::npos && triple > 0 && std::isxdigit(static_cast<unsigned char>(text[triple - 1])) &&
        triple + 3 < text.size() && std::isxdigit(static_cast<unsigned char>(text[triple + 3])))
        text.erase(triple, 1);
    unsigned char out[16];
    if (inet_pton(AF_INET6, text.c_str(), out) != 1)
        return false;
    std::memcpy(bytes.data(), out, sizeof out);
    return true;
}

} // namespace

// Random and damaged texts: the parser never fails in any other way than refusing, agrees with
// the C library's reading, and what it accepts prints as a text it reads back the same.
TEST(IPv6Address, FuzzedTextsAreReadAsTheCLibraryReadsThem)
{
    pvtest::RandomText random(6u, "0123456789abcdefABCDEF::::::....gx/% ");
    int acceptedCount = 0;
    for (int round = 0; round < 30000; ++round) {
        std::string text;
        if (round % 2 == 0) {
            text = random.next(48);
        } else {
            const Accepted& seed = AcceptedTexts[random.below(std::size(AcceptedTexts))];
            text = random.mutate(random.mutate(seed.text));
        }
        SCOPED_TRACE("text [" + text + "]");
        IPv6Address address = IPv6Address::FromString("1::1");
        bool accepted = false;
        try {
            accepted = address.assign(text);
        } catch (const IPv6Address::ParseError& e) {
            ASSERT_TRUE(text.empty()) << "threw " << e.what();
            continue;
        }
        IPv6Address::Bytes expected{};
        ASSERT_EQ(accepted, ReferenceParse(text, expected));
        EXPECT_EQ(address.bytes(), expected);
        if (accepted) {
            ++acceptedCount;
            EXPECT_EQ(IPv6Address::FromString(address.toString()), address);
        }
    }
    EXPECT_GT(acceptedCount, 3000);
}
