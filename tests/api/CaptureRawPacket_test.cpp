/*
 * Checks which requests a capture sends when it is added, filtered, started, stopped and removed,
 * and what it keeps locally when the server refuses one. Each test starts with one capture and a
 * request list already read off, then compares the next requests with the expected ones. Whether a
 * result snapshot exists matters: starting or removing a capture sends Capture.Clear only then.
 */
#include "CaptureRawPacket.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CaptureResultSnapshot.h"
#include "Exception.h"
#include "LinkLayerSetup.h"

namespace {

using API::CaptureRawPacket;

/// A port with one capture on it.
class CaptureRawPacketTest : public pvtest::EthernetPortTest {
protected:
    CaptureRawPacketTest()
    {
        capture = port->RxCaptureBasicAdd();
        captureId = "I64[" + capture->getRemoteId().toString() + "]";
        connected.newRequests();
    }

    CaptureRawPacket* capture = nullptr;
    std::string captureId; ///< "I64[<capture identifier>]"
};

// Adding takes two requests, the second using the identifier that the first returned. The file
// name is built from that identifier, so the getters after it leave the request list empty.
TEST_F(CaptureRawPacketTest, AddingMakesTheCaptureWithAnEmptyFilterAndTheFileNameSendsNothing)
{
    CaptureRawPacket* second = port->RxCaptureBasicAdd();
    const std::string secondId = "I64[" + second->getRemoteId().toString() + "]";
    EXPECT_EQ((std::vector<std::string>{"Capture.Add L[" + portId + "]", "Capture.SetFilter L[" + secondId + ",S[\"\"]]"}),
              newRequests());
    EXPECT_NE(captureId, secondId);
    EXPECT_EQ((std::vector<CaptureRawPacket*>{capture, second}), port->RxCaptureBasicGet());
    EXPECT_EQ("", second->FilterGet());
    EXPECT_EQ("Capture_" + second->getRemoteId().toString() + ".out", second->FileNameRemoteGet());
    EXPECT_TRUE(newRequests().empty());
}

// The refused filter must not replace the stored one, so both the getter and the description still
// show "udp port 53".
TEST_F(CaptureRawPacketTest, AFilterIsKeptOnlyOnceTheServerAcceptedIt)
{
    capture->FilterSet("udp port 53");
    EXPECT_EQ((std::vector<std::string>{"Capture.SetFilter L[" + captureId + ",S[\"udp port 53\"]]"}), newRequests());
    EXPECT_EQ("udp port 53", capture->FilterGet());

    connected.fake.fail("Capture.SetFilter", {"ConfigError"}, "syntax error");
    EXPECT_THROW(capture->FilterSet("udp port"), API::ConfigError);
    EXPECT_EQ("udp port 53", capture->FilterGet());
    EXPECT_NE(std::string::npos, capture->DescriptionGet().find("udp port 53"));
}

// Repeated starts are not filtered out, and without a snapshot no Clear follows them. The snapshot
// is made at the first ResultGet; the second returns the same object without further requests.
TEST_F(CaptureRawPacketTest, StartAndStopAlwaysSendAndStartEmptiesAnExistingSnapshot)
{
    capture->Start();
    capture->Start();
    capture->Stop();
    EXPECT_EQ((std::vector<std::string>{"Capture.Start", "Capture.Start", "Capture.Stop"}), connected.newCommands());

    connected.fake.reply("Capture.GetStatus", "L[I32[100,140],I64[3,3]]");
    API::CaptureResultSnapshot& result = capture->ResultGet();
    EXPECT_EQ(&result, &capture->ResultGet());
    EXPECT_EQ((std::vector<std::string>{"Capture.GetStatus", "Capture.GetFrames", "Capture.GetStatus"}),
              connected.newCommands());
    ASSERT_EQ(3u, result.FramesGet().size());

    capture->Start();
    EXPECT_EQ((std::vector<std::string>{"Capture.Start L[" + captureId + "]", "Capture.Clear L[" + captureId + "]"}),
              newRequests());
    // Clearing also takes away the counters: PacketCountGet throws rather than report 0 until the
    // snapshot is refreshed.
    EXPECT_TRUE(result.FramesGet().empty());
    EXPECT_THROW(result.PacketCountGet(), API::PrivateExceptions::CounterUnavailable);

    // A refused start leaves the snapshot alone.
    result.Refresh();
    connected.fake.fail("Capture.Start", {"DomainError"}, "no link");
    EXPECT_THROW(capture->Start(), API::DomainError);
    // The refresh before the refused start filled the snapshot again, so three frames here prove
    // that the failure did not clear it.
    EXPECT_EQ(3u, result.FramesGet().size());
}

TEST_F(CaptureRawPacketTest, RemovalClearsTheServersFramesFirstWhenASnapshotExists)
{
    CaptureRawPacket* plain = port->RxCaptureBasicAdd();
    const std::string plainId = "I64[" + plain->getRemoteId().toString() + "]";
    capture->ResultGet();
    connected.newRequests();

    // The log size before the removal gives the point to wait for: two more entries, one for Clear
    // and one for Destroy.
    std::size_t logged = connected.fake.log().size();
    port->RxCaptureBasicRemove(*capture);
    connected.fake.waitLog(logged + 2);
    EXPECT_EQ((std::vector<std::string>{"Capture.Clear L[" + captureId + "]", "Capture.Destroy L[" + captureId + "]"}),
              newRequests());

    // Moves past those two entries; the capture without a snapshot adds just one, its Destroy.
    logged += 2;
    port->RxCaptureBasicRemove(*plain);
    connected.fake.waitLog(logged + 1);
    EXPECT_EQ((std::vector<std::string>{"Capture.Destroy L[" + plainId + "]"}), newRequests());
    EXPECT_TRUE(port->RxCaptureBasicGet().empty());
}

// The two failures differ in what is left to undo. A refused Add made nothing on the server, so no
// Destroy follows; a refused first filter comes after a successful Add, so the new capture is
// destroyed again. The port lists only the fixture's capture in the end.
TEST_F(CaptureRawPacketTest, ARefusedCreationOrFirstFilterListsNoCapture)
{
    connected.fake.fail("Capture.Add", {"DomainError"}, "no room");
    EXPECT_THROW(port->RxCaptureBasicAdd(), API::DomainError);
    EXPECT_EQ((std::vector<std::string>{"Capture.Add"}), connected.newCommands());
    // Lets Capture.Add succeed again, so that the second attempt gets as far as the filter.
    connected.fake.reset("Capture.Add");

    connected.fake.fail("Capture.SetFilter", {"ConfigError"}, "refused");
    const std::size_t logged = connected.fake.log().size();
    EXPECT_THROW(port->RxCaptureBasicAdd(), API::ConfigError);
    connected.fake.waitLog(logged + 3);
    EXPECT_EQ((std::vector<std::string>{"Capture.Add", "Capture.SetFilter", "Capture.Destroy"}), connected.newCommands());
    EXPECT_EQ((std::vector<CaptureRawPacket*>{capture}), port->RxCaptureBasicGet());
}

} // namespace
