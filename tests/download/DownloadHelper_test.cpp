#include "DownloadHelper.h"

#include <chrono>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <tuple>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "BareClient.h"
#include "CapturedLog.h"
#include "Client.h"
#include "EchoRequest.h"
#include "Exception.h"
#include "FakeServer.h"
#include "RemoteId.h"
#include "TempDirectory.h"
#include "ValueText.h"

namespace {

using API::DownloadHelper;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

const std::string kDownloadPart = "PacketDump.DownloadPart";
const long long kDump = 7;

/// The arguments of the download request at that offset.
std::string PartRequest(long long offset)
{
    return "L[I64[" + std::to_string(kDump) + "],I64[" + std::to_string(offset) + "],I32[1048576]]";
}

/// Bytes of every value, a NUL and line ends among them.
std::string Bytes(std::size_t length, unsigned seed)
{
    std::string bytes(length, '\0');
    for (std::size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<char>((i * 7 + seed) & 0xFF);
    return bytes;
}

/// A fake traffic server, a client connected to it and a directory for the files.
class DownloadTest : public ::testing::Test {
protected:
    DownloadTest() : client(fake.address(), fake.port(), 10) { fake.clearLog(); }

    std::unique_ptr<DownloadHelper> helper(const std::string& file)
    {
        return std::make_unique<DownloadHelper>(client, Korvanta::RPC::RemoteId(kDump), file);
    }

    /// The arguments of every download request logged so far.
    std::vector<std::string> partRequests()
    {
        std::vector<std::string> requests;
        for (const pvtest::FakeServer::LogEntry& entry : fake.log())
            if (entry.command == kDownloadPart)
                requests.push_back(entry.arguments);
        return requests;
    }

    /// Stops the download and waits for it; the time that took.
    Clock::duration stopAndFinish(DownloadHelper& download, std::error_code* error = nullptr)
    {
        const Clock::time_point start = Clock::now();
        EXPECT_TRUE(download.requestStop());
        const std::error_code result = download.finish();
        if (error != nullptr)
            *error = result;
        else
            EXPECT_FALSE(result) << result.message();
        return Clock::now() - start;
    }

    pvtest::FakeServer fake;
    pvtest::BareClient client;
    pvtest::TempDirectory directory;
};

TEST_F(DownloadTest, OffsetsAreRunningSumsAndTheFileIsTheRepliesInOrder)
{
    const std::string large = Bytes(1048576, 1);
    const std::string small = Bytes(300, 5);
    fake.queue(kDownloadPart, "S[" + pvtest::QuoteText(large) + "]");
    fake.queue(kDownloadPart, "S[" + pvtest::QuoteText(small) + "]");
    // Every later request gets the fake's default: no bytes yet.
    const std::string file = directory.file("dump.pcap");
    {
        std::ofstream old(file);
        old << "left over from before";
    }

    auto download = helper(file);
    download->start();
    fake.waitLog(3);
    // The empty reply is followed by the pause: no request for a while, then the same offset again.
    EXPECT_THROW(fake.waitLog(4, 500ms), std::runtime_error);
    fake.waitLog(4, 5000ms);
    stopAndFinish(*download);

    const std::vector<std::string> requests = partRequests();
    ASSERT_GE(requests.size(), 4u);
    EXPECT_EQ(PartRequest(0), requests[0]);
    EXPECT_EQ(PartRequest(1048576), requests[1]);
    EXPECT_EQ(PartRequest(1048876), requests[2]);
    EXPECT_EQ(PartRequest(1048876), requests[3]);
    EXPECT_EQ(1048876, download->received());
    EXPECT_TRUE(pvtest::TempDirectory::Read(file) == large + small) << "the file is not the replies byte for byte";
}

TEST_F(DownloadTest, StopEndsAPauseAtOnceAndSendsNothingMore)
{
    auto download = helper(directory.file("dump.pcap"));
    download->start();
    fake.waitLog(1);
    std::this_thread::sleep_for(50ms);  // the empty reply came: the thread pauses
    EXPECT_LT(stopAndFinish(*download), DownloadHelper::kPause + 1s);
    EXPECT_EQ(1u, partRequests().size());
    EXPECT_FALSE(download->requestStop()) << "only the first stop counts";
}

TEST_F(DownloadTest, AnUnansweredRequestIsDroppedWithinTheLimitAfterTheStop)
{
    fake.defer(kDownloadPart);
    const std::string file = directory.file("dump.pcap");
    auto download = helper(file);
    download->start();
    fake.waitLog(1);
    const Clock::duration took = stopAndFinish(*download);
    EXPECT_GE(took, DownloadHelper::kStopReplyLimit - 100ms);
    EXPECT_LT(took, DownloadHelper::kStopReplyLimit + 2s);

    // The late reply finds nobody: nothing is written, nothing breaks.
    fake.reset(kDownloadPart);
    fake.queue(kDownloadPart, "S[\"late\"]");
    EXPECT_EQ(1u, fake.release(kDownloadPart));
    EXPECT_EQ("still", std::get<0>(client.send<Korvanta::Communication::Echo>(std::string("still"))));
    EXPECT_EQ(0, download->received());
    EXPECT_EQ("", pvtest::TempDirectory::Read(file));
}

TEST_F(DownloadTest, AFailedWriteEndsTheLoopAndIsReportedWithTheSystemsReason)
{
    fake.queue(kDownloadPart, "S[" + pvtest::QuoteText(Bytes(300, 9)) + "]");
    auto download = helper("/dev/full");
    download->start();
    fake.waitLog(1);
    std::error_code error;
    stopAndFinish(*download, &error);
    EXPECT_EQ(std::errc::no_space_on_device, error);
    EXPECT_EQ(0, download->received()) << "only bytes written count";
    EXPECT_EQ(1u, partRequests().size()) << "the loop ended at the failed write";
}

TEST_F(DownloadTest, AFileThatCannotBeOpenedIsRefused)
{
    const std::string file = directory.file("missing/dump.pcap");
    try {
        helper(file);
        ADD_FAILURE() << "opened";
    } catch (const API::PrivateExceptions::InvalidArgumentException& error) {
        EXPECT_EQ("Could not open " + file, error.getInfo());
        EXPECT_EQ("ConfigError", error.getPublicName());
    }
    EXPECT_TRUE(partRequests().empty());
}

TEST_F(DownloadTest, AThreadThatCannotStartIsReported)
{
    DownloadHelper::ThreadStarter const previous = DownloadHelper::Starter();
    DownloadHelper::Starter() = [](std::thread&, std::function<void()>) {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again), "thread");
    };
    auto download = helper(directory.file("dump.pcap"));
    EXPECT_THROW(download->start(), std::system_error);
    DownloadHelper::Starter() = previous;
    EXPECT_FALSE(download->finish());
    EXPECT_TRUE(partRequests().empty());
}

