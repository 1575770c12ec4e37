/*
 * Checks the TCP view of an HTTP session against a fake server: its creation, connection state,
 * settings and counter snapshot. Making the view fetches the snapshot at once, so a test that
 * needs particular counters scripts the reply before it first asks for the view, or calls
 * Refresh() afterwards. A snapshot reply holds a timestamp and two parallel lists, counter
 * identifiers and their values; a getter whose counter is absent throws and names it. The last
 * test sets up its own server to check that several snapshots are refreshed by one batch request.
 */
#include "TCPSessionInfo.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CapturedLog.h"
#include "DataSize.h"
#include "Duration.h"
#include "Exception.h"
#include "ExpectMessage.h"
#include "HTTPSessionInfo.h"
#include "HTTPSetup.h"
#include "Packetvane.h"
#include "TCPResultSnapshot.h"

namespace {

using API::TCPConnectionState;
using API::TCPResultSnapshot;
using API::TCPSessionInfo;

/// A port with an HTTP client whose session information exists; its requests are read.
class TCPSessionInfoTest : public pvtest::HTTPPortTest {
protected:
    // The HTTP session information is made here and its requests are read away, so a test's first
    // read starts with what the TCP view sends.
    TCPSessionInfoTest()
    {
        http = client->HttpSessionInfoGet();
        // The creation request carries the HTTP session's identifier, while the snapshot request
        // carries the TCP view's own, which IdOf() gives.
        httpId = "L[I64[" + http->getRemoteId().toString() + "]]";
        newRequests();
    }

    /// "L[I64[<id>]]" of a TCP session information.
    static std::string IdOf(const TCPSessionInfo& info) { return "L[I64[" + info.getRemoteId().toString() + "]]"; }

