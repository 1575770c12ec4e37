#ifndef PV_TESTS_EXPECTAPIEXCEPTION_H
#define PV_TESTS_EXPECTAPIEXCEPTION_H

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <string>
#include <typeinfo>

#include "ErrorMessages.h"
#include "Exception.h"

namespace pvtest {

/// Runs the call and checks that it throws exactly the API class A (not a subclass) with the
/// public name, code and info, the server's host and the table message of code and info.
template <class A>
void ExpectExactly(const std::function<void()>& call, const std::string& publicName, const std::string& code,
                   const std::string& info, const std::string& host)
{
    try {
        call();
        ADD_FAILURE() << "no exception, expected " << code;
    } catch (const A& error) {
        EXPECT_EQ(typeid(A), typeid(error)) << code;
        EXPECT_EQ(publicName, error.getPublicName()) << code;
        EXPECT_EQ(code, error.GetCode());
        EXPECT_EQ(info, error.getInfo()) << code;
        EXPECT_EQ(host, error.GetServer()) << code;
        EXPECT_EQ(API::GetErrorMessage(code, info), error.what()) << code;
    } catch (const std::exception& other) {
        ADD_FAILURE() << code << ": caught " << typeid(other).name() << " " << other.what();
    }
}

} // namespace pvtest

#endif
