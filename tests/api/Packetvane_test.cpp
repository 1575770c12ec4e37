#include "Packetvane.h"

#include <chrono>
#include <cstdlib>
#include <future>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "CapturedLog.h"
#include "Client.h"
#include "Exception.h"
#include "FakeServer.h"
#include "Logger.h"
#include "LoopbackSockets.h"
#include "PacketvaneServer.h"
#include "RPCException.h"
#include "TrafficServerSetup.h"
#include "UnknownCommand.h"

namespace {

using API::Packetvane;
using API::PacketvaneServer;
using pvtest::FakeServer;
using pvtest::LoopbackSocket;

std::string UnreachableMessage(const std::string& hostAndPort)
{
    return "Failed to connect with the Packetvane server: " + hostAndPort;
}

// Runs `body` in a child process (the root's destruction is final for a process) and expects it
// to exit with 0.
#define EXPECT_IN_CHILD(body)                                                                  \
    EXPECT_EXIT(                                                                               \
        {                                                                                      \
            body;                                                                              \
            std::exit(0);                                                                      \
        },                                                                                     \
        ::testing::ExitedWithCode(0), "")

bool InstanceGetThrowsDestroyed()
{
    try {
        Packetvane::InstanceGet();
    } catch (const std::runtime_error& error) {
        return std::string(error.what()) == "PV Instance already destroyed.";
    }
    return false;
}

TEST(PacketvaneTest, InstanceIsOneObjectUntilDestroyedForGood)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Packetvane* root = Packetvane::InstanceGet();
    EXPECT_EQ(root, Packetvane::InstanceGet());
    EXPECT_EQ("2.24.0", root->APIVersionGet());
    EXPECT_EQ(nullptr, root->ParentGet());

    EXPECT_IN_CHILD({
        Packetvane::InstanceGet();
        Packetvane::DestroyInstance();
        if (!InstanceGetThrowsDestroyed())
            std::exit(1);
        Packetvane::DestroyInstance(); // a second call does nothing
        if (!InstanceGetThrowsDestroyed())
            std::exit(2);
    });
}

TEST(PacketvaneTest, DestroyInstanceAsFirstCallStillEndsTheRoot)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_IN_CHILD({
        Packetvane::DestroyInstance();
        if (!InstanceGetThrowsDestroyed())
            std::exit(1);
    });
}

TEST(PacketvaneTest, DestroyingTheRootOrEndingTheProcessFinalisesItsServers)
{
    // The child is forked as it is, so that it talks to this process's fake server.
    GTEST_FLAG_SET(death_test_style, "fast");
    for (bool destroy : {true, false}) {
        FakeServer fake;
        fake.reply("Server.GetInterfaces", pvtest::InterfacesText({{"nontrunk", {31}, "00:00:00:00:00:03"}}));
        EXPECT_IN_CHILD({
            Packetvane::InstanceGet()->ServerAdd(fake.address(), fake.port())->PortCreate("nontrunk-1");
            if (destroy)
                Packetvane::DestroyInstance();
        });
        // The port was finalised with its server, which destroys it on the server.
        fake.waitLog(4);
        EXPECT_EQ((std::vector<std::string>{"RPC.Server.GetCommands", "Server.GetInterfaces", "Port.Create",
                                            "Port.Destroy"}),
                  fake.loggedCommands())
            << (destroy ? "DestroyInstance" : "process exit");
    }
}