    API::HTTPSessionInfo* http = nullptr;
    std::string httpId;
};

TEST_F(TCPSessionInfoTest, IsCreatedForTheHTTPSessionOnceAndFetchesItsSnapshotWhenMade)
{
    TCPSessionInfo* info = http->TcpSessionInfoGet();
    // Making the view fetches its snapshot at once, so that the HTTP session's description and
    // refresh include it from the start.
    EXPECT_EQ((std::vector<std::string>{"TCP.SessionInfo.Create " + httpId,
                                        "TCP.SessionInfo.GetCumulativeSnapshot " + IdOf(*info)}),
              newRequests());
    EXPECT_EQ(info, http->TcpSessionInfoGet());
    TCPResultSnapshot* snapshot = info->ResultGet();
    EXPECT_EQ(snapshot, info->ResultGet());
    EXPECT_EQ(std::vector<std::string>{}, newRequests()) << "the first ResultGet() sends nothing more";
    // No snapshot reply was scripted, so these two values are the fake's default answer.
    EXPECT_EQ(10, snapshot->TxSegmentCountTotalGet());
    EXPECT_EQ(1700000002000000000, snapshot->RefreshTimestampGet());

    // A refused creation, or a refused first fetch, keeps nothing, so the next call asks again.
    connected.fake.reply("HTTP.Server.GetClientIdentifiers", "S[\"c\"]");
    // A second HTTP session is needed because the first already keeps its view and would send no
    // further creation request.
    API::HTTPSessionInfo* other = server->HttpSessionInfoGet("c");
    newRequests();
    connected.fake.fail("TCP.SessionInfo.Create", {"DomainError", "ConfigError"}, "no");
    EXPECT_THROW(other->TcpSessionInfoGet(), API::ConfigError);
    connected.fake.reset("TCP.SessionInfo.Create");
    connected.fake.fail("TCP.SessionInfo.GetCumulativeSnapshot", {"DomainError", "ConfigError"}, "no");
    EXPECT_THROW(other->TcpSessionInfoGet(), API::ConfigError);
    connected.fake.reset("TCP.SessionInfo.GetCumulativeSnapshot");
    EXPECT_NE(nullptr, other->TcpSessionInfoGet());
    // Three attempts are recorded: a refused creation; a creation followed by a refused fetch;
    // then both again, successfully. The third creation shows that the view from the second
    // attempt was not kept for a retry of the fetch alone.
    EXPECT_EQ((std::vector<std::string>{"TCP.SessionInfo.Create", "TCP.SessionInfo.Create",
                                        "TCP.SessionInfo.GetCumulativeSnapshot", "TCP.SessionInfo.Create",
                                        "TCP.SessionInfo.GetCumulativeSnapshot"}),
              newCommands());
}

TEST_F(TCPSessionInfoTest, TheStateIsAskedEachTimeAndAStateOutsideTheTableIsClosedWithAnErrorLine)
{
    TCPSessionInfo* info = http->TcpSessionInfoGet();
    pvtest::CapturedLog log(Korvanta::Logging::ERROR);
    // 1 and 11 are the ends of the accepted range, and 0 and 12 lie just outside it. CLOSED is
    // both the meaning of 1 and the fallback, so the log line is what tells the two apart.
    const struct {
        int wire;
        TCPConnectionState state;
        bool logged;
    } cases[] = {
        {1, TCPConnectionState::CLOSED, false},      {5, TCPConnectionState::ESTABLISHED, false},
        {11, TCPConnectionState::TIME_WAIT, false},  {0, TCPConnectionState::CLOSED, true},
        {12, TCPConnectionState::CLOSED, true},      {-3, TCPConnectionState::CLOSED, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wire);
        // The captured log keeps growing over the rows, so the count is compared with the one
        // before the call: one more line for an invalid state, none for a valid one.
        const std::size_t before = log.lines().size();
        // One view serves all rows, so a remembered answer would show at once: the first row gives
        // CLOSED and the second expects ESTABLISHED.
        connected.fake.reply("TCP.SessionInfo.GetConnectionState", "I32[" + std::to_string(c.wire) + "]");
        EXPECT_EQ(c.state, info->ConnectionStateGet());
        EXPECT_EQ(c.logged, log.contains(Korvanta::Logging::ERROR, "Invalid connection state: " + std::to_string(c.wire)));
        EXPECT_EQ(c.logged ? before + 1 : before, log.lines().size());
    }
}

TEST_F(TCPSessionInfoTest, TheSettingsAreAskedOnceOnlyAfterAGoodAnswer)
{
    TCPSessionInfo* info = http->TcpSessionInfoGet();
    newRequests();
    // An unknown name throws and must not be remembered. That is why the algorithm command is
    // expected twice below, once for this answer and once for the good one, although the getter is
    // called three times.
    connected.fake.reply("TCP.SessionInfo.GetCongestionAvoidanceAlgorithm", "S[\"Vegas\"]");
    EXPECT_THROW(info->CongestionAvoidanceAlgorithmGet(), API::PrivateExceptions::InvalidCongestionAvoider);
    connected.fake.reply("TCP.SessionInfo.GetCongestionAvoidanceAlgorithm", "S[\"SACK-with-Cubic\"]");
    // The first round asks for each setting and the second must send nothing. The false answer of
    // PragueIsEnabled() has to be remembered as well, not mistaken for a value still to be
    // fetched.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(API::TCPCongestionAvoidanceAlgorithm::SackWithCubic, info->CongestionAvoidanceAlgorithmGet());
        EXPECT_EQ(1460, info->MaximumSegmentSizeGet());
        EXPECT_FALSE(info->PragueIsEnabled());
    }
    EXPECT_EQ((std::vector<std::string>{"TCP.SessionInfo.GetCongestionAvoidanceAlgorithm",
                                        "TCP.SessionInfo.GetCongestionAvoidanceAlgorithm",
                                        "TCP.SessionInfo.GetMaximumSegmentSize", "TCP.SessionInfo.IsPragueEnabled"}),
              newCommands());
}

/// A snapshot reply whose counter map holds every identifier of `ids` with the value id * 10.
std::string SnapshotWith(const std::vector<int>& ids)
{
    std::string keys, values;
    // Both lists grow in the same pass, so a value stands at the position of its identifier.
    // SnapshotWith({290, 180}) gives "L[I64[77],L[I32[290,180],I64[2900,1800]]]"; the timestamp is
    // 77 whatever the identifiers.
    for (int id : ids) {
        keys += (keys.empty() ? "" : ",") + std::to_string(id);
        values += (values.empty() ? "" : ",") + std::to_string(id * 10);
    }
    return "L[I64[77],L[I32[" + keys + "],I64[" + values + "]]]";
}

