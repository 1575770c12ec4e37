/*
 * Checks how a capture's snapshot is downloaded, refreshed, cleared and batched, against a fake
 * server that logs the requests it gets. A test sets a canned status reply, asks the capture for
 * its snapshot, which starts the download, and then compares the logged requests with the frames
 * and counters held. A canned reply stays in force until it is replaced or reset, so the order of
 * these calls decides what the snapshot sees. The made-up frames carry their own index, which
 * exposes a frame that was lost, doubled or given to the wrong snapshot.
 */
#include "CaptureResultSnapshot.h"

#include <chrono>
#include <cstdio>
#include <future>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ActionInWait.h"
#include "CaptureRawPacket.h"
#include "CapturedFrame.h"
#include "CapturedLog.h"
#include "Exception.h"
#include "LinkLayerSetup.h"
#include "Packetvane.h"

namespace {

using API::CaptureRawPacket;
using API::CaptureResultSnapshot;
using API::CapturedFrame;

/// The status reply of a capture that counted `packets` frames (absent for a negative count) and
/// reports the state `state`.
std::string StatusText(long long packets, long long state = 3)
{
    if (packets < 0)
        return "L[I32[110,140],I64[7," + std::to_string(state) + "]]";
    // The two lists are matched by position: for 2500 packets, id 100 gets 2500, id 110 the bytes
    // 2500 * 60 = 150000, id 120 one error, id 130 the duration and id 140 the state.
    return "L[I32[100,110,120,130,140],I64[" + std::to_string(packets) + "," + std::to_string(packets * 60) +
           ",1,5000000000," + std::to_string(state) + "]]";
}

/// The number the fake server writes into its made-up frame (bytes 14 to 17).
long long FrameNumber(const CapturedFrame& frame)
{
    const std::vector<uint8_t>& bytes = frame.BufferGet();
    // Big-endian: bytes 0, 0, 9, 195 give 9 * 256 + 195 = 2499. The top byte is widened first
    // because shifting it by 24 could overflow an int, and at() throws on a frame of fewer than 18
    // bytes.
    return (static_cast<long long>(bytes.at(14)) << 24) | (bytes.at(15) << 16) | (bytes.at(16) << 8) | bytes.at(17);
}

/// A port with one capture, whose server will report `initial` frames when the snapshot is made.
class CaptureResultSnapshotTest : public pvtest::EthernetPortTest {
protected:
    explicit CaptureResultSnapshotTest(const std::vector<std::string>& withoutCommands = {})
        : pvtest::EthernetPortTest(withoutCommands)
    {
        capture = port->RxCaptureBasicAdd();
        captureId = "I64[" + capture->getRemoteId().toString() + "]";
        // Drops the requests sent during the set-up, so that a test sees just its own.
        connected.newRequests();
    }

    CaptureResultSnapshot& download(long long packets)
    {
        // The reply must be set before ResultGet(), because making the snapshot asks for the
        // status at once. It also answers the status request that follows the download.
        connected.fake.reply("Capture.GetStatus", StatusText(packets));
        CaptureResultSnapshot& result = capture->ResultGet();
        return result;
    }

    std::string framesRequest(long long offset, long long count) const
    {
        return "Capture.GetFrames L[" + captureId + ",I64[" + std::to_string(offset) + "],I64[" +
               std::to_string(count) + "]]";
    }
    std::string statusRequest() const { return "Capture.GetStatus L[" + captureId + "]"; }

