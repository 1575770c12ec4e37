#include "Engagement.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ActionInWait.h"
#include "CaptureRawPacket.h"
#include "CaptureResultSnapshot.h"
#include "HTTPClient.h"
#include "PacketDump.h"
#include "Packetvane.h"
#include "PacketvaneInterface.h"
#include "PacketvanePort.h"
#include "PacketvanePortResultSnapshot.h"
#include "PacketvaneServer.h"
#include "ReentrantCall.h"
#include "Stream.h"
#include "StreamResultHistory.h"
#include "StreamResultSnapshot.h"
#include "TempDirectory.h"
#include "TrafficServerSetup.h"
#include "User.h"

// A call on an object that a waiting call uses, made from what runs inside that wait (a script's
// signal handler, played here by ActionInWait), is refused before it changes anything; the
// waiting call then goes on as if the handler had run before or after it.

namespace {

using API::ReentrantCall;

using pvtest::RefusedInWait;

/// A connected server and a port on its non-trunk slot.
class EngagementTest : public ::testing::Test {
protected:
    EngagementTest() : connected(pvtest::TwoTrunksAndNonTrunk())
    {
        port = connected.server->InterfaceGetByName("nontrunk-1")->PortCreate();
        connected.newRequests();
    }

    /// How many of the requests logged since the last newRequests() are `command`.
    std::size_t logged(const std::string& command)
    {
        std::size_t count = 0;
        for (const std::string& name : connected.newCommands())
            count += name == command ? 1 : 0;
        return count;
    }