// The identifiers are all different, so a getter that reads a neighbouring counter returns another
// value: 230 gives 2300 and 232 gives 2320. A counter missing from this list makes its getter
// throw in the test below.
const std::vector<int> kAllCounters = {100, 110, 120, 130, 140, 150, 160, 170, 180, 190, 200, 210, 220, 230, 232,
                                       240, 242, 250, 252, 260, 270, 280, 290, 300, 310, 312, 320, 330, 340, 350,
                                       360, 362, 370, 372, 380, 390, 392, 400, 402, 410, 420, 430, 440};

TEST_F(TCPSessionInfoTest, EachCounterGetterReadsItsOwnCounterAndNamesItWhenMissing)
{
    const struct {
        const char* name;
        // Each row's lambda captures nothing, so it converts to a plain function pointer, and it
        // widens the getter's result to long long so that all rows fit one table.
        long long (*get)(const TCPResultSnapshot&);
        long long value;     // with every counter present (id * 10)
        // A getter that adds two counters names the one it reads first. TxByteCountTotalGet()
        // expects 1800 + 1900 = 3700 with all counters present and "TxHeaderBytes" with none.
        const char* missing; // the counter named when the map is empty
    } cases[] = {
#define PV_CASE(getter, value, missing) {#getter, [](const TCPResultSnapshot& s) -> long long { return s.getter(); }, value, missing}
        PV_CASE(TxSegmentCountTotalGet, 1500, "TxSegments"),
        PV_CASE(RxSegmentCountTotalGet, 1300, "RxSegments"),
        PV_CASE(RxSegmentCountOutOfOrderGet, 1400, "RxOutOfOrder"),
        PV_CASE(TxByteCountHeaderGet, 1800, "TxHeaderBytes"),
        PV_CASE(TxByteCountPayloadGet, 1900, "TxPayloadBytes"),
        PV_CASE(TxByteCountTotalGet, 3700, "TxHeaderBytes"),
        PV_CASE(RxByteCountHeaderGet, 1600, "RxHeaderBytes"),
        PV_CASE(RxByteCountPayloadGet, 1700, "RxPayloadBytes"),
        PV_CASE(RxByteCountTotalGet, 3300, "RxHeaderBytes"),
        PV_CASE(ReceiverWindowCurrentGet, 2000, "CurrentReceiverWindow"),
        PV_CASE(ReceiverWindowMinimumGet, 2100, "MinimumReceiverWindow"),
        PV_CASE(ReceiverWindowMaximumGet, 2200, "MaximumReceiverWindow"),
        PV_CASE(CongestionWindowCurrentGet, 2300, "CurrentCongestionWindow"),
        PV_CASE(CongestionWindowMinimumGet, 2400, "MinimumCongestionWindow"),
        PV_CASE(CongestionWindowMaximumGet, 2500, "MaximumCongestionWindow"),
        PV_CASE(RxLocalCongestionNotificationCountGet, 4300, "LocalCongestionNotifications"),
        PV_CASE(RxRemoteCongestionNotificationCountGet, 4400, "RemoteCongestionNotifications"),
        PV_CASE(FlightSizeCurrentGet, 2320, "CurrentFlightSize"),
        PV_CASE(FlightSizeMinimumGet, 2420, "MinimumFlightSize"),
        PV_CASE(FlightSizeMaximumGet, 2520, "MaximumFlightSize"),
        PV_CASE(SlowStartThresholdCurrentGet, 2600, "CurrentSlowStartThreshold"),
        PV_CASE(SlowStartThresholdMinimumGet, 2700, "MinimumSlowStartThreshold"),
        PV_CASE(SlowStartThresholdMaximumGet, 2800, "MaximumSlowStartThreshold"),
        PV_CASE(RoundTripTimeMinimumGet, 3200, "MinimumRoundTripTime"),
        PV_CASE(RoundTripTimeMaximumGet, 3300, "MaximumRoundTripTime"),
        PV_CASE(RoundTripTimeCurrentGet, 3100, "CurrentRoundTripTime"),
        PV_CASE(RoundTripTimeAverageGet, 3120, "AverageRoundTripTime"),
        PV_CASE(RetransmissionCountTotalGet, 5900, "RxtFast"),
        PV_CASE(RetransmissionCountFastGet, 2900, "RxtFast"),
        PV_CASE(RetransmissionCountSlowGet, 3000, "RxtExpired"),
        PV_CASE(TimestampSynSentGet, 3700, "TimeSynSent"),
        PV_CASE(TimestampSynReceivedGet, 3600, "TimeSynReceived"),
        PV_CASE(TimestampEstablishedGet, 3800, "TimeEstablished"),
        PV_CASE(TimestampFinSentGet, 4000, "TimeFinSent"),
        PV_CASE(TimestampFinReceivedGet, 3900, "TimeFinReceived"),
        PV_CASE(NumberOfSynSentGet, 3720, "NumSynSent"),
        PV_CASE(NumberOfSynReceivedGet, 3620, "NumSynReceived"),
        PV_CASE(NumberOfFinSentGet, 4020, "NumFinSent"),
        PV_CASE(NumberOfFinReceivedGet, 3920, "NumFinReceived"),
        PV_CASE(TxTimestampLastGet, 3500, "TimeLastSent"),
        PV_CASE(RxTimestampLastGet, 3400, "TimeLastReceived"),
        PV_CASE(IntervalDurationGet, 4200, "IntervalDuration"),
        PV_CASE(TimestampGet, 1000, "TimeSnapshotCreated"),
        PV_CASE(TimeSnapshotRequested, 1200, "TimeSnapshotRequested"),
        PV_CASE(TimeFirstSnapshotCreated, 1100, "TimeFirstSnapshotCreated"),
#undef PV_CASE
    };
    // This must be scripted before TcpSessionInfoGet(), which already fetches the snapshot;
    // ResultGet() then sends nothing more.
    connected.fake.reply("TCP.SessionInfo.GetCumulativeSnapshot", SnapshotWith(kAllCounters));
    TCPResultSnapshot* snapshot = http->TcpSessionInfoGet()->ResultGet();
    for (const auto& c : cases)
        EXPECT_EQ(c.value, c.get(*snapshot)) << c.name;
    // Counter 410 holds 4100, which is no known state. The snapshot hands the number on as it is,
    // unlike the view's own ConnectionStateGet(), which turns an unknown state into CLOSED.
    EXPECT_EQ(static_cast<TCPConnectionState>(4100), snapshot->ConnectionStateGet());

    // The reply is well formed but has no counters. The refresh must succeed and replace the old
    // map instead of merging into it; otherwise the getters would still return the values read
    // above.
    connected.fake.reply("TCP.SessionInfo.GetCumulativeSnapshot", "L[I64[78],L[I32[],I64[]]]");
    snapshot->Refresh();
    EXPECT_EQ(78, snapshot->RefreshTimestampGet());
    for (const auto& c : cases)
        pvtest::ExpectThrowMessage<API::PrivateExceptions::CounterUnavailable>(
            [&] { c.get(*snapshot); }, std::string("The counter ") + c.missing + " is unavailable");
}

