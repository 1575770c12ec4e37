#ifndef PV_TESTS_EXPECTMESSAGE_H
#define PV_TESTS_EXPECTMESSAGE_H

#include <gtest/gtest.h>

#include <string>

namespace pvtest {

/// Expects call() to throw an E whose what() is exactly the message.
template <class E, class F>
void ExpectThrowMessage(F&& call, const std::string& message)
{
    try {
        call();
        ADD_FAILURE() << "expected an exception with the message: " << message;
    } catch (const E& error) {
        EXPECT_EQ(std::string(error.what()), message);
    }
}

}  // namespace pvtest

#endif