    pvtest::ConnectedServer connected;
    API::PacketvanePort* port = nullptr;
};

TEST_F(EngagementTest, AServerRemovedWhileAPortsTeardownWaitsIsRefusedAndTheServerStaysUsable)
{
    // The capture's snapshot makes the teardown wait for Capture.Clear.
    for (const bool wholePort : {true, false}) {
        SCOPED_TRACE(wholePort ? "the port is destroyed" : "the capture is removed");
        if (port == nullptr)
            port = connected.server->InterfaceGetByName("nontrunk-1")->PortCreate();
        API::CaptureRawPacket* capture = port->RxCaptureBasicAdd();
        capture->ResultGet();
        connected.newRequests();
        EXPECT_TRUE(RefusedInWait(
            connected.fake, "Capture.Clear",
            [&] {
                if (wholePort)
                    connected.server->PortDestroy(*port);
                else
                    port->RxCaptureBasicRemove(*capture);
            },
            [this] { API::Packetvane::InstanceGet()->ServerRemove(*connected.server); }));
        EXPECT_EQ(1u, logged("Capture.Clear"));
        ASSERT_EQ(1u, API::Packetvane::InstanceGet()->ServerGet().size());
        if (wholePort) {
            EXPECT_TRUE(connected.server->PortGet().empty());
            port = nullptr;
        }
        // The connection still serves.
        API::PacketvanePort* another = connected.server->InterfaceGetByName("trunk-1-1")->PortCreate();
        EXPECT_NO_THROW(another->ResultGet()->Refresh());
        connected.server->PortDestroy(*another);
    }
}

TEST_F(EngagementTest, AChildBuiltOnFirstUseDuringATeardownIsRefusedSoTheTeardownEnds)
{
    API::CaptureRawPacket* capture = port->RxCaptureBasicAdd();
    capture->ResultGet();
    connected.newRequests();
    EXPECT_TRUE(RefusedInWait(
        connected.fake, "Capture.Clear", [this] { connected.server->PortDestroy(*port); },
        [capture] { capture->ResultGet().PacketCountGet(); }));
    EXPECT_EQ(1u, logged("Capture.Clear"));
    EXPECT_TRUE(connected.server->PortGet().empty());
}

TEST_F(EngagementTest, ASecondStartOfADumpDuringTheFirstStartsWaitIsRefused)
{
    pvtest::TempDirectory directory;
    const std::string first = directory.file("first.pcap");
    const std::string second = directory.file("second.pcap");
    API::PacketDump* dump = connected.server->PacketDumpCreate("trunk-1-2");
    connected.newRequests();
    EXPECT_TRUE(RefusedInWait(
        connected.fake, "PacketDump.Start", [&] { dump->Start(first); }, [&] { dump->Start(second); }));
    EXPECT_EQ(first, dump->FileNameGet());
    EXPECT_FALSE(std::filesystem::exists(second));
    dump->Stop();
    EXPECT_EQ(1u, logged("PacketDump.Start"));
}

TEST_F(EngagementTest, ASetterDuringTheSameSettersWaitIsRefusedAndTheOuterValueIsKept)
{
    API::Stream* stream = port->TxStreamAdd();
    API::PacketDump* dump = connected.server->PacketDumpCreate("trunk-1-2");
    connected.newRequests();

    EXPECT_TRUE(RefusedInWait(
        connected.fake, "Stream.SetNumberOfFrames", [stream] { stream->NumberOfFramesSet(10); },
        [stream] { stream->NumberOfFramesSet(20); }));
    EXPECT_EQ(10, stream->NumberOfFramesGet());
    EXPECT_EQ(1u, logged("Stream.SetNumberOfFrames"));

    EXPECT_TRUE(RefusedInWait(
        connected.fake, "PacketDump.SetFilter", [dump] { dump->FilterSet("tcp"); }, [dump] { dump->FilterSet("udp"); }));
    EXPECT_EQ("tcp", dump->FilterGet());
    EXPECT_EQ(1u, logged("PacketDump.SetFilter"));
}

TEST_F(EngagementTest, ASetterDuringTheWaitOfAGetterThatAsksOnceIsRefused)
{
    API::HTTPClient* client = port->ProtocolHttpClientAdd();
    connected.newRequests();
    int64_t asked = 0;
    EXPECT_TRUE(RefusedInWait(
        connected.fake, "HTTP.Client.GetHistoryIntervalDuration",
        [&] { asked = client->HistorySamplingIntervalDurationGet(); },
        [client] { client->HistorySamplingIntervalDurationSet(5000); }));
    EXPECT_EQ(1000000000, asked);
    EXPECT_EQ(1000000000, client->HistorySamplingIntervalDurationGet());
    EXPECT_EQ(0u, logged("HTTP.Client.SetHistoryIntervalDuration"));
}

TEST_F(EngagementTest, AResultRefreshedDuringItsOwnRefreshIsRefused)
{
    API::Stream* stream = port->TxStreamAdd();
    const struct {
        const char* command;
        API::AbstractObject* result;
    } cases[] = {
        {"Stream.GetHistoryCounters", stream->ResultHistoryGet()},
        {"Stream.GetCounters", stream->ResultGet()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        connected.newRequests();
        EXPECT_TRUE(RefusedInWait(
            connected.fake, c.command, [&c] { c.result->Refresh(); }, [&c] { c.result->Refresh(); }));
        EXPECT_EQ(1u, logged(c.command));
    }
}

TEST_F(EngagementTest, UsersAskedForDuringTheirOwnListsWaitAreRefusedAndListedOnce)
{
    connected.fake.reply("Server.GetUsers", "L[I64[31,11],L[S[\"carol\"],S[\"alice\",\"bob\"]]]");
    std::vector<API::User*> users;
    EXPECT_TRUE(RefusedInWait(
        connected.fake, "Server.GetUsers", [&] { users = connected.server->UsersGet(); },
        [this] { connected.server->UsersGet(); }));
    EXPECT_EQ(3u, users.size());
}

TEST_F(EngagementTest, ACallOutsideWhatTheWaitingCallUsesGoesThrough)
{
    // The waiting call uses the stream: its port and the port's other children stay open.
    API::Stream* stream = port->TxStreamAdd();
    API::Stream* other = port->TxStreamAdd();
    API::Stream* added = nullptr;
    EXPECT_FALSE(RefusedInWait(
        connected.fake, "Stream.SetNumberOfFrames", [stream] { stream->NumberOfFramesSet(10); },
        [&] {
            other->NumberOfFramesSet(30);
            added = port->TxStreamAdd();
        }));
    EXPECT_EQ(10, stream->NumberOfFramesGet());
    EXPECT_EQ(30, other->NumberOfFramesGet());
    EXPECT_NE(nullptr, added);
}

TEST_F(EngagementTest, DestroyingTheObjectOfTheWaitingCallStillEndsItWithObjectsGone)
{
    API::Stream* stream = port->TxStreamAdd();
    pvtest::ActionInWait action(connected.fake, "Stream.SetNumberOfFrames", [&] { port->TxStreamRemove(*stream); });
    try {
        stream->NumberOfFramesSet(10);
        ADD_FAILURE() << "the setter went on";
    } catch (const Korvanta::RPC::WaitInterruption::Interrupted& interrupted) {
        EXPECT_TRUE(interrupted.ObjectsGone());
    }
    EXPECT_TRUE(action.succeeded());
    EXPECT_TRUE(port->TxStreamGet().empty());
}

} // namespace
