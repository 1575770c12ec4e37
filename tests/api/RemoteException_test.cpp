/*
 * Checks how an error text from a server is split into a code and additional info, and how what()
 * joins server, code and info with tabs.
 */
#include "RemoteException.h"

#include <gtest/gtest.h>

namespace {

struct SplitCase
{
    const char* code;
    const char* expectedCode;
    const char* expectedInfo;
    const char* expectedMessage;
};

TEST(RemoteException, CodeSplitsAtFirstTab)
{
    // Text after the first tab stays whole, so a second tab ends up inside the info. An empty part
    // takes its separator with it: "Code\t" gives the message "srv\tCode", without a trailing tab.
    const SplitCase cases[] = {
        {"Code\tInfo", "Code", "Info", "srv\tCode\tInfo"},
        {"Code\tInfo\tMore", "Code", "Info\tMore", "srv\tCode\tInfo\tMore"},
        {"Code", "Code", "", "srv\tCode"},
        {"\tInfo", "", "Info", "srv\tInfo"},
        {"Code\t", "Code", "", "srv\tCode"},
        {"", "", "", "srv"},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.code);
        const RemoteException e("srv", c.code);
        EXPECT_EQ("srv", e.GetServer());
        EXPECT_EQ(c.expectedCode, e.GetCode());
        EXPECT_EQ(c.expectedInfo, e.GetAdditionalInfo());
        EXPECT_STREQ(c.expectedMessage, e.what());
    }
}

TEST(RemoteException, ThreeTextsAreStoredAsGiven)
{
    const RemoteException e("srv", "Code", "Info");
    EXPECT_EQ("Code", e.GetCode());
    EXPECT_EQ("Info", e.GetAdditionalInfo());
    EXPECT_STREQ("srv\tCode\tInfo", e.what());

    // A copy has to carry the message and the fields along, since exceptions may be copied when
    // thrown or caught by value.
    const RemoteException copy(e);
    EXPECT_STREQ("srv\tCode\tInfo", copy.what());
    EXPECT_EQ("srv", copy.GetServer());

    EXPECT_EQ("srv\tInfo", RemoteException::CreateExceptionString("srv", "", "Info"));
    EXPECT_EQ("", RemoteException::CreateExceptionString("", "", ""));
}

} // namespace
