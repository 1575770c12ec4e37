/*
 * Drives ICMP echo sessions of both IP families against a fake server and checks the requests they
 * send, the settings they cache and the counters they read. A session is added through the
 * protocol object of a port's IP layer, and its counters hang below it as a session info. Answers
 * are staged by command name before the call under test, and the log is drained between steps so
 * that a comparison sees just the requests of its own step. Several tests also run a second call
 * while a first one waits for the server, to pin down what is refused and what is still answered
 * then.
 */
#include "ICMPProtocol.h"

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ActionInWait.h"
#include "CapturedLog.h"
#include "Exception.h"
#include "ExpectMessage.h"
#include "ICMPEchoSession.h"
#include "ICMPEchoSessionInfo.h"
#include "ICMPv6EchoSession.h"
#include "ICMPv6EchoSessionInfo.h"
#include "ICMPv6Protocol.h"
#include "IPLayerSetup.h"
#include "Packetvane.h"

namespace {

/// The requests since the last call, once every request sent before has been answered (the
/// destroy requests that are not waited for among them).
std::vector<std::string> Settled(pvtest::ConnectedServer& connected, API::PacketvanePort& port)
{
    // MDLGet waits for its own answer, which comes after the answers to the requests sent earlier.
    // That makes it a barrier for destroy requests nobody waits for.
    port.MDLGet();
    std::vector<std::string> requests = connected.newShapes();
    // Drops the barrier's own request. This relies on MDLGet sending exactly one request, as the
    // last one in the list.
    requests.pop_back();
    return requests;
}

/// The requests whose command starts with the prefix.
std::vector<std::string> Filtered(const std::vector<std::string>& requests, const std::string& prefix)
{
    std::vector<std::string> kept;
    // Order is kept. The prefix "ICMPv4." keeps "ICMPv4.DestroySession L[...]" and drops
    // "Port.Destroy L[...]"; a request shorter than the prefix compares unequal.
    for (const std::string& request : requests)
        if (request.compare(0, prefix.size(), prefix) == 0)
            kept.push_back(request);
    return kept;
}

/// A second port, on slot trunk-1-1, with its Ethernet layer.
API::PacketvanePort* OtherPort(pvtest::ConnectedServer& connected)
{
    // Every call makes a further port on the same interface, so a caller that needs the same port
    // twice has to keep the pointer.
    API::PacketvanePort* port = connected.server->InterfaceGetByName("trunk-1-1")->PortCreate();
    port->Layer2EthIISet();
    return port;
}

// Writes an id as it appears inside a request's argument list: id 12 becomes I64[12], and the
// caller adds the surrounding L[...].
std::string Id(const Korvanta::RPC::RemoteId& id)
{
    return "I64[" + id.toString() + "]";
}

/// Appends the counters of the session to a batch while the session waits for its reading (the
/// reply of `held`): whether the append was refused, and the entries the batch holds then.
template <class Session>
std::pair<bool, std::size_t> AppendedInSessionWait(pvtest::FakeServer& fake, const std::string& held, Session& session)
{
    // Fetching the info takes a first reading. That has to be over before the wait is set up, so
    // that the wait falls into the Refresh below.
    auto* info = session.SessionInfoGet();
    // The batch type is taken from the info itself, which lets one template serve both IP
    // families.
    typename std::remove_pointer_t<decltype(info)>::Batch batch;
    const bool refused =
        pvtest::RefusedInWait(fake, held, [info] { info->Refresh(); }, [info, &batch] { info->AppendToBatch(batch); });
    // Read after the refresh has ended: a refused append has to leave the batch at 0 entries, not
    // half filled.
    return {refused, batch.size()};
}

// The initialiser already reads ipv4, so the base fixture has to build the IP layer in its
// constructor and not in SetUp.
class ICMPv4Test : public pvtest::IPv4PortTest {
protected:
    ICMPv4Test() : icmp(ipv4->ProtocolIcmpGet()) {}
    std::vector<std::string> settled() { return Settled(connected, *port); }

