/*
 * Drives the IGMP engine of an IPv4 port, its member sessions, counters and schedules against a
 * fake server, comparing requests sent with the state kept locally. The engine hangs below the
 * IPv4 configuration; sessions and protocol counters hang below the engine, and session counters
 * below their session. Schedules are made for a session but held by the test, so they can outlive
 * it. Much of the code concerns order: destruction runs from the inner objects outwards without
 * waiting for answers, and calls made by a handler during a wait may be refused.
 */
#include "IGMPProtocol.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ActionInWait.h"
#include "Exception.h"
#include "ExpectMessage.h"
#include "IGMPIPMulticastListen.h"
#include "IGMPJoin.h"
#include "IGMPLeave.h"
#include "IGMPMemberSessionInfo.h"
#include "IGMPProtocolInfo.h"
#include "IGMPv1MemberSession.h"
#include "IGMPv2MemberSession.h"
#include "IGMPv3MemberSession.h"
#include "IPLayerSetup.h"
#include "IPv4Address.h"
#include "ReentrantCall.h"

namespace {

using API::MulticastSourceFilter;

std::string Id(const Korvanta::RPC::RemoteId& id)
{
    return "I64[" + id.toString() + "]";
}

/// The IPv4 port with its IGMP engine.
class IGMPTest : public pvtest::IPv4PortTest {
protected:
    // The drain removes the requests of the setup and of the engine's creation, so each test
    // starts with an empty log.
    IGMPTest() : igmp(ipv4->ProtocolIgmpGet()), igmpId(Id(igmp->getRemoteId())) { newRequests(); }

    /// The requests since the last call, once every request sent before has been answered.
    std::vector<std::string> settled()
    {
        // A request that is waited for, used as a barrier: once it is answered, so are the
        // unawaited ones before it. It has to be the last in the list, since pop_back takes it off
        // again.
        port->MDLGet();
        std::vector<std::string> requests = newRequests();
        requests.pop_back();
        return requests;
    }