TEST_F(TCPSessionInfoTest, SumsNameTheirFirstMissingCounterAndAttributesReadTheirCounters)
{
    // The view is made with the fake's default snapshot, so each reply scripted from here on takes
    // effect at the next Refresh().
    TCPResultSnapshot* snapshot = http->TcpSessionInfoGet()->ResultGet();
    // Only the second part of each sum present: the first part is named.
    connected.fake.reply("TCP.SessionInfo.GetCumulativeSnapshot", SnapshotWith({300, 190}));
    snapshot->Refresh();
    // The part that is present can still be read by itself; it is the sum that fails.
    EXPECT_EQ(3000, snapshot->RetransmissionCountSlowGet());
    pvtest::ExpectThrowMessage<API::PrivateExceptions::CounterUnavailable>(
        [&] { snapshot->RetransmissionCountTotalGet(); }, "The counter RxtFast is unavailable");
    // The opposite case: the first part of each sum is present, so the second is named.
    connected.fake.reply("TCP.SessionInfo.GetCumulativeSnapshot", SnapshotWith({290, 180}));
    snapshot->Refresh();
    pvtest::ExpectThrowMessage<API::PrivateExceptions::CounterUnavailable>(
        [&] { snapshot->RetransmissionCountTotalGet(); }, "The counter RxtExpired is unavailable");
    pvtest::ExpectThrowMessage<API::PrivateExceptions::CounterUnavailable>(
        [&] { snapshot->TxByteCountTotalGet(); }, "The counter TxPayloadBytes is unavailable");

    // The getter is looked up and called anew each time, so the text reflects the latest refresh.
    // An unknown attribute name throws from at().
    const auto text = [snapshot](const char* name) { return snapshot->GetAttributeGetters().at(name)(); };
    // FIN times: "(not available)" while the count is 0, whatever the time; else relative to 110.
    connected.fake.reply("TCP.SessionInfo.GetCumulativeSnapshot",
                         "L[I64[1],L[I32[110,400,402,392,340,160,170],I64[1000,4000,0,1,0,100,0]]]");
    snapshot->Refresh();
    // Counter 402 is 0, so the time in counter 400, 4000, is ignored. For the received FIN the
    // count in 392 is 1, so its time is needed, and as 390 is absent the getter throws.
    EXPECT_EQ("(not available)", text("Time.FinSent"));
    pvtest::ExpectThrowMessage<API::PrivateExceptions::CounterUnavailable>(
        [&] { text("Time.FinReceived"); }, "The counter TimeFinReceived is unavailable");
    // Counter 340 is 0 and counter 110 is 1000, so the text shows 0 - 1000 = -1000: an earlier
    // time stays negative and is not cut off at zero.
    EXPECT_EQ(API::Duration(-1000).toString(), text("Rx.Time.Last"));
    EXPECT_EQ("(unknown)", text("Rx.ByteCount.Rate"));
    EXPECT_EQ("Cumulative", text("Cumulative/Interval"));
    // Counters 160 and 170 add up to 100 + 0. A part that is present with the value 0 counts as
    // available.
    EXPECT_EQ(API::DataSize(100).toString(), text("Rx.ByteCount.Total"));
    EXPECT_EQ(41u, snapshot->GetAttributeGetters().size());
}