TEST(PacketvaneTest, ServersAreListedInOrderAndRemovedOneByOne)
{
    Packetvane* root = Packetvane::InstanceGet();
    FakeServer first, second;
    for (FakeServer* fake : {&first, &second})
        fake->reply("Server.GetInterfaces", "L[]");
    PacketvaneServer* a = root->ServerAdd(first.address(), first.port());
    PacketvaneServer* b = root->ServerAdd(second.address(), second.port());
    EXPECT_EQ((std::vector<PacketvaneServer*>{a, b}), root->ServerGet());
    EXPECT_EQ(2u, root->ServerCount());

    root->ServerRemove(*a);
    EXPECT_EQ((std::vector<PacketvaneServer*>{b}), root->ServerGet());

    // A server of another root is not held by this one: nothing happens.
    Packetvane other;
    PacketvaneServer* foreign = other.ServerAdd(first.address(), first.port());
    root->ServerRemove(*foreign);
    EXPECT_EQ(1u, root->ServerCount());
    EXPECT_EQ(1u, other.ServerCount());

    root->ServerRemoveAll();
    EXPECT_EQ(0u, root->ServerCount());
}

class ServerAddFailureTest : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(0u, Packetvane::InstanceGet()->ServerCount()); }

    template <class E>
    E addExpecting(const std::string& host, int port, int64_t timeout = 10000000000LL)
    {
        try {
            Packetvane::InstanceGet()->ServerAdd(host, port, timeout);
        } catch (const E& error) {
            return error;
        } catch (const std::exception& other) {
            ADD_FAILURE() << "unexpected " << typeid(other).name() << ": " << other.what();
            throw;
        }
        ADD_FAILURE() << "ServerAdd succeeded";
        throw std::logic_error("no error");
    }
};

TEST_F(ServerAddFailureTest, RefusedPortIsUnreachableWithoutProbe)
{
    LoopbackSocket refusing("127.0.0.1", 0, false);
    auto error = addExpecting<API::PacketvaneServerUnreachable>("127.0.0.1", refusing.port());
    EXPECT_EQ(UnreachableMessage("127.0.0.1:" + std::to_string(refusing.port())), error.what());
    EXPECT_EQ("PacketvaneServerUnreachable", error.GetCode());

    // On a host whose port 9001 listens, a refused connection still probes nothing.
    const std::string host = pvtest::ProcessLoopbackAddress(4);
    LoopbackSocket oldServer(host, 9001, true);
    LoopbackSocket refusingThere(host, 0, false);
    error = addExpecting<API::PacketvaneServerUnreachable>(host, refusingThere.port());
    EXPECT_EQ(UnreachableMessage(host + ":" + std::to_string(refusingThere.port())), error.what());
    EXPECT_EQ(0, oldServer.acceptWaiting());
}

TEST_F(ServerAddFailureTest, ServerThatNeverListsItsCommandsTimesOut)
{
    FakeServer fake;
    fake.withhold("RPC.Server.GetCommands");
    // One and a half seconds become one whole second for the client.
    auto error = addExpecting<API::PacketvaneServerUnreachable>(fake.address(), fake.port(), 1500000000LL);
    EXPECT_EQ(UnreachableMessage(fake.address() + ":" + std::to_string(fake.port())), error.what());
}

TEST_F(ServerAddFailureTest, UnresolvableHostIsUnreachable)
{
    auto error = addExpecting<API::PacketvaneServerUnreachable>("no-such-host.invalid", 9002);
    EXPECT_EQ(UnreachableMessage("no-such-host.invalid:9002"), error.what());
}

TEST_F(ServerAddFailureTest, PortOutsideTheTcpRangeIsRefusedBeforeConnecting)
{
    for (int port : {-1, 65536, 9002 + 65536}) {
        auto error = addExpecting<API::PrivateExceptions::InvalidPortNumber>("127.0.0.1", port);
        EXPECT_EQ(std::to_string(port), error.getInfo());
    }
}

