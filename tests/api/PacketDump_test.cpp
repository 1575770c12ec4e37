/*
 * Tests packet dumps from creation to removal against a fake server and real files in a temporary
 * directory. Start() opens the local file, tells the server to start and then launches a thread
 * that fetches parts and appends them to the file; Stop() ends this and raises a write error met
 * on the way. Some requests are sent without waiting for a reply, and the download runs beside the
 * test, so many checks first poll the fake server's log. The failure tests check that the server
 * is never left with a dump that the client has given up.
 */
#include "PacketDump.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "DownloadHelper.h"
#include "ErrorMessages.h"
#include "Exception.h"
#include "PacketvaneInterface.h"
#include "PacketvaneServer.h"
#include "PhysicalInterface.h"
#include "TempDirectory.h"
#include "TrafficServerSetup.h"

namespace {

using API::PacketDump;
using pvtest::ConnectedServer;
using namespace std::chrono_literals;

/// A connected server and a dump on its slot trunk-1-2 (identifier 12).
class PacketDumpTest : public ::testing::Test {
protected:
    PacketDumpTest() : connected(pvtest::TwoTrunksAndNonTrunk())
    {
        dump = connected.server->PacketDumpCreate("trunk-1-2");
        id = dump->getRemoteId().toString();
        // Discards the requests of connecting and creating, so that each test sees only its own.
        connected.newRequests();
    }

    std::string attribute(const std::string& name) { return dump->GetAttributeGetters().at(name)(); }

    /// Waits for the requests sent without waiting, then gives every new one as "command
    /// arguments", download requests left out.
    std::vector<std::string> newShapes(const std::string& last)
    {
        // Gives up after 200 rounds of 10 ms, about two seconds, so a missing request shows up as
        // a failed comparison and not as a hang.
        for (int i = 0; i < 200; ++i) {
            const std::vector<pvtest::FakeServer::LogEntry> entries = connected.fake.log();
            // Only the newest log entry is looked at, so the caller must name the request it
            // expects to come last.
            if (!entries.empty() && entries.back().command == last)
                break;
            std::this_thread::sleep_for(10ms);
        }
        std::vector<std::string> shapes;
        // The number of download requests depends on timing, so they are left out to keep the
        // comparison exact.
        for (const std::string& shape : connected.newShapes())
            if (shape.rfind("PacketDump.DownloadPart", 0) != 0)
                shapes.push_back(shape);
        return shapes;
    }

