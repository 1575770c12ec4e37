#ifndef PV_TESTS_EXPECTMESSAGE_H
#define PV_TESTS_EXPECTMESSAGE_H

#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <typeinfo>

#include "Demangle.h"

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

/// "<type>: <what>" of the standard exception that call() throws, the way a script sees an error
/// the library does not translate; "no error" when it returns.
template <class F>
std::string ErrorText(F&& call)
{
    try {
        call();
        return "no error";
    } catch (const std::exception& error) {
        return Korvanta::RPC::Demangle(typeid(error).name()) + ": " + error.what();
    }
}

}  // namespace pvtest

#endif
