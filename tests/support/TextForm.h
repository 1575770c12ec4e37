#ifndef PV_TESTS_TEXTFORM_H
#define PV_TESTS_TEXTFORM_H

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace pvtest {

/// Expects the value's toString() to be the text, and its stream operator to write exactly
/// that text, nothing before or after.
template <class V>
void ExpectTextForm(const V& value, const std::string& text)
{
    EXPECT_EQ(value.toString(), text);
    std::ostringstream out;
    out << "[" << value << "]";
    EXPECT_EQ(out.str(), "[" + text + "]");
}

}  // namespace pvtest

#endif