    CaptureRawPacket* capture = nullptr;
    std::string captureId;
};

TEST_F(CaptureResultSnapshotTest, ANewSnapshotDownloadsEveryFrameInChunksBetweenTwoStatusRequests)
{
    // The counters must come from the status asked after the download: the server changes its
    // answer while the first chunk is on its way.
    connected.fake.reply("Capture.GetStatus", StatusText(2500));
    connected.fake.defer("Capture.GetFrames");
    const std::size_t logged = connected.fake.log().size();
    // ResultGet() blocks until the frames arrive, so it runs on a second thread while this one
    // changes the server's answers.
    auto made = std::async(std::launch::async, [this] { return &capture->ResultGet(); });
    // Two new log entries mean that the first status request and the first frames request are in.
    // Changing the status any earlier could let the first request see 2600 and alter the chunks.
    connected.fake.waitLog(logged + 2);
    connected.fake.reply("Capture.GetStatus", StatusText(2600, 2));
    // Ends the deferral before the held chunk is let go, so that the later chunks are not held as
    // well.
    connected.fake.reset("Capture.GetFrames");
    connected.fake.release("Capture.GetFrames");
    ASSERT_EQ(std::future_status::ready, made.wait_for(std::chrono::seconds(30)));
    CaptureResultSnapshot& result = *made.get();

    // The first status reported 2500 frames, fetched in chunks of at most 1000: 1000, 1000 and
    // 500. The 2600 of the second status reaches the counters but fetches no further frames.
    EXPECT_EQ((std::vector<std::string>{statusRequest(), framesRequest(0, 1000), framesRequest(1000, 1000),
                                        framesRequest(2000, 500), statusRequest()}),
              newRequests());
    const std::vector<CapturedFrame*> frames = result.FramesGet();
    ASSERT_EQ(2500u, frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i)
        ASSERT_EQ(static_cast<long long>(i), FrameNumber(*frames[i])) << i;
    EXPECT_EQ(1700000000000000500LL + 2499LL * 1000000, frames.back()->TimestampGet());
    // The refresh time comes from a frames reply. The fake server adds the end of the requested
    // range to a fixed time, here 2000 + 500 for the last chunk.
    EXPECT_EQ(1700000001000000000LL + 2500, result.RefreshTimestampGet());
    EXPECT_EQ(2600, result.PacketCountGet());
    EXPECT_EQ(2600 * 60, result.ByteCountGet());
    EXPECT_EQ(1, result.ErrorCountGet());
    EXPECT_EQ(5000000000LL, result.CaptureDurationGet());
    EXPECT_EQ("inactive", result.StateNameGet());
    EXPECT_EQ(frames.back(), result.FramesGetByIndex(2499));
    EXPECT_THROW(result.FramesGetByIndex(2500), API::PrivateExceptions::OutOfRange);

    // Neither the capture's nor the port's refresh reaches the snapshot.
    capture->Refresh();
    port->Refresh();
    // With position 0, rfind() tests the start of the text only, so a result of 0 means that the
    // command begins with the prefix.
    for (const std::string& command : connected.newCommands())
        EXPECT_NE(0u, command.rfind("Capture.", 0)) << command;
}

TEST_F(CaptureResultSnapshotTest, ALaterRefreshAsksOnlyForTheFramesNotHeld)
{
    CaptureResultSnapshot& result = download(2500);
    newRequests();
    struct Case {
        const char* what;
        std::string status;
        std::string framesReply; ///< canned "Capture.GetFrames" reply; empty: the made-up frames
        std::vector<long long> asked; ///< offset and count of the one frames request, if any
        std::size_t held;
        bool warned;
    };
    // The cases run in order on one snapshot, so the 2600 frames held after the first are the
    // starting point of the others. In the last case 4000 - 2600 = 1400 frames are outstanding,
    // but one request asks for at most 1000, and its empty reply ends the download with a warning
    // instead of another request.
    const std::vector<Case> cases = {
        {"more frames later", StatusText(2600), "", {2500, 100}, 2600, false},
        {"PacketCount absent", StatusText(-1), "", {}, 2600, false},
        {"PacketCount not above the frames held", StatusText(2600), "", {}, 2600, false},
        {"PacketCount below the frames held", StatusText(10), "", {}, 2600, false},
        {"an empty reply while frames remain", StatusText(4000), "L[I64[1700000009000000000],L[]]", {2600, 1000},
         2600, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pvtest::CapturedLog log(Korvanta::Logging::WARNING);
        connected.fake.reply("Capture.GetStatus", c.status);
        if (!c.framesReply.empty())
            connected.fake.reply("Capture.GetFrames", c.framesReply);
        const long long timestamp = result.RefreshTimestampGet();
        result.Refresh();
        // Brings back the made-up frames, so that a canned reply does not reach into the next
        // case.
        connected.fake.reset("Capture.GetFrames");
        std::vector<std::string> expected = {statusRequest()};
        if (!c.asked.empty())
            expected.push_back(framesRequest(c.asked[0], c.asked[1]));
        expected.push_back(statusRequest());
        EXPECT_EQ(expected, newRequests());
        EXPECT_EQ(c.held, result.FramesGet().size());
        EXPECT_EQ(c.warned ? 1u : 0u, log.lines().size());
        if (c.warned) {
            // The empty reply carries a later time, yet the snapshot keeps its old one.
            EXPECT_EQ(timestamp, result.RefreshTimestampGet());
        }
    }
    // The next refresh asks again.
    connected.fake.reply("Capture.GetStatus", StatusText(2601));
    // With 2601 reported and 2600 held, one frame is fetched, so the empty reply had no lasting
    // effect.
    result.Refresh();
    EXPECT_EQ(2601u, result.FramesGet().size());
}

TEST_F(CaptureResultSnapshotTest, ARefreshDuringTheWaitForFramesIsRefusedAndEveryFrameIsHeldOnce)
{
    // A handler refreshes the snapshot while a chunk is on its way: on its own refresh (the
    // first chunk of 2500 frames) and in a batch (one chunk from the 3 frames held).
    const struct {
        const char* command;
        long long initial;
        std::size_t held;
    } cases[] = {{"Capture.GetFrames", 10, 2500}, {"Capture.GetFrames/Batch", 3, 1003}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // A capture of its own gives each case a new snapshot that starts with the initial count
        // of frames.
        CaptureRawPacket* own = port->RxCaptureBasicAdd();
        connected.fake.reply("Capture.GetStatus", StatusText(c.initial));
        CaptureResultSnapshot& result = own->ResultGet();
        connected.fake.reply("Capture.GetStatus", StatusText(2500));
        // The first lambda starts the refresh that waits, the second is tried while the named
        // command is on its way. If the second were let through, both would ask from the same
        // offset and the same frames could be added twice.
        EXPECT_TRUE(pvtest::RefusedInWait(
            connected.fake, c.command,
            [&] {
                if (std::string(c.command) == "Capture.GetFrames")
                    result.Refresh();
                else
                    API::Packetvane::InstanceGet()->ResultsRefresh({&result});
            },
            [&result] { result.Refresh(); }));
        const std::vector<CapturedFrame*> frames = result.FramesGet();
        // A refresh on its own goes on to the reported 2500 frames. A batch asks once for 1000
        // frames per snapshot, so 3 held frames become 1003.
        ASSERT_EQ(c.held, frames.size());
        for (std::size_t i = 0; i < frames.size(); ++i)
            ASSERT_EQ(static_cast<long long>(i), FrameNumber(*frames[i])) << i;
    }
}

TEST_F(CaptureResultSnapshotTest, StateNamesAndAStatusWithListsOfTwoLengths)
{
    CaptureResultSnapshot& result = download(0);
    // The values 4 and -1 lie just outside the named range 0 to 3 and both read as invalid.
    const std::vector<std::pair<long long, std::string>> states = {
        {0, "unknown"}, {1, "unavailable"}, {2, "inactive"}, {3, "active"}, {4, "invalid"}, {-1, "invalid"}};
    for (const auto& state : states) {
        connected.fake.reply("Capture.GetStatus", StatusText(0, state.first));
        result.Refresh();
        EXPECT_EQ(state.second, result.StateNameGet()) << state.first;
    }
    // Five ids cannot be paired with two values, so the refresh throws and stores nothing: the
    // count stays 0 instead of 9, and the state is still the one set by -1 in the loop.
    connected.fake.reply("Capture.GetStatus", "L[I32[100,110,120,130,140],I64[9,9]]");
    EXPECT_ANY_THROW(result.Refresh());
    EXPECT_EQ(0, result.PacketCountGet());
    EXPECT_EQ("invalid", result.StateNameGet());
    EXPECT_TRUE(result.FramesGet().empty());
}

TEST_F(CaptureResultSnapshotTest, ClearDropsFramesAndCountersButKeepsTimestampAndSavePath)
{
    CaptureResultSnapshot& result = download(3);
    const std::string path = ::testing::TempDir() + "capture_clear.pcap";
    // Saving first gives the snapshot a file name that Clear() must leave alone.
    result.PcapSave(path);
    const long long timestamp = result.RefreshTimestampGet();
    newRequests();
    result.Clear();
    EXPECT_EQ((std::vector<std::string>{"Capture.Clear L[" + captureId + "]"}), newRequests());
    EXPECT_TRUE(result.FramesGet().empty());
    // A braced list needs pointers of one type, so StateNameGet(), which returns text, is checked
    // separately below.
    for (auto read : {&CaptureResultSnapshot::PacketCountGet, &CaptureResultSnapshot::ByteCountGet,
                      &CaptureResultSnapshot::ErrorCountGet, &CaptureResultSnapshot::CaptureDurationGet}) {
        EXPECT_THROW((result.*read)(), API::PrivateExceptions::CounterUnavailable);
    }
    try {
        result.StateNameGet();
        ADD_FAILURE() << "no error";
    } catch (const API::PrivateExceptions::CounterUnavailable& error) {
        EXPECT_STREQ("The counter State is unavailable", error.what());
    }
    EXPECT_EQ(timestamp, result.RefreshTimestampGet());
    EXPECT_EQ(path, result.PcapLastFileNameGet());
    std::remove(path.c_str());
}

TEST_F(CaptureResultSnapshotTest, ABatchOfOneServerFillsSnapshotIInOrderWithoutStatus)
{
    connected.fake.reply("Capture.GetStatus", StatusText(3));
    CaptureResultSnapshot& first = capture->ResultGet();
    // The second snapshot must start empty; with the count of 3 still set it would download three
    // frames as well.
    connected.fake.reply("Capture.GetStatus", StatusText(0));
    CaptureRawPacket* other = port->RxCaptureBasicAdd();
    CaptureResultSnapshot& second = other->ResultGet();
    const std::string otherId = "I64[" + other->getRemoteId().toString() + "]";
    newRequests();

    API::Packetvane::InstanceGet()->ResultsRefresh({&first, &second});
    // One request carries three parallel lists: capture ids, first frames wanted and counts. Both
    // counts are 1000 whatever the packet counts were, as a batch asks for no status.
    EXPECT_EQ((std::vector<std::string>{"Capture.GetFrames/Batch L[I64[" + capture->getRemoteId().toString() + "," +
                                        other->getRemoteId().toString() + "],I64[3,0],I64[1000,1000]]"}),
              newRequests());
    ASSERT_EQ(1003u, first.FramesGet().size());
    ASSERT_EQ(1000u, second.FramesGet().size());
    // Frame 3 is the first one that the batch added here. If the two replies were swapped, it
    // would be numbered 0 and the second snapshot would begin with 3.
    EXPECT_EQ(3, FrameNumber(*first.FramesGetByIndex(3)));
    EXPECT_EQ(0, FrameNumber(*second.FramesGetByIndex(0)));
    EXPECT_EQ(3, first.PacketCountGet()); // no status in a batch
    EXPECT_EQ(1700000001000000000LL + 1003, first.RefreshTimestampGet());
}

/// The same server without the batch form of the frames request.
class CaptureResultSnapshotWithoutBatchTest : public CaptureResultSnapshotTest {
protected:
    CaptureResultSnapshotWithoutBatchTest() : CaptureResultSnapshotTest({"Capture.GetFrames/Batch"}) {}
};

TEST_F(CaptureResultSnapshotWithoutBatchTest, EachSnapshotIsRefreshedOnItsOwn)
{
    // The canned count of 2 serves the second capture too, so both snapshots start with two
    // frames.
    CaptureResultSnapshot& first = download(2);
    CaptureRawPacket* other = port->RxCaptureBasicAdd();
    CaptureResultSnapshot& second = other->ResultGet();
    connected.fake.reply("Capture.GetStatus", StatusText(4));
    connected.newRequests();
    API::Packetvane::InstanceGet()->ResultsRefresh({&first, &second});
    // Without the batch command the snapshots are refreshed one after the other, each with its own
    // status, frames, status sequence that fetches the missing 4 - 2 = 2 frames.
    EXPECT_EQ((std::vector<std::string>{"Capture.GetStatus", "Capture.GetFrames", "Capture.GetStatus",
                                        "Capture.GetStatus", "Capture.GetFrames", "Capture.GetStatus"}),
              connected.newCommands());
    EXPECT_EQ(4u, first.FramesGet().size());
    EXPECT_EQ(4u, second.FramesGet().size());
    EXPECT_EQ(4, second.PacketCountGet());
}

TEST_F(CaptureResultSnapshotTest, AFailedDownloadLeavesNoSnapshotAndTheNextCallStartsOver)
{
    connected.fake.reply("Capture.GetStatus", StatusText(1500));
    connected.fake.fail("Capture.GetFrames", {"DomainError"}, "gone");
    EXPECT_THROW(capture->ResultGet(), API::DomainError);
    // The failure ends the download at its first chunk, with neither a second chunk nor a closing
    // status request.
    EXPECT_EQ((std::vector<std::string>{"Capture.GetStatus", "Capture.GetFrames"}), connected.newCommands());
    connected.fake.reset("Capture.GetFrames");
    // The failed attempt kept nothing, so the same call now makes the snapshot and fetches 1000 +
    // 500 frames.
    EXPECT_EQ(1500u, capture->ResultGet().FramesGet().size());
}

} // namespace