/// A request that fails ends the loop, logged once, while another thread sends fire-and-forget
/// requests on the same connection: the failure is translated by the mapper the connection has
/// installed, never by the default one.
class FailingDownloadTest : public DownloadTest, public ::testing::WithParamInterface<bool> {};

class Translated : public std::runtime_error {
public:
    Translated() : std::runtime_error("translated by the installed mapper") {}
};

TEST_P(FailingDownloadTest, EndsTheLoopLogsOnceAndStopsNormally)
{
    const bool lostConnection = GetParam();
    if (lostConnection)
        fake.closeOn(kDownloadPart);
    else
        fake.fail(kDownloadPart, {"DomainError", "ConfigError"}, "no such dump");
    client.setExceptionMapper([] { throw Translated(); });
    pvtest::CapturedLog log(Korvanta::Logging::ERROR);

    auto download = helper(directory.file("dump.pcap"));
    download->start();
    std::thread other([this] {
        for (int i = 0; i < 200; ++i)
            client.send_no_return<Korvanta::Communication::Echo>(std::string("x"));
    });
    other.join();
    ASSERT_TRUE(log.waitFor(Korvanta::Logging::ERROR, "PacketDump: the download into ", 1));
    std::this_thread::sleep_for(100ms);
    const std::vector<std::string> lines = log.matching(Korvanta::Logging::ERROR, "PacketDump: the download into ");
    ASSERT_EQ(1u, lines.size());
    // An error reply passes the installed mapper; a connection lost under a pending request does not.
    const std::string expected =
        lostConnection ? "ConnectionError" : "Translated: translated by the installed mapper";
    EXPECT_NE(std::string::npos, lines[0].find(expected)) << lines[0];
    EXPECT_LT(stopAndFinish(*download), 1s);
    EXPECT_EQ(1u, partRequests().size());
    client.setDefaultExceptionMapper();
}

INSTANTIATE_TEST_SUITE_P(ErrorReplyOrLostConnection, FailingDownloadTest, ::testing::Values(false, true));

} // namespace