TEST(TCPSessionInfoBulkTest, SnapshotsOfOneServerAreRefreshedInOneBatchInListOrder)
{
    // The batch command is advertised before ServerAdd() connects, so this test builds its own
    // fake server instead of using the fixture.
    pvtest::FakeServer fake;
    fake.reply("Server.GetInterfaces", pvtest::InterfacesText(pvtest::TwoTrunksAndNonTrunk()));
    fake.advertise({"TCP.SessionInfo.GetCumulativeSnapshot/Batch"});
    API::PacketvaneServer* connected = API::Packetvane::InstanceGet()->ServerAdd(fake.address(), fake.port());
    API::PacketvanePort* port = connected->PortCreate("trunk-1-1");
    // Two HTTP clients on one port give two separate snapshots. Each is fetched singly while being
    // made, before the log position is taken below, so those requests do not count.
    TCPResultSnapshot* a = port->ProtocolHttpClientAdd()->HttpSessionInfoGet()->TcpSessionInfoGet()->ResultGet();
    TCPResultSnapshot* b = port->ProtocolHttpClientAdd()->HttpSessionInfoGet()->TcpSessionInfoGet()->ResultGet();
    fake.reply("TCP.SessionInfo.GetCumulativeSnapshot/Batch",
               "L[L[I64[5],L[I32[130],I64[6]]],L[I64[7],L[I32[130],I64[8]]]]");
    const std::size_t logged = fake.log().size();
    // The list is in the reverse of the order of creation, to show that answers are matched by
    // place in the list: the first element (timestamp 5, 6 segments) goes to b and the second
    // (timestamp 7, 8 segments) to a.
    API::Packetvane::InstanceGet()->ResultsRefresh({b, a});
    EXPECT_EQ(std::vector<std::string>{"TCP.SessionInfo.GetCumulativeSnapshot/Batch"}, fake.loggedCommands(logged));
    EXPECT_EQ(6, b->RxSegmentCountTotalGet());
    EXPECT_EQ(5, b->RefreshTimestampGet());
    EXPECT_EQ(8, a->RxSegmentCountTotalGet());
    // The library instance outlives this test while the fake server ends with it, so the
    // connection has to be removed here. Both snapshot pointers must not be used after this.
    API::Packetvane::InstanceGet()->ServerRemove(*connected);
}

} // namespace