// A server whose connection breaks after it listed its commands: the interface query is issued on
// a broken connection, which the client reports as a connection error. The log line of the new
// server object comes between the two; it is used to break the connection there and to wait
// until the client has seen it.
class BrokenWhileInitialising {
public:
    explicit BrokenWhileInitialising(FakeServer& fake) : fake_(fake)
    {
        auto& logger = Korvanta::Logging::Logger::Instance();
        logger.setTreshold(Korvanta::Logging::TRACE);
        logger.setFlushFunction([this](const Korvanta::Logging::Logger::Line& line) { onLine(line.second); });
    }
    ~BrokenWhileInitialising()
    {
        auto& logger = Korvanta::Logging::Logger::Instance();
        logger.setFlushFunction(Korvanta::Logging::Logger::FlushFunction());
        logger.setTreshold(Korvanta::Logging::WARNING);
    }

private:
    void onLine(const std::string& text)
    {
        static const std::string created = "Created PacketvaneServer ";
        if (text.compare(0, created.size(), created) != 0)
            return;
        std::istringstream address(text.substr(created.size()));
        void* object = nullptr;
        address >> object;
        fake_.ok("DISCONNECT");
        // A request through the broken connection completes (with an error) once the client has
        // seen the connection close; every later request then fails at once.
        auto* server = static_cast<PacketvaneServer*>(object);
        std::future<std::string> probe =
            server->getClient().sendImpl("Echo", Korvanta::RPC::Pack(std::make_tuple(std::string("probe"))));
        probe.wait_for(std::chrono::seconds(10));
    }

    FakeServer& fake_;
};

TEST_F(ServerAddFailureTest, ConnectionBrokenWhileInitialisingProbesTheOldServerPort)
{
    // A listener on port 9001 of the host marks a server of the older protocol.
    FakeServer::Options options;
    options.address = pvtest::ProcessLoopbackAddress(2);
    FakeServer old(options);
    LoopbackSocket oldServer(options.address, 9001, true);
    {
        BrokenWhileInitialising breaking(old);
        auto error = addExpecting<API::PacketvaneServerIncompatible>(options.address, old.port());
        EXPECT_EQ(options.address, error.getInfo());
        EXPECT_EQ("Packetvane server 1.x is not compatible with 2.x client. Please update your server to 2.x.. Info: " +
                      options.address,
                  std::string(error.what()));
    }
    EXPECT_EQ(1, oldServer.acceptWaiting());

    // Without a listener there the host is unreachable, with the client's host:port.
    options.address = pvtest::ProcessLoopbackAddress(3);
    FakeServer none(options);
    BrokenWhileInitialising breaking(none);
    auto error = addExpecting<API::PacketvaneServerUnreachable>(options.address, none.port());
    EXPECT_EQ(UnreachableMessage(options.address + ":" + std::to_string(none.port())), error.what());
}

TEST_F(ServerAddFailureTest, OtherErrorsOfInitialisationPassUntranslated)
{
    FakeServer fake;
    fake.fail("Server.GetInterfaces", {"DomainError", "ConfigError"}, "bad interfaces");
    auto remote = addExpecting<Korvanta::RPC::Exception>(fake.address(), fake.port());
    EXPECT_EQ((std::vector<std::string>{"DomainError", "ConfigError"}), remote.typeChain());
    EXPECT_EQ("bad interfaces", remote.message());

    fake.unadvertise({"Server.GetInterfaces"});
    auto unknown = addExpecting<Korvanta::RPC::UnknownCommand>(fake.address(), fake.port());
    EXPECT_EQ("Server.GetInterfaces", unknown.message());
}

TEST(PacketvaneTimeoutTest, NanosecondsBecomeWholeSecondsWithoutWrapping)
{
    const struct {
        int64_t nanoseconds;
        int seconds;
    } cases[] = {
        {0, 0},
        {999999999, 0},
        {1000000000, 1},
        {1500000000, 1},
        {-1500000000, 0},
        {10000000000LL, 10},
        {2147483647LL * 1000000000LL, 2147483647},
        {2147483648LL * 1000000000LL, 2147483647},
        {INT64_MAX, 2147483647},
        {INT64_MIN, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.seconds, API::Detail::ConnectTimeoutSeconds(c.nanoseconds)) << c.nanoseconds;
}

} // namespace
