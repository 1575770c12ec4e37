/*
 * Drives the MLD engine, its sessions, counters and schedules, and compares the requests they
 * send, text for text and in order. The fixture supplies the port; a test acts on the API objects
 * and then takes the requests with newRequests(), which starts a fresh list. A call whose result
 * is dropped therefore discards the requests of the set-up, and its position in the test matters.
 * Replies, failures and withheld answers are set on connected.fake before the step that meets
 * them.
 */
#include "MLDProtocol.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Exception.h"
#include "ExpectMessage.h"
#include "IPLayerSetup.h"
#include "IPv6Address.h"
#include "MLDMulticastListenerSessionInfo.h"
#include "MLDProtocolInfo.h"
#include "MLDv1MulticastListenerSession.h"
#include "MLDv1StartListening.h"
#include "MLDv1StopListening.h"
#include "MLDv2IPMulticastListen.h"
#include "MLDv2MulticastListenerSession.h"

namespace {

using API::MulticastSourceFilter;

// Writes an id the way it stands in a request, so that expected requests can be built from the
// objects' own ids: an id whose text is 12 gives I64[12].
std::string Id(const Korvanta::RPC::RemoteId& id)
{
    return "I64[" + id.toString() + "]";
}

/// The IPv6 port with its MLD engine.
class MLDTest : public pvtest::IPv6PortTest {
protected:
    // Dropping the requests sent so far leaves each test with only those it causes itself.
    MLDTest() : mld(ipv6->ProtocolMldGet()), mldId(Id(mld->getRemoteId())) { newRequests(); }

    /// The requests since the last call, once every request sent before has been answered.
    std::vector<std::string> settled()
    {
        // This request is waited for, so requests sent earlier without waiting are in the list
        // once it returns. It is the last entry itself, which is why pop_back() takes one off.
        port->MDLGet();
        std::vector<std::string> requests = newRequests();
        requests.pop_back();
        return requests;
    }