    API::ICMPProtocol* icmp;
};

class ICMPv6Test : public pvtest::IPv6PortTest {
protected:
    ICMPv6Test() : icmp(ipv6->ProtocolIcmpGet()) {}
    std::vector<std::string> settled() { return Settled(connected, *port); }

    API::ICMPv6Protocol* icmp;
};

// The creation has to come first, because the four setters address the session by the id it
// returns. The loop count default is the largest signed 64-bit number, and the interval of
// 1000000000 is one second in nanoseconds.
TEST_F(ICMPv4Test, ASessionIsCreatedOnThePortAndGetsTheDefaultSettingsInOrder)
{
    EXPECT_EQ(icmp, ipv4->ProtocolIcmpGet());
    EXPECT_TRUE(newRequests().empty()); // the facility has no server object
    // An identifier given by the caller is passed on as it is: 70000 does not fit 16 bits and is
    // neither refused nor reduced.
    API::ICMPEchoSession* session = icmp->SessionAdd(70000);
    const std::string id = Id(session->getRemoteId());
    EXPECT_EQ((std::vector<std::string>{
                  "ICMPv4.CreateSession L[" + portId + ",I32[70000]]", "ICMPv4.SetDataSize L[" + id + ",I32[56]]",
                  "ICMPv4.SetEchoLoopCount L[" + id + ",I64[9223372036854775807]]",
                  "ICMPv4.SetEchoLoopInterval L[" + id + ",I64[1000000000]]", "ICMPv4.SetTTL L[" + id + ",I32[255]]"}),
              newRequests());
    EXPECT_EQ(70000, session->IdentifierGet());
    // Type of service and address start from local values; no request is sent for them.
    EXPECT_EQ(0, session->TypeOfServiceGet());
    EXPECT_EQ("", session->RemoteAddressGet());
}

// The same order as for IPv4, with a hop limit of 128 in place of a TTL of 255. The negative
// identifier also goes out unchanged.
TEST_F(ICMPv6Test, ASessionIsCreatedOnThePortAndGetsTheDefaultSettingsInOrder)
{
    API::ICMPv6EchoSession* session = icmp->SessionAdd(-1);
    const std::string id = Id(session->getRemoteId());
    EXPECT_EQ(
        (std::vector<std::string>{
            "ICMPv6.CreateSession L[" + portId + ",I32[-1]]", "ICMPv6.SetDataSize L[" + id + ",I32[56]]",
            "ICMPv6.SetEchoLoopCount L[" + id + ",I64[9223372036854775807]]",
            "ICMPv6.SetEchoLoopInterval L[" + id + ",I64[1000000000]]", "ICMPv6.SetHopLimit L[" + id + ",I32[128]]"}),
        newRequests());
    EXPECT_EQ(0, session->TrafficClassGet());
    EXPECT_EQ(128, session->HopLimitGet());
}

TEST_F(ICMPv4Test, ASessionAddedDuringTheConfigurationsWaitIsRefusedBeforeItsCreation)
{
    // The session is made on the port, then built below the protocol: a wait of the
    // configuration above refuses the call before the port's request.
    const struct {
        const char* name;
        std::function<void(API::ICMPProtocol&)> add;
    } cases[] = {
        {"a generated identifier", [](API::ICMPProtocol& protocol) { protocol.SessionAdd(); }},
        {"a given identifier", [](API::ICMPProtocol& protocol) { protocol.SessionAdd(7); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // GatewaySet is the call that waits, and the session is added from inside that wait. The
        // result tells whether the inner call was refused.
        EXPECT_TRUE(pvtest::RefusedInWait(
            connected.fake, "IPv4.SetGateway", [this] { ipv4->GatewaySet("10.1.1.1"); },
            [this, &c] { c.add(*icmp); }));
        // No ICMPv4.CreateSession may appear: a refusal after the creation would leave a session
        // on the server that no local object stands for.
        EXPECT_EQ(std::vector<std::string>{"IPv4.SetGateway"}, connected.newCommands());
        EXPECT_TRUE(icmp->SessionGet().empty());
    }
}

TEST_F(ICMPv4Test, GeneratedIdentifiersStepByOneModulo65536PerFamily)
{
    // The test does not assume a starting value, it compares steps. If the first identifier is
    // 65535, the next one has to be 0.
    const int first = icmp->SessionAdd()->IdentifierGet();
    // IPv6 gets a port of its own, since the fixture's port carries the IPv4 layer. Interleaving
    // both families shows that neither advances the other's counter.
    API::ICMPv6Protocol* icmpv6 = OtherPort(connected)->Layer3IPv6Set()->ProtocolIcmpGet();
    const int firstV6 = icmpv6->SessionAdd()->IdentifierGet();
    icmp->SessionAdd(5); // the caller's identifier does not touch the counter
    const int second = icmp->SessionAdd()->IdentifierGet();
    const int secondV6 = icmpv6->SessionAdd()->IdentifierGet();
    EXPECT_EQ((first + 1) % 65536, second);
    EXPECT_EQ((firstV6 + 1) % 65536, secondV6);
    EXPECT_GE(first, 0);
    EXPECT_LT(first, 65536);
}

TEST_F(ICMPv4Test, DestinationsAreCheckedBeforeTheyAreSentUnchanged)
{
    API::ICMPEchoSession* session = icmp->SessionAdd();
    const std::string id = Id(session->getRemoteId());
    // Drains the creation and its defaults, so that the emptiness check after the loop speaks of
    // the refused addresses alone.
    newRequests();
    // An octet above 255, too few octets, too many octets, and an address of the other family.
    for (const std::string bad : {"10.0.0.256", "10.0.0", "10.0.0.1.5", "::1"})
        pvtest::ExpectThrowMessage<API::PrivateExceptions::BadIPAddress>([&] { session->RemoteAddressSet(bad); },
                                                                         "Bad IP address: " + bad);
    EXPECT_TRUE(newRequests().empty());
    session->RemoteAddressSet("10.8.254.69");
    EXPECT_EQ(std::vector<std::string>{"ICMPv4.SetDestinationIP L[" + id + ",S[\"10.8.254.69\"]]"}, newRequests());
    EXPECT_EQ("10.8.254.69", session->RemoteAddressGet());

    API::ICMPv6EchoSession* v6 = OtherPort(connected)->Layer3IPv6Set()->ProtocolIcmpGet()->SessionAdd();
    newRequests();
    EXPECT_THROW(v6->RemoteAddressSet("10.0.0.1"), API::PrivateExceptions::BadIPAddress);
    EXPECT_TRUE(newRequests().empty());
    EXPECT_EQ("", v6->RemoteAddressGet());
}

TEST_F(ICMPv4Test, RefusedSettersKeepTheirCachedValues)
{
    API::ICMPEchoSession* session = icmp->SessionAdd();
    // One setter with its getter and the default it starts from. The getter yields long long so
    // that the loop count default fits.
    struct Case {
        const char* command;
        std::function<void()> set;
        std::function<long long()> get;
        long long before;
    };
    const std::vector<Case> cases = {
        {"ICMPv4.SetDataSize", [&] { session->DataSizeSet(100); }, [&] { return session->DataSizeGet(); }, 56},
        {"ICMPv4.SetTTL", [&] { session->TtlSet(1); }, [&] { return session->TtlGet(); }, 255},
        {"ICMPv4.SetTypeOfService", [&] { session->TypeOfServiceSet(16); }, [&] { return session->TypeOfServiceGet(); },
         0},
        {"ICMPv4.SetEchoLoopInterval", [&] { session->EchoLoopIntervalSet(5); },
         [&] { return session->EchoLoopIntervalGet(); }, 1000000000},
        {"ICMPv4.SetEchoLoopCount", [&] { session->EchoLoopCountSet(3); }, [&] { return session->EchoLoopCountGet(); },
         9223372036854775807LL},
    };
    for (const Case& c : cases) {
        // The first set is refused and must leave the default readable; after the reset the same
        // set goes through. The second half shows that the getter does follow a successful set, so
        // the unchanged value before it means something.
        connected.fake.fail(c.command, {"TechnicalError"}, "refused");
        EXPECT_THROW(c.set(), API::TechnicalError) << c.command;
        EXPECT_EQ(c.before, c.get()) << c.command;
        connected.fake.reset(c.command);
        c.set();
        EXPECT_NE(c.before, c.get()) << c.command;
    }

    // One setting stands for the IPv6 session, on a port of its own.
    API::ICMPv6EchoSession* v6 = OtherPort(connected)->Layer3IPv6Set()->ProtocolIcmpGet()->SessionAdd();
    connected.fake.fail("ICMPv6.SetDataSize", {"TechnicalError"}, "refused");
    EXPECT_THROW(v6->DataSizeSet(100), API::TechnicalError);
    EXPECT_EQ(56, v6->DataSizeGet());
}

TEST_F(ICMPv4Test, SessionsGoLastFirstAndTheirDestructionIsNotAwaited)
{
    std::vector<API::ICMPEchoSession*> sessions = {icmp->SessionAdd(), icmp->SessionAdd(), icmp->SessionAdd()};
    // Taking out the middle session leaves 0 and 2 in their order of creation, so the teardown
    // below has to send 2 before 0.
    icmp->SessionDestroy(*sessions[1]);
    EXPECT_EQ((std::vector<API::ICMPEchoSession*>{sessions[0], sessions[2]}), icmp->SessionGet());
    API::ICMPProtocol* other = OtherPort(connected)->Layer3IPv4Set()->ProtocolIcmpGet();
    // Clears the log, including the destroy just sent, before the attempt with the wrong protocol
    // object.
    settled();
    other->SessionDestroy(*sessions[0]); // not its session: nothing happens
    EXPECT_TRUE(settled().empty());
    EXPECT_EQ(2u, icmp->SessionGet().size());

    // Built before the port goes, because the ids are read from sessions that the teardown
    // deletes.
    const std::vector<std::string> expected = {"ICMPv4.DestroySession L[" + Id(sessions[2]->getRemoteId()) + "]",
                                               "ICMPv4.DestroySession L[" + Id(sessions[0]->getRemoteId()) + "]"};
    // With the answers held back, a teardown that waited for them could not finish normally.
    connected.fake.withhold("ICMPv4.DestroySession");
    port->GetPacketvaneInterface()->PortDestroy(*port); // nothing waits for the withheld answers
    // The port is gone, so the fixture's pointer to it must not be used again.
    port = nullptr;
    other->SessionGet(); // the other port's requests still go
    // The barrier needs a live port, hence a new one. The filter removes the requests that making
    // this port and destroying the old one add.
    const std::vector<std::string> sent = Filtered(Settled(connected, *OtherPort(connected)), "ICMPv4.");
    EXPECT_EQ(expected, sent);
}

// The caller asked for the session to go, so a refusal by the server neither raises nor keeps it
// in the list.
TEST_F(ICMPv6Test, ARefusedDestructionStillRemovesTheSession)
{
    API::ICMPv6EchoSession* a = icmp->SessionAdd();
    API::ICMPv6EchoSession* b = icmp->SessionAdd();
    connected.fake.fail("ICMPv6.DestroySession", {"TechnicalError"}, "refused");
    icmp->SessionDestroy(*a);
    EXPECT_EQ(std::vector<API::ICMPv6EchoSession*>{b}, icmp->SessionGet());
}

TEST_F(ICMPv6Test, TheGettersOfASessionAnswerItsSettingsWhileItsDestructionWaits)
{
    API::ICMPv6EchoSession* session = icmp->SessionAdd(9);
    session->RemoteAddressSet("2001:db8::1");
    session->DataSizeSet(100);
    session->HopLimitSet(64);
    std::string address;
    std::vector<long long> read;
    {
        // Read as a script's handler would, while the teardown waits for the server.
        pvtest::ActionInWait reading(connected.fake, "ICMPv6.DestroySession", [session, &address, &read] {
            // Results go into locals of the test, since the session may not be touched once
            // SessionDestroy has returned.
            address = session->RemoteAddressGet();
            read = {session->DataSizeGet(),         session->HopLimitGet(),      session->TrafficClassGet(),
                    session->EchoLoopIntervalGet(), session->EchoLoopCountGet(), session->IdentifierGet()};
        });
        icmp->SessionDestroy(*session);
    }
    EXPECT_EQ("2001:db8::1", address);
    // Data size 100, hop limit 64 and identifier 9 were set above; traffic class, interval and
    // loop count still show their defaults.
    EXPECT_EQ((std::vector<long long>{100, 64, 0, 1000000000, 9223372036854775807LL, 9}), read);
    EXPECT_TRUE(icmp->SessionGet().empty());
}

TEST_F(ICMPv4Test, CountersComeFromTheCumulativeReadingByPosition)
{
    API::ICMPEchoSession* session = icmp->SessionAdd();
    // A timestamp followed by the counters, which carry no names: position alone makes 1 the
    // received requests, 2 the received replies, 3 the sent requests and 4 the sent replies.
    connected.fake.reply("ICMPv4.SessionInfo.GetCumulativeSnapshot", "L[I64[77],L[I64[1],I64[2],I64[3],I64[4]]]");
    newRequests();
    API::ICMPEchoSessionInfo* info = session->SessionInfoGet();
    // The second call returns the same object and takes no further reading, as the single request
    // below shows.
    EXPECT_EQ(info, session->SessionInfoGet());
    EXPECT_EQ(
        std::vector<std::string>{"ICMPv4.SessionInfo.GetCumulativeSnapshot L[" + Id(session->getRemoteId()) + "]"},
        newRequests());
    EXPECT_EQ(77, info->RefreshTimestampGet());
    EXPECT_EQ((std::vector<long long>{1, 2, 3, 4}),
              (std::vector<long long>{info->RxEchoRequestsGet(), info->RxEchoRepliesGet(), info->TxEchoRequestsGet(),
                                      info->TxEchoRepliesGet()}));
    // Two values instead of four. The sent requests, 3 before, drop to 0 rather than keeping their
    // old value, so a short reading replaces the earlier one as a whole.
    connected.fake.reply("ICMPv4.SessionInfo.GetCumulativeSnapshot", "L[I64[78],L[I64[9],I64[8]]]");
    info->Refresh();
    EXPECT_EQ(0, info->TxEchoRequestsGet()); // a short reading leaves the missing counters at 0
    EXPECT_EQ(8, info->RxEchoRepliesGet());
}

TEST_F(ICMPv4Test, CountersAppendedToABatchDuringTheirSessionsWaitAreRefused)
{
    API::ICMPEchoSession* session = icmp->SessionAdd();
    // The pair means that the append was refused and that the batch holds no entry afterwards.
    EXPECT_EQ(std::make_pair(true, std::size_t{0}),
              AppendedInSessionWait(connected.fake, "ICMPv4.SessionInfo.GetCumulativeSnapshot", *session));
}

TEST_F(ICMPv6Test, CountersAppendedToABatchDuringTheirSessionsWaitAreRefused)
{
    API::ICMPv6EchoSession* session = icmp->SessionAdd();
    EXPECT_EQ(std::make_pair(true, std::size_t{0}),
              AppendedInSessionWait(connected.fake, "ICMPv6.SessionInfo.GetCumulativeSnapshot", *session));
}

TEST(ICMPEchoCountersWithoutTheCumulativeReading, TheOlderReadingKeepsTheTimestampAndIsLogged)
{
    // The second argument takes the command away from the fake server, which makes the session
    // info fall back to ICMPv6.GetStats.
    pvtest::ConnectedServer connected(pvtest::TwoTrunksAndNonTrunk(), {"ICMPv6.SessionInfo.GetCumulativeSnapshot"});
    API::PacketvanePort* port = connected.server->InterfaceGetByName("nontrunk-1")->PortCreate();
    port->Layer2EthIISet();
    API::ICMPv6EchoSession* session = port->Layer3IPv6Set()->ProtocolIcmpGet()->SessionAdd();
    connected.newRequests();
    // Capturing has to begin before the info is fetched, because the message is logged during that
    // first reading.
    pvtest::CapturedLog log(Korvanta::Logging::INFO);
    API::ICMPv6EchoSessionInfo* info = session->SessionInfoGet();
    EXPECT_EQ(std::vector<std::string>{"ICMPv6.GetStats L[" + Id(session->getRemoteId()) + "]"}, connected.newShapes());
    // The fallback reading brings no timestamp, so it stays at 0 although the counters are filled.
    EXPECT_EQ(0, info->RefreshTimestampGet());
    EXPECT_EQ(8, info->TxEchoRepliesGet());
    EXPECT_TRUE(log.contains(Korvanta::Logging::INFO,
                             "Using a pre 2.3.x call command to update the ICMPv6 session "
                             "statistics.  Please update your server."));
}

TEST(ICMPEchoCountersInABatch, SeveralCountersAreRefreshedWithOneRequest)
{
    pvtest::ConnectedServer connected(pvtest::TwoTrunksAndNonTrunk());
    connected.fake.advertise({"ICMPv4.SessionInfo.GetCumulativeSnapshot/Batch"});
    API::Packetvane::InstanceGet()->ServerRemove(*connected.server); // the command list is read at connection
    // The old server object was removed, so the new one has to be stored before OtherPort reads
    // connected.server.
    connected.server = API::Packetvane::InstanceGet()->ServerAdd(connected.fake.address(), connected.fake.port());
    API::PacketvanePort* port = OtherPort(connected);
    API::ICMPProtocol* icmp = port->Layer3IPv4Set()->ProtocolIcmpGet();
    API::ICMPEchoSession* first = icmp->SessionAdd();
    API::ICMPEchoSession* second = icmp->SessionAdd();
    const Korvanta::RPC::RemoteId sessionA = first->getRemoteId();
    const Korvanta::RPC::RemoteId sessionB = second->getRemoteId();
    // Both infos take their first readings one by one here; the drain below keeps those requests
    // out of the comparison.
    API::ICMPEchoSessionInfo* a = first->SessionInfoGet();
    API::ICMPEchoSessionInfo* b = second->SessionInfoGet();
    // One entry per session in the order of the ids sent: the first gets timestamp 5 and 10
    // received requests, the second 6 and 20. A swapped assignment would show in the comparison at
    // the end.
    connected.fake.reply("ICMPv4.SessionInfo.GetCumulativeSnapshot/Batch",
                         "L[L[I64[5],L[I64[10]]],L[I64[6],L[I64[20]]]]");
    connected.newRequests();
    API::Packetvane::InstanceGet()->ResultsRefresh({a, b});
    // Other requests made by the refresh are filtered out; what counts is a single ICMPv4 request
    // carrying both ids in one array.
    const std::vector<std::string> sent = Filtered(connected.newShapes(), "ICMPv4.");
    EXPECT_EQ(std::vector<std::string>{"ICMPv4.SessionInfo.GetCumulativeSnapshot/Batch L[I64[" + sessionA.toString() +
                                       "," + sessionB.toString() + "]]"},
              sent);
    EXPECT_EQ((std::vector<long long>{5, 10, 6, 20}),
              (std::vector<long long>{a->RefreshTimestampGet(), a->RxEchoRequestsGet(), b->RefreshTimestampGet(),
                                      b->RxEchoRequestsGet()}));
}

} // namespace