    // Declared before igmpId, whose initialiser reads it; members are initialised in the order of
    // their declaration.
    API::IGMPProtocol* igmp;
    std::string igmpId;
};

// Builds its own connection, because the fixture fetches the engine in its constructor and would
// leave no first call to observe.
TEST(IGMPProtocolCreation, TheEngineIsMadeOnTheConfigurationOnce)
{
    pvtest::ConnectedServer connected(pvtest::TwoTrunksAndNonTrunk());
    API::PacketvanePort* port = connected.server->InterfaceGetByName("nontrunk-1")->PortCreate();
    port->Layer2EthIISet();
    API::IPv4Configuration* ipv4 = port->Layer3IPv4Set();
    connected.newRequests();
    API::IGMPProtocol* igmp = ipv4->ProtocolIgmpGet();
    EXPECT_EQ(igmp, ipv4->ProtocolIgmpGet());
    EXPECT_EQ(std::vector<std::string>{"IGMP.Create L[" + Id(ipv4->getRemoteId()) + "]"}, connected.newShapes());
}

TEST_F(IGMPTest, ASessionCarriesItsVersionAndTheCanonicalGroup)
{
    API::IGMPv2MemberSession* session = igmp->SessionV2Add("239.001.002.003");
    // The group is checked for being an IPv4 address, not for being a multicast one.
    API::IGMPv1MemberSession* unicast = igmp->SessionV1Add("10.0.0.1");
    EXPECT_EQ((std::vector<std::string>{"IGMP.CreateSession L[" + igmpId + ",I32[2],S[\"239.1.2.3\"]]",
                                        "IGMP.CreateSession L[" + igmpId + ",I32[1],S[\"10.0.0.1\"]]"}),
              newRequests());
    EXPECT_EQ("239.1.2.3", session->MulticastAddressGet());
    EXPECT_EQ(API::IGMPVersion::IGMPv2, session->VersionGet());
    EXPECT_EQ((std::vector<API::IGMPMemberSession*>{session, unicast}), igmp->SessionGet());
    // Three octets fail in the parser, before any request is made.
    EXPECT_THROW(igmp->SessionV3Add("239.1.2"), Korvanta::IPv4Address::ParseError);
    EXPECT_TRUE(newRequests().empty());

    // Both requests name the session alone; group and version went to the server with the
    // creation.
    session->Join();
    session->Leave();
    const std::string id = Id(session->getRemoteId());
    EXPECT_EQ((std::vector<std::string>{"IGMP.Join L[" + id + "]", "IGMP.Leave L[" + id + "]"}), newRequests());
}

TEST_F(IGMPTest, ListenChecksTheFilterThenEverySourceBeforeSendingAndKeepsTheTexts)
{
    API::IGMPv3MemberSession* session = igmp->SessionV3Add("232.1.1.1");
    const std::string id = Id(session->getRemoteId());
    newRequests();
    // The state before any listen: include with no sources, held locally.
    EXPECT_EQ(MulticastSourceFilter::Include, session->SourceFilterModeGet());
    EXPECT_TRUE(session->SourceListGet().empty());
    EXPECT_EQ("3", session->GetAttributeGetters().at("Version")());
    EXPECT_EQ("include", session->GetAttributeGetters().at("SourceFilterMode")());

    session->MulticastListen(MulticastSourceFilter::Include, {"10.0.0.1", "10.000.0.2"});
    EXPECT_EQ(
        std::vector<std::string>{"IGMP.IPMulticastListen L[" + id + ",I32[1],L[S[\"10.0.0.1\"],S[\"10.0.0.2\"]]]"},
        newRequests());
    const std::vector<std::string> kept = {"10.0.0.1", "10.000.0.2"};
    EXPECT_EQ(kept, session->SourceListGet());

    // A bad filter is reported before a bad source; neither sends anything or changes the cache.
    pvtest::ExpectThrowMessage<API::PrivateExceptions::ParseEnumException>(
        [&] { session->MulticastListen(static_cast<MulticastSourceFilter>(2), {"10.0.0"}); },
        "Failed to parse enum string: 2");
    // The first source is valid, yet nothing is sent, because the whole list is checked
    // beforehand.
    EXPECT_THROW(session->MulticastListen(MulticastSourceFilter::Exclude, {"10.0.0.1", "10.0.0"}),
                 Korvanta::IPv4Address::ParseError);
    // This call passes the local checks and is refused by the server. It accounts for the single
    // request below, with 0 for exclude and an empty list.
    connected.fake.fail("IGMP.IPMulticastListen", {"TechnicalError"}, "refused");
    EXPECT_THROW(session->MulticastListen(MulticastSourceFilter::Exclude, {}), API::TechnicalError);
    EXPECT_EQ(std::vector<std::string>{"IGMP.IPMulticastListen L[" + id + ",I32[0],L[]]"}, newRequests());
    // Filter and sources are stored after the server has accepted them, so the three failures
    // leave the earlier listen in place.
    EXPECT_EQ(MulticastSourceFilter::Include, session->SourceFilterModeGet());
    EXPECT_EQ(kept, session->SourceListGet());
}

TEST_F(IGMPTest, CountersAreReadAtCreationAndMissingOnesRaise)
{
    API::IGMPv2MemberSession* session = igmp->SessionV2Add("239.1.1.1");
    newRequests();
    // Identifiers and values are parallel lists after the timestamp: 100 gets 1, 103 gets 2 and
    // then 3. Identifier 102 is left out.
    connected.fake.reply("IGMP.SessionInfo.GetCumulativeSnapshot", "L[I64[9],L[I32[100,103,103],I64[1,2,3]]]");
    API::IGMPMemberSessionInfo* info = session->SessionInfoGet();
    EXPECT_EQ(info, session->SessionInfoGet());
    const std::string infoId = Id(info->getRemoteId());
    EXPECT_EQ((std::vector<std::string>{"IGMP.SessionInfo.CreateMemberInfo L[" + Id(session->getRemoteId()) + "]",
                                        "IGMP.SessionInfo.GetCumulativeSnapshot L[" + infoId + "]"}),
              newRequests());
    EXPECT_EQ(9, info->RefreshTimestampGet());
    EXPECT_EQ(3, info->RxVersion2ReportsGet()); // the later value of an identifier sent twice
    // The counter read here is the one under identifier 102. Its absence raises instead of giving
    // 0, so a missing counter cannot be mistaken for a count of none.
    EXPECT_EQ("std::runtime_error: Key not found in stats: 102",
              pvtest::ErrorText([&] { info->RxVersion1ReportsGet(); }));

    // Three identifiers against two values. The reading is rejected as a whole, and timestamp 9
    // and count 3 from the previous one stay readable.
    connected.fake.reply("IGMP.SessionInfo.GetCumulativeSnapshot", "L[I64[10],L[I32[100,101,102],I64[1,2]]]");
    EXPECT_EQ("std::runtime_error: Deserialization failed for std::map: number of keys != number of values.",
              pvtest::ErrorText([&] { info->Refresh(); }));
    EXPECT_EQ(9, info->RefreshTimestampGet());
    EXPECT_EQ(3, info->RxVersion2ReportsGet());

    API::IGMPProtocolInfo* protocolInfo = igmp->ProtocolInfoGet();
    EXPECT_EQ(6, protocolInfo->TxVersion3ReportsGet());
    // A second engine provides protocol counters that the first one does not hold.
    API::PacketvanePort* other = connected.server->InterfaceGetByName("trunk-1-1")->PortCreate();
    other->Layer2EthIISet();
    API::IGMPProtocolInfo* foreign = other->Layer3IPv4Set()->ProtocolIgmpGet()->ProtocolInfoGet();
    // Destroying counters through the wrong engine raises, and the engine's own counters remain
    // registered.
    EXPECT_EQ("std::runtime_error: IGMPProtocol: IGMPProtocolInfo not registered.",
              pvtest::ErrorText([&] { igmp->ProtocolInfoDestroy(*foreign); }));
    EXPECT_EQ(protocolInfo, igmp->ProtocolInfoGet());
}

TEST_F(IGMPTest, CountersWhoseFirstReadingFailsAreDestroyedWithoutWaiting)
{
    API::IGMPv1MemberSession* session = igmp->SessionV1Add("239.1.1.1");
    connected.fake.fail("IGMP.ProtocolInfo.GetCumulativeSnapshot", {"TechnicalError"}, "no counters");
    connected.fake.fail("IGMP.SessionInfo.GetCumulativeSnapshot", {"TechnicalError"}, "no counters");
    // Withheld answers make sure that the failing getters do not wait for their clean-up.
    connected.fake.withhold("IGMP.ProtocolInfo.Destroy");
    connected.fake.withhold("IGMP.SessionInfo.Destroy");
    newRequests();
    EXPECT_THROW(igmp->ProtocolInfoGet(), API::TechnicalError);
    EXPECT_THROW(session->SessionInfoGet(), API::TechnicalError);
    // create, first reading, destroy of what was created (the reading names it as well)
    const std::vector<std::string> sent = settled();
    // Two groups of three: indices 0 to 2 for the protocol counters and 3 to 5 for the session
    // counters. The ASSERT keeps the indexing below within range.
    ASSERT_EQ(6u, sent.size());
    // Compares everything from the first space on, which is the argument list. The failed getter
    // returns no object to ask for its id, so the reading's argument has to supply it.
    EXPECT_EQ(sent[1].substr(sent[1].find(' ')), sent[2].substr(sent[2].find(' ')));
    EXPECT_EQ(0u, sent[2].find("IGMP.ProtocolInfo.Destroy L["));
    EXPECT_EQ(sent[4].substr(sent[4].find(' ')), sent[5].substr(sent[5].find(' ')));
    EXPECT_EQ(0u, sent[5].find("IGMP.SessionInfo.Destroy L["));
}

TEST_F(IGMPTest, TheCountersAreBuiltOnceWhateverAHandlerAsksMeanwhile)
{
    // While the first counters take their first reading, a handler asks the session for its
    // counters; a second handler would release the counters held while a spare set goes. The
    // call that builds uses the session for the whole build: the first handler is refused, so
    // there is no spare and nothing for the second one to release, and the getter returns the
    // counters that the session holds.
    API::IGMPv2MemberSession* session = igmp->SessionV2Add("239.1.1.2");
    newRequests();
    int refused = 0;
    int released = 0;
    API::IGMPMemberSessionInfo* info = nullptr;
    {
        // Counts ReentrantCall and lets other exceptions pass, so that a different failure is not
        // taken for a refusal.
        const auto refusedOr = [&](const std::function<void()>& call) {
            try {
                call();
            } catch (const API::ReentrantCall&) {
                ++refused;
            }
        };
        // Runs while the outer SessionInfoGet below waits for its first reading, when the session
        // is already in use by that call.
        pvtest::ActionInWait action(connected.fake, "IGMP.SessionInfo.GetCumulativeSnapshot",
                                    [&] { refusedOr([&] { session->SessionInfoGet(); }); });
        // Would run upon a destroy of session counters. As no second set is built, no such request
        // is expected and released stays 0.
        action.then("IGMP.SessionInfo.Destroy", [&] {
            refusedOr([&] {
                session->SessionInfoDestroy(*session->SessionInfoGet());
                ++released;
            });
        });
        info = session->SessionInfoGet();
    }
    EXPECT_EQ(1, refused);
    EXPECT_EQ(0, released);
    // One child in the session, and it is the object returned to the caller: nothing spare was
    // left registered.
    ASSERT_EQ((std::vector<API::MetaData*>{info}), session->GetMetaDataChildren());
    EXPECT_EQ(info, session->SessionInfoGet());
    const std::string infoId = Id(info->getRemoteId());
    EXPECT_EQ((std::vector<std::string>{"IGMP.SessionInfo.CreateMemberInfo L[" + Id(session->getRemoteId()) + "]",
                                        "IGMP.SessionInfo.GetCumulativeSnapshot L[" + infoId + "]"}),
              settled());
}

TEST_F(IGMPTest, SchedulesAreCreatedForTheirSessionAndRefuseOtherKinds)
{
    API::IGMPv1MemberSession* v1 = igmp->SessionV1Add("239.1.1.1");
    API::IGMPv3MemberSession* v3 = igmp->SessionV3Add("239.1.1.3");
    v3->MulticastListen(MulticastSourceFilter::Include, {"10.0.0.1"});
    const std::string v1Id = Id(v1->getRemoteId());
    const std::string v3Id = Id(v3->getRemoteId());
    newRequests();

    // The caller owns what createSchedule returns, hence the unique_ptr.
    std::unique_ptr<API::Schedule> join(v1->createSchedule(typeid(API::IGMPJoin)));
    EXPECT_NE(nullptr, dynamic_cast<API::IGMPJoin*>(join.get()));
    // The session does not list a schedule made this way.
    EXPECT_TRUE(v1->ScheduleGet().empty());
    API::IGMPLeave leave(*v1);
    // The new schedule sends an exclude filter of its own at once. It does not take over the
    // include filter and source that the session was given above.
    API::IGMPIPMulticastListen listen(*v3);
    const std::string listenId = Id(listen.getRemoteId());
    EXPECT_EQ(
        (std::vector<std::string>{"IGMP.CreateJoinSchedule L[" + v1Id + "]", "IGMP.CreateLeaveSchedule L[" + v1Id + "]",
                                  "IGMP.CreateIPMulticastListenSchedule L[" + v3Id + "]",
                                  "IGMP.Schedule.SetFilterMode L[" + listenId + ",I32[0]]"}),
        newRequests());
    EXPECT_EQ(MulticastSourceFilter::Exclude, listen.SourceFilterGet());
    EXPECT_TRUE(listen.MulticastSourcesGet().empty());

    // As with a session's listen, the address is sent in short form and kept as typed.
    listen.MulticastSourcesSet({"010.0.0.1"});
    // The second source is bad, so the valid first one is not sent either and the earlier list
    // stays in force.
    EXPECT_THROW(listen.MulticastSourcesSet({"192.168.1.1", "10.0.0"}), Korvanta::IPv4Address::ParseError);
    EXPECT_THROW(listen.SourceFilterSet(static_cast<MulticastSourceFilter>(2)),
                 API::PrivateExceptions::ParseEnumException);
    EXPECT_EQ(std::vector<std::string>{"IGMP.Schedule.SetSourceList L[" + listenId + ",L[S[\"10.0.0.1\"]]]"},
              newRequests());
    EXPECT_EQ(std::vector<std::string>{"010.0.0.1"}, listen.MulticastSourcesGet());

    // Each session is asked for a schedule kind it does not offer: version 1 for a listen, version
    // 3 for a join. The error names the session class and the kind, and no request goes out.
    const struct {
        API::IGMPMemberSession* session;
        const std::type_info& type;
        std::string text;
    } refusals[] = {
        {v1, typeid(API::IGMPIPMulticastListen),
         "Technical error: IGMPv1MemberSession::createSchedule did not implement: API::IGMPIPMulticastListen"},
        {v3, typeid(API::IGMPJoin),
         "Technical error: IGMPv3MemberSession::createSchedule did not implement: API::IGMPJoin"},
    };
    for (const auto& refusal : refusals)
        pvtest::ExpectThrowMessage<API::TechnicalError>([&] { refusal.session->createSchedule(refusal.type); },
                                                        refusal.text);
    EXPECT_TRUE(newRequests().empty());
}

TEST_F(IGMPTest, AListenScheduleWhoseFirstFilterIsRefusedIsDestroyedWithoutWaiting)
{
    API::IGMPv3MemberSession* session = igmp->SessionV3Add("239.1.1.3");
    connected.fake.fail("IGMP.Schedule.SetFilterMode", {"TechnicalError"}, "refused");
    connected.fake.withhold("Schedule.Destroy");
    newRequests();
    // The constructor itself throws, so the object's destructor does not run; the destroy has to
    // be sent on the way out of the failed construction.
    EXPECT_THROW(API::IGMPIPMulticastListen listen(*session), API::TechnicalError);
    // create, the refused filter, the destroy of the schedule the filter was for
    const std::vector<std::string> sent = settled();
    ASSERT_EQ(3u, sent.size());
    // Cuts the id out between "L[" and the first comma: "IGMP.Schedule.SetFilterMode
    // L[I64[7],I32[0]]" gives "I64[7]". No schedule object is left that could be asked for it.
    const std::string scheduleId = sent[1].substr(sent[1].find("L[") + 2, sent[1].find(',') - sent[1].find("L[") - 2);
    EXPECT_EQ("IGMP.Schedule.SetFilterMode L[" + scheduleId + ",I32[0]]", sent[1]);
    EXPECT_EQ("Schedule.Destroy L[" + scheduleId + "]", sent[2]);
}

TEST_F(IGMPTest, FinalisationGoesSessionsLastFirstThenCountersThenTheEngineUnawaited)
{
    API::IGMPv1MemberSession* first = igmp->SessionV1Add("239.1.1.1");
    API::IGMPv2MemberSession* second = igmp->SessionV2Add("239.1.1.2");
    API::IGMPMemberSessionInfo* info = second->SessionInfoGet();
    igmp->ProtocolInfoGet();
    // The ids are noted while the objects exist; after PortDestroy the pointers may no longer be
    // used.
    const std::string firstId = Id(first->getRemoteId());
    const std::string secondId = Id(second->getRemoteId());
    const std::string infoId = Id(info->getRemoteId());
    const std::string protocolInfoId = Id(igmp->ProtocolInfoGet()->getRemoteId());
    newRequests();
    // The engine's answer is held back, and Port.Destroy must still follow it.
    connected.fake.withhold("IGMP.Destroy");
    const std::size_t logged = connected.fake.log().size();
    port->GetPacketvaneInterface()->PortDestroy(*port);
    // Six requests are expected, and PortDestroy may return before the fake server has logged
    // them.
    connected.fake.waitLog(logged + 6);
    const std::vector<std::string> sent = newRequests();
    // Session counters go before their own session, the younger session before the older one, then
    // the protocol counters, the engine and finally the port.
    EXPECT_EQ((std::vector<std::string>{
                  "IGMP.SessionInfo.Destroy L[" + infoId + "]", "IGMP.DestroySession L[" + secondId + "]",
                  "IGMP.DestroySession L[" + firstId + "]", "IGMP.ProtocolInfo.Destroy L[" + protocolInfoId + "]",
                  "IGMP.Destroy L[" + igmpId + "]", "Port.Destroy L[" + portId + "]"}),
              sent);
    port = nullptr;
}

TEST_F(IGMPTest, WhatAHandlerWouldMakeWhileTheSessionsGoIsRefused)
{
    API::IGMPv1MemberSession* first = igmp->SessionV1Add("239.1.1.1");
    API::IGMPv2MemberSession* second = igmp->SessionV2Add("239.1.1.2");
    const std::string firstId = Id(first->getRemoteId());
    const std::string secondId = Id(second->getRemoteId());
    int refused = 0;
    {
        // Sessions go last first. While the last one's removal waits, a handler asks that session
        // for its counters anew and adds a session to the engine.
        pvtest::ActionInWait action(connected.fake, "IGMP.DestroySession", [&] {
            // The calls are tried one at a time, so the refusal of the first does not skip the
            // second.
            for (const std::function<void()>& call : std::vector<std::function<void()>>{
                     [&] { second->SessionInfoGet(); }, [&] { igmp->SessionV1Add("239.1.1.3"); }}) {
                try {
                    call();
                } catch (const API::ReentrantCall&) {
                    ++refused;
                }
            }
        });
        port->GetPacketvaneInterface()->PortDestroy(*port);
        port = nullptr;
        // Asked while the action is still in scope, to make sure that the handler ran as intended;
        // otherwise a refusal count would say little.
        EXPECT_TRUE(action.succeeded());
    }
    std::vector<std::string> removals;
    for (const std::string& request : connected.newShapes()) {
        // rfind with position 0 matches at the start of the text alone. Destroys of session
        // counters are kept as well, since counters made during the teardown would show up as one.
        if (request.rfind("IGMP.DestroySession ", 0) == 0 || request.rfind("IGMP.SessionInfo.Destroy ", 0) == 0)
            removals.push_back(request);
    }
    // One refusal for each call, so the handler ran during one removal and not again for the other
    // session.
    EXPECT_EQ(2, refused);
    EXPECT_EQ((std::vector<std::string>{"IGMP.DestroySession L[" + secondId + "]",
                                        "IGMP.DestroySession L[" + firstId + "]"}),
              removals);
}

TEST_F(IGMPTest, ASchedulesDeletedAfterItsSessionTouchesNothingFreed)
{
    API::IGMPv2MemberSession* session = igmp->SessionV2Add("239.1.1.2");
    API::IGMPv3MemberSession* v3 = igmp->SessionV3Add("239.1.1.3");
    // The test owns both schedules, which lets them live longer than the sessions they were made
    // for.
    auto join = std::make_unique<API::IGMPJoin>(*session);
    auto listen = std::make_unique<API::IGMPIPMulticastListen>(*v3);
    igmp->SessionDestroy(*session);
    // Destroying one session detaches its own schedule and leaves that of the other session
    // attached.
    EXPECT_TRUE(join->IsDetached());
    EXPECT_FALSE(listen->IsDetached());
    EXPECT_EQ("std::runtime_error: Schedule: its owner has been destroyed", pvtest::ErrorText([&] { join->Start(); }));
    // Deletes the schedule after its session, so its destructor runs with no owner to turn to.
    join.reset();

    port->GetPacketvaneInterface()->PortDestroy(*port); // the port takes the other session along
    port = nullptr;
    EXPECT_EQ("std::runtime_error: Schedule: its owner has been destroyed",
              pvtest::ErrorText([&] { listen->SourceFilterSet(MulticastSourceFilter::Include); }));
    // The setter raised because the owner is gone, but the getter still answers from the
    // schedule's own copy: the initial exclude, untouched by the refused include.
    EXPECT_EQ(MulticastSourceFilter::Exclude, listen->SourceFilterGet());
    listen.reset();
}

} // namespace