    // Has to stay declared before mldId: members are initialised in declaration order, and mldId
    // is made from the id read through this pointer.
    API::MLDProtocol* mld;
    std::string mldId;
};

TEST_F(MLDTest, AddressesTravelAndReadBackInTheirPrintedForm)
{
    // Asking again returns the same engine object, not a second one.
    EXPECT_EQ(mld, ipv6->ProtocolMldGet());
    API::MLDv1MulticastListenerSession* v1 = mld->SessionV1Add("FF02::1:3");
    API::MLDv2MulticastListenerSession* v2 = mld->SessionV2Add("ff02::1:3");
    const std::string printed = "ff02:0000:0000:0000:0000:0000:0001:0003";
    EXPECT_EQ((std::vector<std::string>{"MLD.CreateSession L[" + mldId + ",I32[1],S[\"" + printed + "\"]]",
                                        "MLD.CreateSession L[" + mldId + ",I32[2],S[\"" + printed + "\"]]"}),
              newRequests());
    EXPECT_EQ(printed, v1->MulticastAddressGet());
    EXPECT_EQ(API::MLDVersion::MLDv2, v2->VersionGet());
    // The address has two "::" and cannot be parsed. The error comes before anything is sent, as
    // the empty request list shows.
    EXPECT_THROW(mld->SessionV1Add("ff02::1::3"), Korvanta::IPv6Address::ParseError);
    EXPECT_TRUE(newRequests().empty());

    v1->ListeningStart();
    v1->ListeningStop();
    const std::string v1Id = Id(v1->getRemoteId());
    EXPECT_EQ((std::vector<std::string>{"MLD.StartListening L[" + v1Id + "]", "MLD.StopListening L[" + v1Id + "]"}),
              newRequests());

    // Exclude travels as 0, and the source address is sent in its full printed form, yet
    // SourceListGet() returns the short text that was passed in.
    v2->MulticastListen(MulticastSourceFilter::Exclude, {"2001:db8::1"});
    EXPECT_EQ(std::vector<std::string>{"MLD.IPv6MulticastListen L[" + Id(v2->getRemoteId()) +
                                       ",I32[0],L[S[\"2001:0db8:0000:0000:0000:0000:0000:0001\"]]]"},
              newRequests());
    EXPECT_EQ(std::vector<std::string>{"2001:db8::1"}, v2->SourceListGet());
    // The value 2 is neither Include nor Exclude, so the call is refused with the number in the
    // message.
    pvtest::ExpectThrowMessage<API::PrivateExceptions::ParseEnumException>(
        [&] { v2->MulticastListen(static_cast<MulticastSourceFilter>(2), {}); }, "Failed to parse enum string: 2");
    // The first address is good and the second is not. The call must fail as a whole: no request
    // is sent, and the filter and source list of the earlier call stay in place.
    EXPECT_THROW(v2->MulticastListen(MulticastSourceFilter::Include, {"2001:db8::2", "2001:db8::g"}),
                 Korvanta::IPv6Address::ParseError);
    EXPECT_TRUE(newRequests().empty());
    EXPECT_EQ(MulticastSourceFilter::Exclude, v2->SourceFilterModeGet());
    EXPECT_EQ(std::vector<std::string>{"2001:db8::1"}, v2->SourceListGet());
}

TEST_F(MLDTest, AttributesPrintTheAddressVersionAndFilter)
{
    API::MLDv2MulticastListenerSession* session = mld->SessionV2Add("ff02::1:3");
    session->MulticastListen(MulticastSourceFilter::Exclude, {"2001:db8::1", "2001:DB8::2"});
    const API::MetaData::AttributeGetters& attributes = session->GetAttributeGetters();
    std::vector<std::string> texts;
    // The texts come in the order of the attribute names. The multicast address is printed in
    // full, while the sources keep the spelling they were given, capitals included.
    for (const auto& attribute : attributes)
        texts.push_back(attribute.first + "=" + attribute.second());
    EXPECT_EQ(
        (std::vector<std::string>{"MulticastAddress=ff02:0000:0000:0000:0000:0000:0001:0003",
                                  "SourceFilterMode=exclude", "SourceList=2001:db8::1, 2001:DB8::2", "Version=2"}),
        texts);
    EXPECT_EQ("1", mld->SessionV1Add("ff02::1")->GetAttributeGetters().at("Version")());
}

TEST_F(MLDTest, CountersAreReadAtCreationAndMissingOnesRaise)
{
    API::MLDv1MulticastListenerSession* session = mld->SessionV1Add("ff02::2");
    // The reply holds the timestamp 4, then a list of keys and a list of values matched by
    // position: key 201 has the value 8. The getter for key 202 finds no entry and raises an error
    // instead of returning zero.
    connected.fake.reply("MLD.SessionInfo.GetCumulativeSnapshot", "L[I64[4],L[I32[100,201],I64[7,8]]]");
    newRequests();
    API::MLDMulticastListenerSessionInfo* info = session->SessionInfoGet();
    // The second call returns the same object and adds no request: the list below has one creation
    // and one snapshot.
    EXPECT_EQ(info, session->SessionInfoGet());
    EXPECT_EQ((std::vector<std::string>{"MLD.SessionInfo.CreateSessionInfo L[" + Id(session->getRemoteId()) + "]",
                                        "MLD.SessionInfo.GetCumulativeSnapshot L[" + Id(info->getRemoteId()) + "]"}),
              newRequests());
    EXPECT_EQ(4, info->RefreshTimestampGet());
    EXPECT_EQ(8, info->TxVersion1ListenerReportsGet());
    EXPECT_EQ("std::runtime_error: Key not found in stats: 202",
              pvtest::ErrorText([&] { info->TxVersion1ListenerDonesGet(); }));

    API::MLDProtocolInfo* protocolInfo = mld->ProtocolInfoGet();
    const std::string protocolInfoId = Id(protocolInfo->getRemoteId());
    newRequests();
    mld->ProtocolInfoDestroy(*protocolInfo);
    EXPECT_EQ(std::vector<std::string>{"MLD.ProtocolInfo.Destroy L[" + protocolInfoId + "]"}, newRequests());
    // After the destruction the next get creates a new object, recognisable by its different id.
    EXPECT_NE(protocolInfoId, Id(mld->ProtocolInfoGet()->getRemoteId()));
    session->SessionInfoDestroy(*info);
    EXPECT_EQ("std::runtime_error: API::ChildObject<API::MLDMulticastListenerSessionInfo>: value not set.",
              pvtest::ErrorText([&] { session->SessionInfoDestroy(*info); }));
}

TEST_F(MLDTest, CountersWhoseFirstReadingFailsAreDestroyedWithoutWaiting)
{
    API::MLDv2MulticastListenerSession* session = mld->SessionV2Add("ff02::2");
    connected.fake.fail("MLD.SessionInfo.GetCumulativeSnapshot", {"TechnicalError"}, "no counters");
    // With the answer to Destroy held back, code that waited for it would be stuck in
    // SessionInfoGet() instead of passing on the error.
    connected.fake.withhold("MLD.SessionInfo.Destroy");
    newRequests();
    EXPECT_THROW(session->SessionInfoGet(), API::TechnicalError);
    const std::vector<std::string> sent = settled();
    ASSERT_EQ(3u, sent.size());
    // SessionInfoGet() threw, so there is no object to ask for the id. Comparing the two requests
    // from their first blank onwards shows that Destroy names the same id as the failed snapshot.
    EXPECT_EQ(sent[1].substr(sent[1].find(' ')), sent[2].substr(sent[2].find(' ')));
    EXPECT_EQ(0u, sent[2].find("MLD.SessionInfo.Destroy L["));
}

TEST_F(MLDTest, SchedulesAreCreatedForTheirSessionAndRefuseOtherKinds)
{
    API::MLDv1MulticastListenerSession* v1 = mld->SessionV1Add("ff02::1");
    API::MLDv2MulticastListenerSession* v2 = mld->SessionV2Add("ff02::2");
    // The session is set to Include so that it differs from the Exclude a new listen schedule
    // starts with; the checks below can then tell that the schedule does not copy the session's
    // filter.
    v2->MulticastListen(MulticastSourceFilter::Include, {});
    const std::string v1Id = Id(v1->getRemoteId());
    newRequests();
    // The caller owns the schedule that createSchedule returns, hence the unique_ptr.
    std::unique_ptr<API::Schedule> stop(v1->createSchedule(typeid(API::MLDv1StopListening)));
    EXPECT_NE(nullptr, dynamic_cast<API::MLDv1StopListening*>(stop.get()));
    API::MLDv1StartListening start(*v1);
    API::MLDv2IPMulticastListen listen(*v2);
    const std::string listenId = Id(listen.getRemoteId());
    // Constructing the listen schedule sends two requests: its creation, then its starting filter,
    // Exclude, as 0.
    EXPECT_EQ(
        (std::vector<std::string>{"MLD.CreateStopSchedule L[" + v1Id + "]", "MLD.CreateStartSchedule L[" + v1Id + "]",
                                  "MLD.CreateIPMulticastListenSchedule L[" + Id(v2->getRemoteId()) + "]",
                                  "MLD.Schedule.SetFilterMode L[" + listenId + ",I32[0]]"}),
        newRequests());
    // Creating schedules does not add them to the session's own list.
    EXPECT_TRUE(v1->ScheduleGet().empty());
    EXPECT_EQ(MulticastSourceFilter::Exclude, listen.SourceFilterGet());
    EXPECT_EQ(MulticastSourceFilter::Include, v2->SourceFilterModeGet());

    listen.MulticastSourcesSet({"2001:db8::5", "2001:db8::6"});
    listen.SourceFilterSet(MulticastSourceFilter::Include);
    EXPECT_EQ((std::vector<std::string>{"MLD.Schedule.SetSourceList L[" + listenId +
                                            ",L[S[\"2001:0db8:0000:0000:0000:0000:0000:0005\"],"
                                            "S[\"2001:0db8:0000:0000:0000:0000:0000:0006\"]]]",
                                        "MLD.Schedule.SetFilterMode L[" + listenId + ",I32[1]]"}),
              newRequests());
    EXPECT_EQ((std::vector<std::string>{"2001:db8::5", "2001:db8::6"}), listen.MulticastSourcesGet());

    // A session refuses schedule types of the other version by name, before it sends a request.
    pvtest::ExpectThrowMessage<API::TechnicalError>(
        [&] { v2->createSchedule(typeid(API::MLDv1StartListening)); },
        "Technical error: MLDv2MulticastListenerSession::createSchedule did not implement: API::MLDv1StartListening");
    pvtest::ExpectThrowMessage<API::TechnicalError>([&] { v1->createSchedule(typeid(API::MLDv2IPMulticastListen)); },
                                                    "Technical error: MLDv1MulticastListenerSession::createSchedule "
                                                    "did not implement: API::MLDv2IPMulticastListen");
    EXPECT_TRUE(newRequests().empty());
}

TEST_F(MLDTest, AListenScheduleWhoseFirstFilterIsRefusedIsDestroyedWithoutWaiting)
{
    API::MLDv2MulticastListenerSession* session = mld->SessionV2Add("ff02::2");
    connected.fake.fail("MLD.Schedule.SetFilterMode", {"TechnicalError"}, "refused");
    // The destruction is left unanswered, so a constructor that waited for it before throwing
    // would not return.
    connected.fake.withhold("Schedule.Destroy");
    newRequests();
    EXPECT_THROW(API::MLDv2IPMulticastListen listen(*session), API::TechnicalError);
    const std::vector<std::string> sent = settled();
    ASSERT_EQ(3u, sent.size());
    // The constructor threw, so the id is cut from the SetFilterMode request, between "L[" and the
    // first comma: "L[I64[12],I32[0]]" gives I64[12].
    const std::string scheduleId = sent[1].substr(sent[1].find("L[") + 2, sent[1].find(',') - sent[1].find("L[") - 2);
    EXPECT_EQ("Schedule.Destroy L[" + scheduleId + "]", sent[2]);
}

TEST_F(MLDTest, FinalisationDestroysTheEngineFirstThenSessionsLastFirstThenCounters)
{
    API::MLDv1MulticastListenerSession* first = mld->SessionV1Add("ff02::1");
    API::MLDv2MulticastListenerSession* second = mld->SessionV2Add("ff02::2");
    // The ids are saved as text now, because the objects cannot be asked once the port is
    // destroyed.
    const std::string infoId = Id(second->SessionInfoGet()->getRemoteId());
    const std::string protocolInfoId = Id(mld->ProtocolInfoGet()->getRemoteId());
    const std::string firstId = Id(first->getRemoteId());
    const std::string secondId = Id(second->getRemoteId());
    newRequests();
    // The log length before the destruction is the base for the wait below: six more entries, one
    // for each expected request. Comparing earlier could see a shorter list.
    const std::size_t logged = connected.fake.log().size();
    port->GetPacketvaneInterface()->PortDestroy(*port);
    port = nullptr;
    connected.fake.waitLog(logged + 6);
    EXPECT_EQ((std::vector<std::string>{
                  "MLD.Destroy L[" + mldId + "]", "MLD.SessionInfo.Destroy L[" + infoId + "]",
                  "MLD.DestroySession L[" + secondId + "]", "MLD.DestroySession L[" + firstId + "]",
                  "MLD.ProtocolInfo.Destroy L[" + protocolInfoId + "]", "Port.Destroy L[" + portId + "]"}),
              newRequests());
}

TEST_F(MLDTest, ASchedulesDeletedAfterItsSessionTouchesNothingFreed)
{
    API::MLDv1MulticastListenerSession* session = mld->SessionV1Add("ff02::1");
    API::MLDv2MulticastListenerSession* v2 = mld->SessionV2Add("ff02::2");
    // Both schedules are held here and so outlive their sessions: one loses its session through
    // SessionDestroy, the other through the destruction of the whole port.
    auto start = std::make_unique<API::MLDv1StartListening>(*session);
    auto listen = std::make_unique<API::MLDv2IPMulticastListen>(*v2);
    mld->SessionDestroy(*session);
    EXPECT_TRUE(start->IsDetached());
    start.reset();
    port->GetPacketvaneInterface()->PortDestroy(*port);
    port = nullptr;
    // The listen schedule object still exists, but its session went with the port; using it has to
    // raise an error, and deleting it afterwards must work too.
    EXPECT_EQ("std::runtime_error: Schedule: its owner has been destroyed",
              pvtest::ErrorText([&] { listen->MulticastSourcesSet({}); }));
    listen.reset();
}

} // namespace
