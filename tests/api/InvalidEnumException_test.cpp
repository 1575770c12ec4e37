/*
 * Checks that an exception for an invalid enumerator carries the demangled type name and the
 * number, joined with server and code by tabs in what().
 */
#include "InvalidEnumException.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

enum class Colour { Red, Green };
enum class Small : std::uint8_t { A };
enum class Wide : std::uint64_t { A };

TEST(InvalidEnumException, CarriesTypeNameAndValue)
{
    const API::InvalidEnumException<Colour> e(static_cast<Colour>(7));
    const std::string info = API::Demangle(typeid(Colour).name()) + ": 7";
    EXPECT_EQ("localhost", e.GetServer());
    EXPECT_EQ("InvalidEnumException", e.GetCode());
    EXPECT_EQ(info, e.GetAdditionalInfo());
    EXPECT_EQ("localhost\tInvalidEnumException\t" + info, e.what());
    EXPECT_NE(std::string::npos, info.find("Colour: 7"));
}

TEST(InvalidEnumException, ValuesPrintAsNumbers)
{
    // 65 is the character A; a one-byte value streamed unconverted would print as that letter.
    EXPECT_EQ(API::Demangle(typeid(Small).name()) + ": 65",
              API::InvalidEnumerator(static_cast<Small>(65)).GetAdditionalInfo());
    // The largest unsigned value would print as -1 if converted to a signed type.
    EXPECT_EQ(API::Demangle(typeid(Wide).name()) + ": 18446744073709551615",
              API::InvalidEnumerator(static_cast<Wide>(UINT64_MAX)).GetAdditionalInfo());
    EXPECT_EQ(API::Demangle(typeid(Colour).name()) + ": -1",
              API::InvalidEnumerator(static_cast<Colour>(-1)).GetAdditionalInfo());
}

} // namespace