    ConnectedServer connected;
    // Created through the server object, so the fixture holds a plain pointer and never deletes
    // it.
    PacketDump* dump = nullptr;
    std::string id;
    pvtest::TempDirectory directory;
};

TEST(PacketDumpCreation, AServerWithoutTheCommandRefusesItAndNothingIsSent)
{
    // The second argument lists the commands this fake server does not offer.
    ConnectedServer connected(pvtest::TwoTrunksAndNonTrunk(), {"PacketDump.Create"});
    try {
        connected.server->PacketDumpCreate("nontrunk-1");
        ADD_FAILURE() << "created";
    } catch (const API::UnsupportedFeature& error) {
        EXPECT_EQ("PacketDump", error.getInfo());
        EXPECT_EQ(API::GetErrorMessage("UnsupportedFeature", "PacketDump"), error.what());
    }
    EXPECT_TRUE(connected.newRequests().empty());
}

TEST(PacketDumpCreation, ReadsTheFilterAndSnapshotLengthOnce)
{
    ConnectedServer connected(pvtest::TwoTrunksAndNonTrunk());
    connected.fake.reply("PacketDump.GetFilter", "S[\"udp port 53\"]");
    connected.fake.reply("PacketDump.GetSnapshotLength", "I32[128]");
    API::PacketvaneInterface* slot = connected.server->InterfaceGetByName("nontrunk-1");
    PacketDump* dump = connected.server->PacketDumpCreate(*slot);
    const std::string id = dump->getRemoteId().toString();
    // Creation names the slot, whose identifier is 31; the two reads name the new dump. They fill
    // the cache that the getters below answer from.
    EXPECT_EQ((std::vector<std::string>{"PacketDump.Create L[I64[31]]", "PacketDump.GetFilter L[I64[" + id + "]]",
                                        "PacketDump.GetSnapshotLength L[I64[" + id + "]]"}),
              connected.newShapes());
    EXPECT_EQ("udp port 53", dump->FilterGet());
    EXPECT_EQ(128, dump->SnapshotLengthGet());
    EXPECT_EQ("", dump->FileNameGet());
    EXPECT_EQ(0, dump->FileSizeGet());
    EXPECT_EQ("Inactive", dump->GetAttributeGetters().at("Status")());
    EXPECT_EQ("", dump->GetAttributeGetters().at("File")());
    EXPECT_EQ(slot, dump->GetPacketvaneInterface());
    EXPECT_EQ(connected.server, dump->ServerGet());
    EXPECT_TRUE(connected.newRequests().empty()) << "the getters answer from the cache";
}

TEST(PacketDumpCreation, AFailedReadDestroysTheNewDumpOnTheServer)
{
    // Each of the two reads fails in turn, because by then the dump already exists on the server
    // and has to be destroyed again.
    for (const char* failing : {"PacketDump.GetFilter", "PacketDump.GetSnapshotLength"}) {
        ConnectedServer connected(pvtest::TwoTrunksAndNonTrunk());
        connected.fake.fail(failing, {"TechnicalError"}, "busy");
        API::PacketvaneInterface* slot = connected.server->InterfaceGetByName("nontrunk-1");
        EXPECT_THROW(slot->PacketDumpCreate(), API::TechnicalError) << failing;
        std::vector<std::string> commands;
        // The destroy request is not waited for by the client, so the log is read again every 10
        // ms, for about two seconds at most, until it is the last dump command.
        for (int i = 0; i < 200 && (commands.empty() || commands.back() != "PacketDump.Destroy"); ++i) {
            std::this_thread::sleep_for(10ms);
            commands.clear();
            for (const pvtest::FakeServer::LogEntry& entry : connected.fake.log())
                if (entry.command.rfind("PacketDump.", 0) == 0)
                    commands.push_back(entry.command);
        }
        EXPECT_EQ("PacketDump.Destroy", commands.back()) << failing;
        EXPECT_EQ(std::string("PacketDump.Create"), commands.front()) << failing;
    }
}

TEST_F(PacketDumpTest, SettersKeepTheValueOnlyOnceTheServerTookIt)
{
    dump->FilterSet("tcp");
    dump->SnapshotLengthSet(96);
    EXPECT_EQ("tcp", dump->FilterGet());
    EXPECT_EQ(96, dump->SnapshotLengthGet());
    connected.fake.fail("PacketDump.SetFilter", {"DomainError", "ConfigError"}, "syntax error");
    EXPECT_THROW(dump->FilterSet("((("), API::ConfigError);
    EXPECT_EQ("tcp", dump->FilterGet());
    // The refused filter is listed too: its syntax is judged by the server, and the client only
    // holds back its cached value until the reply is good.
    EXPECT_EQ((std::vector<std::string>{"PacketDump.SetFilter L[I64[" + id + "],S[\"tcp\"]]",
                                        "PacketDump.SetSnapshotLength L[I64[" + id + "],I32[96]]",
                                        "PacketDump.SetFilter L[I64[" + id + "],S[\"(((\"]]"}),
              connected.newShapes());
}

TEST_F(PacketDumpTest, StartRefusesAFileItCannotOpenAndIgnoresASecondStart)
{
    // The parent directories do not exist, so the file cannot be created.
    const std::string missing = directory.file("no/such/dir/dump.pcap");
    try {
        dump->Start(missing);
        ADD_FAILURE() << "started";
    } catch (const API::ConfigError& error) {
        EXPECT_EQ("Could not open " + missing, error.getInfo());
        EXPECT_EQ(API::GetErrorMessage("InvalidArgumentException", "Could not open " + missing), error.what());
    }
    EXPECT_EQ("Inactive", attribute("Status"));
    // The file is opened before the server is told to start, so this failure leaves nothing to
    // undo there.
    EXPECT_TRUE(connected.newRequests().empty());

    const std::string first = directory.file("first.pcap");
    const std::string second = directory.file("second.pcap");
    dump->Start(first);
    dump->Start(second);
    EXPECT_EQ(first, dump->FileNameGet());
    EXPECT_EQ("Active", attribute("Status"));
    // The second Start() returns before touching its file; had it opened it, an empty file would
    // be left behind.
    EXPECT_FALSE(std::filesystem::exists(second));
    dump->Stop();
    dump->Stop();
    EXPECT_EQ("Inactive", attribute("Status"));
    // Two calls each of Start() and Stop() give one request each, since repeated calls in the same
    // state send nothing.
    EXPECT_EQ((std::vector<std::string>{"PacketDump.Start L[I64[" + id + "]]", "PacketDump.Stop L[I64[" + id + "]]"}),
              newShapes("PacketDump.Stop"));
}

TEST_F(PacketDumpTest, TheCountSurvivesTheStopUntilTheNextStart)
{
    // One part of ten bytes is queued, which is the count the test waits for below.
    connected.fake.queue("PacketDump.DownloadPart", "S[\"0123456789\"]");
    const std::string file = directory.file("dump.pcap");
    dump->Start(file);
    // The download thread writes on its own time, so the test polls for up to five seconds.
    // Stopping at once could end the download before the part arrived.
    for (int i = 0; i < 500 && dump->FileSizeGet() < 10; ++i)
        std::this_thread::sleep_for(10ms);
    dump->Stop();
    EXPECT_EQ(10, dump->FileSizeGet());
    EXPECT_EQ("0123456789", pvtest::TempDirectory::Read(file));
    EXPECT_EQ(10, dump->FileSizeGet());
    dump->Start(file);
    EXPECT_EQ(0, dump->FileSizeGet()) << "a new download counts from 0";
    dump->Stop();
    EXPECT_EQ("", pvtest::TempDirectory::Read(file)) << "the file was emptied by the new start";
}

TEST_F(PacketDumpTest, AFailedWriteStopsTheDownloadAndIsRaisedByStop)
{
    connected.fake.queue("PacketDump.DownloadPart", "S[\"0123456789\"]");
    const std::size_t before = connected.fake.log().size();
    // On Linux this device opens normally and fails each write with ENOSPC, so the error arises in
    // the download and not in Start().
    dump->Start("/dev/full");
    connected.fake.waitLog(before + 2);  // the start and the failed part
    // The log proves only that the part was requested. The pause gives the download thread time to
    // receive the ten bytes and fail to write them before Stop() is called.
    std::this_thread::sleep_for(50ms);
    try {
        dump->Stop();
        ADD_FAILURE() << "no error";
    } catch (const API::PrivateExceptions::SystemError& error) {
        // The library's own error (a configuration error), as a pcap save to the device gives.
        const API::ConfigError& asConfig = error;
        // The expected text is built with strerror, so the test does not depend on how the system
        // words the error.
        EXPECT_EQ("System error: /dev/full: " + std::string(std::strerror(ENOSPC)), std::string(asConfig.what()));
    }
    EXPECT_EQ("Inactive", attribute("Status"));
    // Bytes count only once written: ten arrived, none reached the file.
    EXPECT_EQ(0, dump->FileSizeGet());
    // The stop request goes out even though Stop() throws, so the server does not keep capturing.
    EXPECT_EQ((std::vector<std::string>{"PacketDump.Start L[I64[" + id + "]]", "PacketDump.Stop L[I64[" + id + "]]"}),
              newShapes("PacketDump.Stop"));
}

TEST_F(PacketDumpTest, AThreadThatCannotStartStopsTheDumpOnTheServer)
{
    // Starter() gives access to a setting shared by all downloads, so the old value is kept and
    // put back below; otherwise later tests in the process could not start a download.
    API::DownloadHelper::ThreadStarter const previous = API::DownloadHelper::Starter();
    API::DownloadHelper::Starter() = [](std::thread&, std::function<void()>) {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again), "thread");
    };
    EXPECT_THROW(dump->Start(directory.file("dump.pcap")), std::system_error);
    API::DownloadHelper::Starter() = previous;
    EXPECT_EQ("Inactive", attribute("Status"));
    EXPECT_EQ("", dump->FileNameGet());
    // The server had already been started when the thread failed, so Start() has to send a stop
    // before it passes the exception on.
    EXPECT_EQ((std::vector<std::string>{"PacketDump.Start L[I64[" + id + "]]", "PacketDump.Stop L[I64[" + id + "]]"}),
              newShapes("PacketDump.Stop"));
}

