#pragma once

// Checks shared by the tests of enumerations with a fixed text per value: every value prints as
// its text (through the function and the stream operator) and parses back, and a value outside
// the enumeration is refused with InvalidEnumException, writing nothing to the stream.

#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "InvalidEnumException.h"

template <class E, class Print, class Parse>
void ExpectTextsRoundTrip(std::initializer_list<std::pair<E, const char*>> rows, Print print, Parse parse)
{
    for (const auto& [value, text] : rows) {
        SCOPED_TRACE(text);
        EXPECT_EQ(text, print(value));
        EXPECT_EQ(value, parse(text));
        std::ostringstream out;
        out << value;
        EXPECT_EQ(text, out.str());
    }
}

/// `info` is the expected additional information, "<enumeration type>: <number>".
template <class E, class Print>
void ExpectValueRefused(E value, Print print, const std::string& info)
{
    SCOPED_TRACE(info);
    try {
        print(value);
        ADD_FAILURE() << "accepted";
    } catch (const API::InvalidEnumException<E>& e) {
        EXPECT_EQ(info, e.GetAdditionalInfo());
    }
    std::ostringstream out;
    EXPECT_THROW(out << value, API::InvalidEnumException<E>);
    EXPECT_EQ("", out.str());
}
