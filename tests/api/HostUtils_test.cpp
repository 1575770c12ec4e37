/*
 * Checks host name, user name and their user@host combination by shape and consistency, as the
 * values depend on the machine.
 */
#include "HostUtils.h"

#include <gtest/gtest.h>

#include <string>

namespace {

bool LooksLikeName(const std::string& name)
{
    // An '@' would make the combined identity ambiguous.
    return !name.empty() && name.find('\0') == std::string::npos && name.find('@') == std::string::npos;
}

TEST(HostUtils, HostNameIsANonEmptyName)
{
    EXPECT_TRUE(LooksLikeName(API::GetHostName()));
    EXPECT_EQ(API::GetHostName(), API::GetHostName());
}

TEST(HostUtils, UserNameIsANonEmptyName)
{
    EXPECT_TRUE(LooksLikeName(API::GetCurrentUserName()));
}

TEST(HostUtils, IdentityIsUserAtHost)
{
    EXPECT_EQ(API::GetCurrentUserName() + "@" + API::GetHostName(), API::IdentifyUser());
}

} // namespace
