#include "EnumNames.h"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace {

using Korvanta::MakeEnumNames;

enum class Colour { Red = 0, Green = 1, DarkBlue = 7, Unlisted = 9 };

// Green has two texts: the first is its name, the second only parses. "Dark.Blue" mixes cases.
constexpr auto kColours = MakeEnumNames<Colour>({
    {Colour::Red, "red"},
    {Colour::Green, "Green"},
    {Colour::DarkBlue, "Dark.Blue"},
    {Colour::Green, "lime"},
});

static_assert(kColours.Find(Colour::DarkBlue)[0] == 'D', "the table is usable in constant expressions");

/// The error a caller makes for a text no row has; it keeps the text as given.
std::invalid_argument TextError(const std::string& text)
{
    return std::invalid_argument("no colour: " + text);
}

std::out_of_range ValueError(Colour value)
{
    return std::out_of_range("colour " + std::to_string(static_cast<int>(value)));
}

/// The message of what `call` throws as E, or "accepted".
template <class E, class Call>
std::string Refusal(Call call)
{
    try {
        call();
    } catch (const E& error) {
        return error.what();
    }
    return "accepted";
}

TEST(EnumNames, EveryNamedValueRoundTrips)
{
    const struct {
        Colour value;
        const char* name;
    } rows[] = {{Colour::Red, "red"}, {Colour::Green, "Green"}, {Colour::DarkBlue, "Dark.Blue"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_STREQ(row.name, kColours.Find(row.value));
        EXPECT_EQ(row.name, kColours.Text(row.value, ValueError));
        EXPECT_EQ(row.value, kColours.ParseExact(kColours.Text(row.value, ValueError), TextError));
        EXPECT_EQ(row.value, kColours.Parse(kColours.Text(row.value, ValueError), TextError));
    }
}

/// The value found, as a number, or -1 for none.
int Found(const Colour* value)
{
    return value == nullptr ? -1 : static_cast<int>(*value);
}

TEST(EnumNames, ParsingMatchesWholeTextsExactlyOrIgnoringCase)
{
    const struct {
        const char* text;
        int exact;    // what FindExact gives
        int anyCase;  // what FindIgnoringCase gives
    } cases[] = {
        {"lime", 1, 1},         // the second text of a value
        {"RED", -1, 0},
        {"dark.BLUE", -1, 7},
        {"Dark.Blu", -1, -1},   // a prefix of a name
        {"Dark.Blue.", -1, -1}, // longer than a name
        {" red", -1, -1},       // no trimming
        {"", -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.exact, Found(kColours.FindExact(c.text)));
        EXPECT_EQ(c.anyCase, Found(kColours.FindIgnoringCase(c.text)));
    }
    // A text with a zero byte inside is compared whole, not cut there.
    EXPECT_EQ(-1, Found(kColours.FindExact(std::string("red\0x", 5))));
    EXPECT_EQ(-1, Found(kColours.FindIgnoringCase(std::string("red\0", 4))));
}

TEST(EnumNames, UnknownValuesAndTextsThrowTheCallersError)
{
    EXPECT_EQ(nullptr, kColours.Find(Colour::Unlisted));
    EXPECT_EQ("colour 9", Refusal<std::out_of_range>([] { kColours.Text(Colour::Unlisted, ValueError); }));
    // The error gets the text as given, not a lower-cased copy.
    EXPECT_EQ("no colour: Blue", Refusal<std::invalid_argument>([] { kColours.Parse("Blue", TextError); }));
    EXPECT_EQ("no colour: RED", Refusal<std::invalid_argument>([] { kColours.ParseExact("RED", TextError); }));
}

} // namespace
