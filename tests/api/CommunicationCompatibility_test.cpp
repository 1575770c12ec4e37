#include "CommunicationCompatibility.h"

#include <gtest/gtest.h>

#include "LoopbackSockets.h"

namespace {

using API::CommunicationCompatibility;
using pvtest::LoopbackSocket;

TEST(CommunicationCompatibilityTest, OnlyAnAcceptedConnectionCounts)
{
    const std::string host = pvtest::ProcessLoopbackAddress(5);
    LoopbackSocket oldServer(host, 9001, true);
    EXPECT_TRUE(CommunicationCompatibility::CheckServer1x(host));
    EXPECT_EQ(1, oldServer.acceptWaiting());
    // Nothing listens on port 9002 of that address.
    EXPECT_FALSE(CommunicationCompatibility::CheckServer2x(host));

    LoopbackSocket refusing(host, 0, false);
    EXPECT_FALSE(CommunicationCompatibility::CheckServer(host, refusing.port()));
    LoopbackSocket listening(host, 0, true);
    EXPECT_TRUE(CommunicationCompatibility::CheckServer(host, listening.port()));

    EXPECT_FALSE(CommunicationCompatibility::CheckServer("no-such-host.invalid", 9001));
    // A name is read whole: one holding a NUL character names no host, not the one before it.
    EXPECT_FALSE(CommunicationCompatibility::CheckServer1x(host + std::string(1, '\0') + "junk"));
    EXPECT_EQ(0, oldServer.acceptWaiting());
}

} // namespace
