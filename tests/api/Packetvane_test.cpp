#include "Packetvane.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>
#include <stdexcept>
#include <string>
#include <tuple>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "ActionInWait.h"
#include "CapturedLog.h"
#include "Client.h"
#include "EchoRequest.h"
#include "Exception.h"
#include "FakeServer.h"
#include "Future.h"
#include "HubSetup.h"
#include "Logger.h"
#include "LoopbackSockets.h"
#include "OffTreeSender.h"
#include "PacketvaneInterface.h"
#include "PacketvanePort.h"
#include "PacketvaneServer.h"
#include "RPCException.h"
#include "ReentrantCall.h"
#include "RefreshTestResults.h"
#include "SchedulableObject.h"
#include "ScheduleGroup.h"
#include "ScheduleHelper.h"
#include "TrafficServerSetup.h"
#include "TreeNode.h"
#include "Trystwell.h"
#include "UnknownCommand.h"
#include "WaitInterruption.h"
#include "WirelessEndpoint.h"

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

TEST(PacketvaneTest, TheEndOfTheRootIsRefusedWhileATeardownWaitsAndTheTeardownCompletes)
{
    // The end of the root is the release of the top of the tree: a teardown waiting below it
    // refuses it, and then finishes over a tree that is still there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_IN_CHILD({
        int code = 0;
        {
            pvtest::ConnectedServer connected(pvtest::TwoTrunksAndNonTrunk());
            API::PacketvanePort* port = connected.server->PortCreate("trunk-1-1");
            port->RxCaptureBasicAdd()->ResultGet();
            const bool refused = pvtest::RefusedInWait(
                connected.fake, "Capture.Clear", [&] { connected.server->PortDestroy(*port); },
                [] { Packetvane::DestroyInstance(); });
            connected.server->TimestampGet(); // a round trip: what the teardown sent is logged
            const std::vector<std::string> logged = connected.fake.loggedCommands();
            if (!refused)
                code = 1;
            else if (std::find(logged.begin(), logged.end(), "Port.Destroy") == logged.end())
                code = 2;
            else if (!connected.server->PortGet().empty())
                code = 3;
            else if (InstanceGetThrowsDestroyed())
                code = 4;
        }
        std::exit(code);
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

TEST_F(ServerAddFailureTest, ServerThatDoesNotCompleteTheSequenceInTimeIsUnreachable)
{
    using Clock = std::chrono::steady_clock;
    const struct {
        const char* name;
        int64_t timeout;
        std::chrono::milliseconds commandsLate;  // the command list is answered that late (0: at once)
        // The add ends sooner than this: the default timeout (10 s) for the one that is given; for
        // the sequence, the timeout and the late step, which a timeout per step would take. Both
        // stand seconds above the end that is due, whatever the load.
        std::chrono::milliseconds before;
    } cases[] = {
        {"interfaces never listed", 1000000000LL, std::chrono::milliseconds(0), std::chrono::milliseconds(10000)},
        // Each step in time, the whole sequence not: the timeout bounds the whole. The command list
        // comes two seconds before the timeout and two seconds after the request.
        {"command list late, interfaces never listed", 4000000000LL, std::chrono::milliseconds(2000),
         std::chrono::milliseconds(6000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeServer fake;
        fake.withhold("Server.GetInterfaces");
        std::future<void> releasing;
        if (c.commandsLate.count() > 0) {
            fake.defer("RPC.Server.GetCommands");
            releasing = std::async(std::launch::async, [&fake, &c] {
                fake.waitLog(1);
                std::this_thread::sleep_for(c.commandsLate);
                fake.release("RPC.Server.GetCommands");
            });
        }
        const Clock::time_point start = Clock::now();
        auto error = addExpecting<API::PacketvaneServerUnreachable>(fake.address(), fake.port(), c.timeout);
        const auto took = Clock::now() - start;
        EXPECT_EQ(UnreachableMessage(fake.address() + ":" + std::to_string(fake.port())), error.what());
        EXPECT_LT(took, c.before);
        EXPECT_EQ((std::vector<std::string>{"RPC.Server.GetCommands", "Server.GetInterfaces"}), fake.loggedCommands());
        // Nothing of it is left: the connection is closed.
        for (int i = 0; i < 200 && fake.sessions() != 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(0u, fake.sessions());
        if (releasing.valid())
            releasing.get();
    }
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

TEST(TrystwellAddTest, PortOutsideTheTcpRangeIsRefusedBeforeConnecting)
{
    // Not its low 16 bits: the hub listening there sees no connection.
    FakeServer hub(pvtest::HubOptions());
    for (int port : {-1, 65536, hub.port() + 65536}) {
        try {
            Packetvane::InstanceGet()->TrystwellAdd(hub.address(), port);
            ADD_FAILURE() << "connected at " << port;
        } catch (const API::PrivateExceptions::InvalidPortNumber& error) {
            EXPECT_EQ(std::to_string(port), error.getInfo());
        }
    }
    EXPECT_TRUE(hub.loggedCommands().empty());
    for (API::Trystwell* added : Packetvane::InstanceGet()->TrystwellGet())
        Packetvane::InstanceGet()->TrystwellRemove(*added);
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
        Korvanta::RPC::Future<std::tuple<std::string>> probe =
            API::Detail::OffTreeSender(server->getClient(), Korvanta::RPC::RemoteId())
                .send_async<Korvanta::Communication::Echo>(std::string("probe"));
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

// Operations of the root on objects of several servers.

using pvtest::GaugeResult;
using pvtest::MeterResult;
using API::Schedule;

/// A schedule with an identifier chosen by the test.
class Step : public API::ScheduleHelper<Step> {
public:
    Step(API::SchedulableObject& owner, long long id) : ScheduleHelper(owner, Korvanta::RPC::RemoteId(id), "Step") {}
};

/// A schedulable object whose next schedule gets `nextId`.
class Planner : public API::SchedulableObject, public Korvanta::RPC::ClientObject<Planner> {
public:
    Planner(API::AbstractObject& parent, Korvanta::RPC::Client& client)
        : SchedulableObject(parent, "Planner"), ClientObject<Planner>(client, Korvanta::RPC::RemoteId(1))
    {
    }
    Schedule* createSchedule(const std::type_info& type) override
    {
        if (type != typeid(Step))
            throw std::runtime_error("Invalid schedule type");
        return addSchedule(new Step(*this, nextId));
    }
    API::Schedule* add(long long id)
    {
        nextId = id;
        return createSchedule(typeid(Step));
    }

    long long nextId = 0;
};

/// Objects owned by a test, deleted from the last made to the first (children before parents).
template <class T>
struct LastFirst : std::vector<std::unique_ptr<T>> {
    ~LastFirst()
    {
        while (!this->empty())
            this->pop_back();
    }
};

/// A fake traffic server with one slot, which also answers the test results' requests (in batches
/// when asked), connected to the process's root.
class BulkServer {
public:
    explicit BulkServer(bool withBatches = true)
    {
        fake.advertise({"Meter.GetResult", "Gauge.GetReading"});
        if (withBatches)
            fake.advertise({"Meter.GetResult/Batch", "Gauge.GetReading/Batch"});
        fake.reply("Server.GetInterfaces", pvtest::InterfacesText({{"nontrunk", {31}, "00:00:00:00:00:03"}}));
        server = Packetvane::InstanceGet()->ServerAdd(fake.address(), fake.port());
        slot = server->InterfaceGetByName("nontrunk-1");
        seen_ = fake.log().size();
    }
    ~BulkServer() { Packetvane::InstanceGet()->ServerRemove(*server); }

    BulkServer(const BulkServer&) = delete;
    BulkServer& operator=(const BulkServer&) = delete;

    /// The arguments of the requests since the last call, by command, each command's in the order
    /// sent. Every request sent before is in the log by then: an echo is awaited first.
    std::map<std::string, std::vector<std::string>> newRequests()
    {
        server->send<Korvanta::Communication::Echo>(std::string("sync"));
        std::map<std::string, std::vector<std::string>> requests;
        for (const FakeServer::LogEntry& entry : fake.log(seen_)) {
            ++seen_;
            if (entry.command != "Echo")
                requests[entry.command].push_back(entry.arguments);
        }
        return requests;
    }

    MeterResult* meter(API::AbstractObject& under, long long id)
    {
        results_.push_back(std::make_unique<MeterResult>(under, server->getClient(), id));
        return static_cast<MeterResult*>(results_.back().get());
    }
    GaugeResult* gauge(API::AbstractObject& under, long long id, int scale)
    {
        results_.push_back(std::make_unique<GaugeResult>(under, server->getClient(), id, scale));
        return static_cast<GaugeResult*>(results_.back().get());
    }

    FakeServer fake;
    PacketvaneServer* server = nullptr;
    API::PacketvaneInterface* slot = nullptr;

private:
    std::size_t seen_ = 0;
    /// Results made by the test, dropped before the server goes.
    LastFirst<API::AbstractRefreshableResult> results_;
};

using Requests = std::map<std::string, std::vector<std::string>>;

std::string Ids(const std::vector<API::PacketvanePort*>& ports)
{
    std::string text;
    for (const API::PacketvanePort* port : ports)
        text += (text.empty() ? "" : ",") + port->getRemoteId().toString();
    return "L[I64[" + text + "]]";
}

class RootBulkTest : public ::testing::Test {
protected:
    /// The server the root asks first (the servers are ordered by their objects), and the other.
    BulkServer& earlier() { return std::less<PacketvaneServer*>()(a.server, b.server) ? a : b; }
    BulkServer& later() { return &earlier() == &a ? b : a; }

    Packetvane* root = Packetvane::InstanceGet();
    BulkServer a;
    BulkServer b{false};
};

TEST_F(RootBulkTest, PortsGoToTheirOwnServerInOneRequest)
{
    API::PacketvanePort* a1 = a.server->PortCreate(*a.slot);
    API::PacketvanePort* a2 = a.server->PortCreate(*a.slot);
    API::PacketvanePort* b1 = b.server->PortCreate(*b.slot);
    API::PacketvanePort* b2 = b.server->PortCreate(*b.slot);
    a.newRequests();
    b.newRequests();

    using Ports = std::vector<API::PacketvanePort*>;
    const struct {
        const char* command;
        std::function<void(const Ports&)> operation;
    } operations[] = {
        {"Server.StartPorts", [this](const Ports& ports) { root->PortsStart(ports); }},
        {"Server.StopPorts", [this](const Ports& ports) { root->PortsStop(ports); }},
    };
    for (const auto& op : operations) {
        op.operation({b2, a1, b1, a2, a1});
        EXPECT_EQ((Requests{{op.command, {Ids({a1, a2, a1})}}}), a.newRequests()) << op.command;
        EXPECT_EQ((Requests{{op.command, {Ids({b2, b1})}}}), b.newRequests()) << op.command;
        op.operation({});
        EXPECT_TRUE(a.newRequests().empty() && b.newRequests().empty()) << op.command;
    }

    root->PortsStartAll();
    root->PortsStopAll();
    for (auto* server : {&a, &b}) {
        const std::vector<API::PacketvanePort*> ports = server->server->PortGet();
        EXPECT_EQ((Requests{{"Server.StartPorts", {Ids(ports)}}, {"Server.StopPorts", {Ids(ports)}}}),
                  server->newRequests());
    }
}

TEST_F(RootBulkTest, SchedulesGoToTheirOwnServerOneByOne)
{
    API::ChildObject<Planner> onA(new Planner(*a.slot, a.server->getClient()));
    API::ChildObject<Planner> onB(new Planner(*b.slot, b.server->getClient()));
    Schedule* a1 = onA->add(301);
    Schedule* a2 = onA->add(302);
    Schedule* b1 = onB->add(311);

    root->SchedulesStart({b1, a2, a1});
    root->SchedulesStop({a1, b1, a2});
    EXPECT_EQ((Requests{{"Schedule.Start", {"L[I64[302]]", "L[I64[301]]"}}, {"Schedule.Stop", {"L[I64[301]]", "L[I64[302]]"}}}),
              a.newRequests());
    EXPECT_EQ((Requests{{"Schedule.Start", {"L[I64[311]]"}}, {"Schedule.Stop", {"L[I64[311]]"}}}), b.newRequests());
}

TEST_F(RootBulkTest, TheFirstFailingServerEndsTheOperation)
{
    API::PacketvanePort* onA = a.server->PortCreate(*a.slot);
    API::PacketvanePort* onB = b.server->PortCreate(*b.slot);
    API::ChildObject<Planner> plannerA(new Planner(*a.slot, a.server->getClient()));
    API::ChildObject<Planner> plannerB(new Planner(*b.slot, b.server->getClient()));
    Schedule* stepA = plannerA->add(301);
    Schedule* stepB = plannerB->add(311);

    const struct {
        const char* command;
        std::function<void()> operation;
        bool inListOrder;  // the servers in the order added rather than the root's own order
    } cases[] = {
        {"Server.StartPorts", [&] { root->PortsStart({onA, onB}); }, false},
        {"Server.StopPorts", [&] { root->PortsStop({onB, onA}); }, false},
        {"Schedule.Start", [&] { root->SchedulesStart({stepA, stepB}); }, false},
        {"Server.StartPorts", [&] { root->PortsStartAll(); }, true},
    };
    for (const auto& c : cases) {
        a.newRequests();
        b.newRequests();
        for (auto* server : {&a, &b})
            server->fake.fail(c.command, {"ConfigError"}, "not now");
        EXPECT_THROW(c.operation(), API::ConfigError) << c.command;
        BulkServer& asked = c.inListOrder ? a : earlier();
        BulkServer& spared = &asked == &a ? b : a;
        EXPECT_EQ(1u, asked.newRequests()[c.command].size()) << c.command;
        EXPECT_TRUE(spared.newRequests().empty()) << c.command;
        for (auto* server : {&a, &b})
            server->fake.reset(c.command);
    }
}

TEST_F(RootBulkTest, AStartOfPortsEndsOnTheDestructionOfAListedPortOnlyAndLeavesOtherPorts)
{
    // The root's start reaches the later server after the earlier one's answer: a listed port
    // destroyed meanwhile ends it with objects gone before that; another port does not.
    const struct {
        const char* name;
        bool listed; ///< the port destroyed during the earlier server's wait is one of the list
        bool gone;
    } cases[] = {
        {"another port of the later server", false, false},
        {"a listed port of the later server", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        API::PacketvanePort* first = earlier().server->PortCreate(*earlier().slot);
        API::PacketvanePort* second = later().server->PortCreate(*later().slot);
        API::PacketvanePort* spare = later().server->PortCreate(*later().slot);
        API::PacketvanePort* destroyed = c.listed ? second : spare;
        API::PacketvanePort* kept = c.listed ? spare : second;
        earlier().newRequests();
        later().newRequests();
        {
            pvtest::ActionInWait action(earlier().fake, "Server.StartPorts",
                                        [&] { later().server->PortDestroy(*destroyed); });
            const pvtest::CallEnd end = pvtest::EndOf([&] { root->PortsStart({first, second}); });
            EXPECT_EQ(c.gone, end == pvtest::CallEnd::ObjectsGone);
            EXPECT_TRUE(action.succeeded());
        }
        const Requests sent = later().newRequests();
        EXPECT_EQ(c.gone ? 0u : 1u, sent.count("Server.StartPorts"));
        if (!c.gone) {
            EXPECT_EQ((std::vector<std::string>{Ids({second})}), sent.at("Server.StartPorts"));
        }
        earlier().server->PortDestroy(*first);
        later().server->PortDestroy(*kept);
    }
}

TEST_F(RootBulkTest, ResultsRefreshSendsOneBatchPerServerAndType)
{
    MeterResult* m7 = a.meter(*a.slot, 7);
    MeterResult* m3 = a.meter(*a.slot, 3);
    MeterResult* m5 = a.meter(*a.slot, 5);
    GaugeResult* g4 = a.gauge(*a.slot, 4, 100);
    GaugeResult* g9 = a.gauge(*a.slot, 9, 1000);
    MeterResult* m1 = b.meter(*b.slot, 1);
    MeterResult* m2 = b.meter(*b.slot, 2);
    GaugeResult* g6 = b.gauge(*b.slot, 6, 10);
    a.fake.reply("Meter.GetResult/Batch", "I64[10,20,30]");
    a.fake.reply("Gauge.GetReading/Batch", "S[\"low\",\"high\"]");
    b.fake.reply("Meter.GetResult", "I64[42]");
    b.fake.reply("Gauge.GetReading", "S[\"mid\"]");

    root->ResultsRefresh({m7, m2, g4, m3, g6, m5, m1, g9});

    // The server with batch commands gets one batch per type, the other one request per result.
    EXPECT_EQ((Requests{{"Meter.GetResult/Batch", {"L[I64[7,3,5]]"}},
                        {"Gauge.GetReading/Batch", {"L[I64[4,9],I32[100,1000]]"}}}),
              a.newRequests());
    EXPECT_EQ((Requests{{"Meter.GetResult", {"L[I64[2]]", "L[I64[1]]"}}, {"Gauge.GetReading", {"L[I64[6],I32[10]]"}}}),
              b.newRequests());
    EXPECT_EQ((std::vector<long long>{10, 20, 30, 42, 42}),
              (std::vector<long long>{m7->value, m3->value, m5->value, m1->value, m2->value}));
    EXPECT_EQ((std::vector<std::string>{"low", "high", "mid"}), (std::vector<std::string>{g4->value, g9->value, g6->value}));

    root->ResultsRefresh({});
    EXPECT_TRUE(a.newRequests().empty() && b.newRequests().empty());
}

TEST_F(RootBulkTest, ResultsRefreshSendsEverythingThenAcceptsTheLastSentFirst)
{
    BulkServer c;  // both servers take batches
    for (bool earlierFails : {true, false}) {
        BulkServer& failing = earlierFails ? (std::less<PacketvaneServer*>()(a.server, c.server) ? a : c)
                                           : (std::less<PacketvaneServer*>()(a.server, c.server) ? c : a);
        BulkServer& answering = &failing == &a ? c : a;
        MeterResult* onFailing = failing.meter(*failing.slot, 1);
        MeterResult* onAnswering = answering.meter(*answering.slot, 2);
        failing.fake.fail("Meter.GetResult/Batch", {"ConfigError"}, "counters lost");
        answering.fake.reply("Meter.GetResult/Batch", "I64[5]");

        EXPECT_THROW(root->ResultsRefresh({onFailing, onAnswering}), API::ConfigError);
        // Both batches were out before the first reply was taken.
        EXPECT_EQ((Requests{{"Meter.GetResult/Batch", {"L[I64[1]]"}}}), failing.newRequests());
        EXPECT_EQ((Requests{{"Meter.GetResult/Batch", {"L[I64[2]]"}}}), answering.newRequests());
        // The later server's reply is taken first; after an error nothing more is applied.
        EXPECT_EQ(-1, onFailing->value);
        EXPECT_EQ(earlierFails ? 5 : -1, onAnswering->value) << "earlier fails: " << earlierFails;
        failing.fake.reset();
    }
}

TEST_F(RootBulkTest, AResultWithoutServerWithinTenAncestorsIsSkipped)
{
    // nodes[0] under the server, each further node under the one before.
    LastFirst<pvtest::TreeNode> nodes;
    API::AbstractObject* parent = a.server;
    for (int i = 0; i < 10; ++i) {
        nodes.push_back(std::make_unique<pvtest::TreeNode>(parent, "node"));
        parent = nodes.back().get();
    }
    pvtest::MeasuredObject unowned;
    Korvanta::RPC::Client& client = a.server->getClient();
    MeterResult tenthBelow(*nodes[8], client, 1);  // the server is its tenth ancestor
    MeterResult eleventhBelow(*nodes[9], client, 2);
    MeterResult noServer(unowned, client, 3);
    a.fake.reply("Meter.GetResult/Batch", "I64[8]");

    root->ResultsRefresh({&eleventhBelow, nullptr, &noServer, &tenthBelow});
    EXPECT_EQ((Requests{{"Meter.GetResult/Batch", {"L[I64[1]]"}}}), a.newRequests());
    EXPECT_EQ((std::vector<long long>{8, -1, -1}),
              (std::vector<long long>{tenthBelow.value, eleventhBelow.value, noServer.value}));
}

TEST_F(RootBulkTest, ResultsRefreshAllTakesEveryResultBelowTheServer)
{
    pvtest::TreeNode node(a.server, "node");
    Korvanta::RPC::Client& client = a.server->getClient();
    MeterResult* m1 = a.meter(*a.slot, 1);
    GaugeResult g2(node, client, 2, 10);
    MeterResult m3(node, client, 3);
    MeterResult inner(m3, client, 4);  // a result inside a result is not taken
    MeterResult* onB = b.meter(*b.slot, 5);
    a.fake.reply("Meter.GetResult/Batch", "I64[10,30]");
    a.fake.reply("Gauge.GetReading/Batch", "S[\"two\"]");

    a.server->ResultsRefreshAll();
    EXPECT_EQ((Requests{{"Meter.GetResult/Batch", {"L[I64[1,3]]"}}, {"Gauge.GetReading/Batch", {"L[I64[2],I32[10]]"}}}),
              a.newRequests());
    EXPECT_TRUE(b.newRequests().empty());
    EXPECT_EQ((std::vector<long long>{10, 30, -1, -1}), (std::vector<long long>{m1->value, m3.value, inner.value, onB->value}));
    EXPECT_EQ("two", g2.value);
}

TEST_F(RootBulkTest, ResultsAddedBelowTheServerWhileARefreshWaitsAreLeftAsTheyAre)
{
    MeterResult* m1 = a.meter(*a.slot, 1);
    MeterResult* m3 = a.meter(*a.slot, 3);
    a.fake.reply("Meter.GetResult/Batch", "I64[10,30]");
    // While the batch's reply is awaited, a handler adds a hundred results below the slot.
    std::vector<MeterResult*> added;
    {
        pvtest::ActionInWait action(a.fake, "Meter.GetResult/Batch", [this, &added] {
            for (long long id = 100; id < 200; ++id)
                added.push_back(a.meter(*a.slot, id));
        });
        a.server->ResultsRefreshAll();
        EXPECT_TRUE(action.succeeded());
    }
    EXPECT_EQ((Requests{{"Meter.GetResult/Batch", {"L[I64[1,3]]"}}}), a.newRequests());
    EXPECT_EQ((std::vector<long long>{10, 30}), (std::vector<long long>{m1->value, m3->value}));
    ASSERT_EQ(100u, added.size());
    EXPECT_EQ(-1, added.front()->value);
}

TEST(RootScheduleGroupTest, GroupsAreChildrenOfTheRootInCreationOrder)
{
    Packetvane root;
    EXPECT_TRUE(root.ScheduleGroupGet().empty());
    API::ScheduleGroup* first = root.ScheduleGroupCreate();
    API::ScheduleGroup* second = root.ScheduleGroupCreate();
    EXPECT_EQ((std::vector<API::ScheduleGroup*>{first, second}), root.ScheduleGroupGet());
    EXPECT_EQ(&root, second->ParentGet());
    // Initialised when added.
    EXPECT_EQ("ScheduleGroup: {\n  Number of members: 0\n  Status: configure\n}\n", first->DescriptionGet());
}

// While a server or hub being added waits for its command list, the node being built is in use:
// what a handler does meanwhile to the servers already there is admitted, a walk into the new
// node is refused.

/// How an add ended whose wait for the command list ran a handler.
struct AddDuringHandler {
    API::AbstractObject* added = nullptr; ///< null when the add did not end with a new object
    bool interrupted = false;             ///< the wait ended with objects gone
    bool handlerRefused = false;          ///< the handler's call was refused (ReentrantCall)
};

/// Runs `add` while `fake` holds its command list; `handler` runs inside that wait.
AddDuringHandler AddWithHandlerInWait(FakeServer& fake, const std::function<API::AbstractObject*()>& add,
                                      const std::function<void()>& handler)
{
    AddDuringHandler outcome;
    pvtest::ActionInWait action(fake, "RPC.Server.GetCommands", [&] {
        try {
            handler();
        } catch (const API::ReentrantCall&) {
            outcome.handlerRefused = true;
        }
    });
    try {
        outcome.added = add();
    } catch (const Korvanta::RPC::WaitInterruption::Interrupted& interrupted) {
        outcome.interrupted = interrupted.ObjectsGone();
    }
    EXPECT_TRUE(action.succeeded()) << "the handler did not run, or failed otherwise";
    return outcome;
}

/// Removes what an add made, a server or a hub.
void RemoveAdded(API::AbstractObject* added)
{
    if (auto* server = dynamic_cast<PacketvaneServer*>(added))
        Packetvane::InstanceGet()->ServerRemove(*server);
    else if (auto* hub = dynamic_cast<API::Trystwell*>(added))
        Packetvane::InstanceGet()->TrystwellRemove(*hub);
}

TEST(PacketvaneTest, TheWaitForANewConnectionsCommandListLeavesTheOtherServersOpen)
{
    Packetvane* root = Packetvane::InstanceGet();
    const struct {
        const char* what;
        std::function<API::AbstractObject*(FakeServer&)> add;
    } adds[] = {
        {"ServerAdd", [root](FakeServer& fake) -> API::AbstractObject* { return root->ServerAdd(fake.address(), fake.port()); }},
        {"TrystwellAdd",
         [root](FakeServer& fake) -> API::AbstractObject* { return root->TrystwellAdd(fake.address(), fake.port()); }},
    };
    for (const auto& add : adds) {
        SCOPED_TRACE(add.what);
        {
            // A call on a server already there is admitted and answered; a walk of the root that
            // reaches the node being built is refused there.
            pvtest::ConnectedServer existing(pvtest::TwoTrunksAndNonTrunk());
            FakeServer fake;
            fake.reply("Server.GetInterfaces", "L[]");
            long long timestamp = 0;
            AddDuringHandler outcome = AddWithHandlerInWait(
                fake, [&] { return add.add(fake); }, [&] { timestamp = existing.server->TimestampGet(); });
            EXPECT_EQ(1700000000000000000LL, timestamp);
            EXPECT_FALSE(outcome.handlerRefused);
            ASSERT_NE(nullptr, outcome.added);
            RemoveAdded(outcome.added);

            outcome = AddWithHandlerInWait(fake, [&] { return add.add(fake); }, [root] { root->Refresh(); });
            EXPECT_TRUE(outcome.handlerRefused);
            ASSERT_NE(nullptr, outcome.added);
            RemoveAdded(outcome.added);
        }
        {
            // Adding another server is admitted: both are added.
            FakeServer fake, another;
            for (FakeServer* server : {&fake, &another})
                server->reply("Server.GetInterfaces", "L[]");
            PacketvaneServer* third = nullptr;
            const AddDuringHandler outcome = AddWithHandlerInWait(
                fake, [&] { return add.add(fake); }, [&] { third = root->ServerAdd(another.address(), another.port()); });
            EXPECT_FALSE(outcome.handlerRefused);
            ASSERT_NE(nullptr, outcome.added);
            ASSERT_NE(nullptr, third);
            const std::vector<PacketvaneServer*> servers = root->ServerGet();
            EXPECT_NE(servers.end(), std::find(servers.begin(), servers.end(), third));
            RemoveAdded(outcome.added);
            root->ServerRemove(*third);
        }
        {
            // Removing a server already there is admitted; the new node uses none of its
            // objects, so the add goes on and adds it.
            pvtest::ConnectedServer existing(pvtest::TwoTrunksAndNonTrunk());
            FakeServer fake;
            fake.reply("Server.GetInterfaces", "L[]");
            const std::size_t servers = root->ServerCount();
            const std::size_t hubs = root->TrystwellGet().size();
            const AddDuringHandler outcome = AddWithHandlerInWait(
                fake, [&] { return add.add(fake); }, [&] { root->ServerRemove(*existing.server); });
            existing.server = nullptr;
            EXPECT_FALSE(outcome.handlerRefused);
            EXPECT_FALSE(outcome.interrupted);
            ASSERT_NE(nullptr, outcome.added);
            const bool isServer = dynamic_cast<PacketvaneServer*>(outcome.added) != nullptr;
            EXPECT_EQ(servers - (isServer ? 0 : 1), root->ServerCount());
            EXPECT_EQ(hubs + (isServer ? 0 : 1), root->TrystwellGet().size());
            RemoveAdded(outcome.added);
        }
    }
}

TEST(PacketvaneTest, DestroyingTheRootDuringTheWaitForANewServersCommandListEndsTheAdd)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_IN_CHILD({
        int code = 0;
        {
            FakeServer fake;
            const AddDuringHandler outcome =
                AddWithHandlerInWait(fake, [&fake] { return Packetvane::InstanceGet()->ServerAdd(fake.address(), fake.port()); },
                                     [] { Packetvane::DestroyInstance(); });
            code = outcome.interrupted && outcome.added == nullptr && !outcome.handlerRefused ? 0 : 1;
            if (code == 0 && !InstanceGetThrowsDestroyed())
                code = 2;
        }
        std::exit(code);
    });
}

// A bulk start of endpoints sleeps until their start instant once the hub has answered: a handler
// that runs during the sleep and destroys an object the start does not name leaves it alone; the
// destruction of an endpoint it names, or of their hub, ends it with objects gone.

/// Whether a bulk start of the hub's endpoints sleeps: the hub has logged the request for its
/// clock (from `from` on) and no request of the hub waits any more (a call on the hub is refused
/// while one does, and admitted during the sleep).
bool StartSleeps(pvtest::ConnectedHub& hub, std::size_t from)
{
    const std::vector<std::string> logged = hub.fake.loggedCommands(from);
    if (std::find(logged.begin(), logged.end(), "TWDaemon.GetCurrentTimestamp") == logged.end())
        return false;
    try {
        API::Detail::Engagement::Admit(*hub.hub);
    } catch (const API::ReentrantCall&) {
        return false;
    }
    return true;
}

/// A port of a traffic server, and a hub with two endpoints, one of them named by the start.
struct StartSleepObjects {
    pvtest::ConnectedServer traffic{pvtest::TwoTrunksAndNonTrunk()};
    pvtest::ConnectedHub connected;
    API::PacketvanePort* port = traffic.server->PortCreate("trunk-1-1");
    API::WirelessEndpoint* named = connected.hub->DeviceGet("named");
    API::WirelessEndpoint* spare = connected.hub->DeviceGet("spare");
};

TEST(PacketvaneTest, ABulkStartsSleepEndsOnTheDestructionOfANamedEndpointOrItsHubOnly)
{
    const struct {
        const char* name;
        std::function<void(StartSleepObjects&)> destroy;
        bool gone;
    } cases[] = {
        {"a port of a traffic server", [](StartSleepObjects& o) { o.traffic.server->PortDestroy(*o.port); }, false},
        {"an endpoint the start does not name",
         [](StartSleepObjects& o) { o.connected.hub->DeviceDestroy(*o.spare); }, false},
        {"an endpoint the start names", [](StartSleepObjects& o) { o.connected.hub->DeviceDestroy(*o.named); }, true},
        {"the hub",
         [](StartSleepObjects& o) {
             Packetvane::InstanceGet()->TrystwellRemove(*o.connected.hub);
             o.connected.hub = nullptr;
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartSleepObjects objects;
        // The start instant, half a second after the hub's clock.
        objects.connected.fake.reply("TWDaemon.StartMobileDevices", "I64[1700000000500000000]");
        const std::size_t from = objects.connected.fake.log().size();
        pvtest::ActionInWait action([&] { return StartSleeps(objects.connected, from); }, [&] { c.destroy(objects); });
        EXPECT_EQ(c.gone ? pvtest::CallEnd::ObjectsGone : pvtest::CallEnd::Returned,
                  pvtest::EndOf([&] { Packetvane::InstanceGet()->WirelessEndpointsStartAndWait({objects.named}); }));
        EXPECT_TRUE(action.succeeded());
    }
}

} // namespace