TEST_F(PacketDumpTest, RemovingARunningDumpStopsItBeforeDestroyingIt)
{
    // Holds back the reply to the first part, so the download is still waiting for it when the
    // dump is removed.
    connected.fake.defer("PacketDump.DownloadPart");
    const std::size_t before = connected.fake.log().size();
    dump->Start(directory.file("dump.pcap"));
    // Two entries, the start and the part request, show that the download is under way.
    connected.fake.waitLog(before + 2);
    // The stop request makes the server answer the outstanding part.
    std::thread server([this] {
        // Waits up to 2.5 seconds for the stop request. This needs a thread of its own because the
        // removal is running on the test thread meanwhile.
        for (int i = 0; i < 500; ++i) {
            const std::vector<pvtest::FakeServer::LogEntry> entries = connected.fake.log();
            if (!entries.empty() && entries.back().command == "PacketDump.Stop")
                break;
            std::this_thread::sleep_for(5ms);
        }
        // The deferral is lifted before the held reply is released, so that a further part request
        // would not be held back again.
        connected.fake.reset("PacketDump.DownloadPart");
        connected.fake.release("PacketDump.DownloadPart");
    });
    connected.server->PacketDumpDestroy(*dump);
    // The thread uses the fixture's members, so it has to end before the test does.
    server.join();
    EXPECT_EQ((std::vector<std::string>{"PacketDump.Start L[I64[" + id + "]]", "PacketDump.Stop L[I64[" + id + "]]",
                                        "PacketDump.Destroy L[I64[" + id + "]]"}),
              newShapes("PacketDump.Destroy"));
}

} // namespace
