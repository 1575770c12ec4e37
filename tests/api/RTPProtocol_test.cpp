/*
 * Checks what the calls on RTP and RTCP sessions of a port put on the wire and what the client
 * keeps of them. A fake server logs requests as text and can be told to refuse a command or to
 * give a prepared reply. The tests make some calls, compare newRequests() with the expected text,
 * and then read the getters to see what was kept. Since newRequests() hands over only what came in
 * since its last call, the order of the steps matters, and some calls serve only to empty the log.
 * The cases cover adding and removing sessions, setters with their cached values, starting and
 * stopping, raw byte settings and the reading of captured packets.
 */
#include "RTPProtocol.h"

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "ActionInWait.h"
#include "CapturedLog.h"
#include "Exception.h"
#include "RTCPProtocol.h"
#include "RTPSessionInfo.h"
#include "RTPSetup.h"

namespace {

using API::RTPProtocol;
using Encryption = RTPProtocol::EncryptionProtocol;
using Authentication = RTPProtocol::AuthenticationProtocol;

// Goes through a stream because std::to_string would print a double with six decimals: 0.25 comes
// out as "0.25" here, not "0.250000". A bool comes out as "1" or "0".
template <class T>
std::string Text(const T& value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

// The cast gives the enumeration's number, so a test can use a number without needing a name for
// it: Encryption(-7) becomes "-7".
template <class E>
std::string Number(E value)
{
    return std::to_string(static_cast<int>(value));
}

class RTPSessionsOnAPortTest : public pvtest::EthernetPortTest {
protected:
    /// The requests since the last call, after a blocking request of the port that proves every
    /// request sent before it has reached the server's log.
    std::vector<std::string> requestsBeforeAnMdlRead()
    {
        port->MDLGet();
        std::vector<std::string> requests = newRequests();
        // The read of the MDL is the newest request and serves as an end mark. It is checked and
        // then dropped, so an empty result means that nothing was sent before it.
        EXPECT_EQ("Port.GetMDL L[" + portId + "]", requests.back());
        requests.pop_back();
        return requests;
    }

    /// Adding two sessions of one kind sends one creation each for the port and lists them in
    /// order; removal sends nothing (also for a session that `start` set running) and a refused
    /// creation lists nothing.
    template <class S, class Start>
    void expectAddGetRemove(S* (API::PacketvanePort::*add)(), std::vector<S*> (API::PacketvanePort::*get)(),
                            void (API::PacketvanePort::*remove)(S&), const std::string& create, Start start)
    {
        // The member pointers let RTP and RTCP sessions run through the same steps; std::invoke
        // applies them to the port pointer.
        auto* first = std::invoke(add, port);
        auto* second = std::invoke(add, port);
        // Two sessions with the same remote id would be one object to the server, and requests for
        // one would reach the other.
        EXPECT_NE(first->getRemoteId().toString(), second->getRemoteId().toString());
        EXPECT_EQ((std::vector<std::string>{create + " L[" + portId + "]", create + " L[" + portId + "]"}),
                  newRequests());
        EXPECT_EQ((std::vector<decltype(first)>{first, second}), std::invoke(get, port));
        start(*first);
        // Drops whatever `start` sent, so that the check after the removal sees only requests
        // caused by the removal.
        newRequests();

        std::invoke(remove, port, *first);
        std::invoke(remove, port, *first); // no longer held: nothing happens
        EXPECT_EQ((std::vector<decltype(first)>{second}), std::invoke(get, port));
        // Looking at the log straight after the removal could miss a request still on its way; the
        // blocking read closes that gap.
        EXPECT_TRUE(requestsBeforeAnMdlRead().empty());

        connected.fake.fail(create, {"DomainError"}, "no more sessions");
        EXPECT_THROW(std::invoke(add, port), API::DomainError);
        // The refused session must not appear in the list, not even as an empty entry, and the one
        // held before must still be there.
        EXPECT_EQ((std::vector<decltype(first)>{second}), std::invoke(get, port));
        connected.fake.reset(create);
        std::invoke(remove, port, *second);
        // A refused creation is logged too. Left in the log, it would spoil the next run of these
        // steps in the same test, which expects exactly two creations at its start.
        newRequests();
    }
};

TEST_F(RTPSessionsOnAPortTest, AddingSendsOneCreateForThePortAndRemovingSendsNothing)
{
    // SessionCreate starts the inbound side, so the first session is running when it is removed,
    // and the removal still has to send no stop.
    expectAddGetRemove(&API::PacketvanePort::ProtocolRtpAdd, &API::PacketvanePort::ProtocolRtpGet,
                       &API::PacketvanePort::ProtocolRtpRemove, "RTP.Create",
                       [](RTPProtocol& rtp) { rtp.SessionCreate(); });
    // RTCP sessions are set running by a destination instead. The second run shares the connection
    // and the log with the first.
    expectAddGetRemove(&API::PacketvanePort::ProtocolRtcpAdd, &API::PacketvanePort::ProtocolRtcpGet,
                       &API::PacketvanePort::ProtocolRtcpRemove, "RTCP.Create",
                       [](API::RTCPProtocol& rtcp) { rtcp.SessionAddDestination("10.0.0.1", 5005); });
}

using RTPProtocolTest = pvtest::RTPPortTest;

// Each getter has to give its starting value out of the client's own memory. The empty log at the
// end is the real proof: a getter that asked the server could return the same zeros.
TEST_F(RTPProtocolTest, AFreshSessionAnswersFromItsCacheWithoutAsking)
{
    EXPECT_EQ(0, session->LocalPortGet());
    EXPECT_EQ(0, session->RemotePortGet());
    EXPECT_EQ("", session->RemoteAddressGet());
    EXPECT_EQ(0, session->LocalSSRCGet());
    EXPECT_EQ(0, session->OutboundInterPacketGapGet());
    EXPECT_EQ(0, session->OutboundMinimumPacketSizeGet());
    // The braces give the enumeration the number 0, whatever name that number has.
    EXPECT_EQ(Encryption{}, session->OutboundEncryptionProtocolGet());
    EXPECT_EQ(Authentication{}, session->OutboundAuthenticationProtocolGet());
    EXPECT_EQ(0.0, session->OutboundLossFractionGet());
    EXPECT_TRUE(session->OutboundContribSourceGet().empty());
    EXPECT_EQ(0u, session->OutboundInitialTimeStampGet());
    EXPECT_FALSE(session->OutboundForceWrongMacGet());
    EXPECT_EQ(0.0, session->InboundTimeStampUnitsGet());
    EXPECT_EQ(Encryption{}, session->InboundEncryptionProtocolGet());
    EXPECT_EQ(Authentication{}, session->InboundAuthenticationProtocolGet());
    // Both calls have to return the same pointer, so a caller may hold on to the session
    // information.
    EXPECT_EQ(session->SessionInfo(), session->SessionInfo());
    EXPECT_EQ(port, session->PortGet());
    EXPECT_TRUE(newRequests().empty());
}

using SetterCase = pvtest::SessionSetter<RTPProtocol>;

TEST_F(RTPProtocolTest, SettersSendThenKeepAndARefusedValueLeavesTheCache)
{
    // Each row holds the command, the call that sets the value, the argument text expected in the
    // request, a reader for the cached value and the text it should give. Several values are
    // chosen for their width or sign: 20000000000 does not fit in 32 bits and so shows that the
    // gap travels as 64 bits, while 70000 and -1 show that the client passes on numbers without a
    // range check of its own. The payload buffer size is only checked on the wire: its reader
    // returns an empty string whatever the session holds.
    const std::vector<SetterCase> cases = {
        {"RTP.SetLocalPort", [](RTPProtocol& s) { s.LocalPortSet(5004); }, "I32[5004]",
         [](const RTPProtocol& s) { return Text(s.LocalPortGet()); }, "5004"},
        {"RTP.SetRemoteAddress", [](RTPProtocol& s) { s.RemoteAddressSet("10.0.0.9"); }, "S[\"10.0.0.9\"]",
         [](const RTPProtocol& s) { return s.RemoteAddressGet(); }, "10.0.0.9"},
        {"RTP.SetRemotePort", [](RTPProtocol& s) { s.RemotePortSet(70000); }, "I32[70000]",
         [](const RTPProtocol& s) { return Text(s.RemotePortGet()); }, "70000"},
        {"RTP.SetLocalSSRC", [](RTPProtocol& s) { s.LocalSSRCSet(0x12345678u); }, "I64[305419896]",
         [](const RTPProtocol& s) { return Text(s.LocalSSRCGet()); }, "305419896"},
        {"RTP.SetOutboundInterPacketGap", [](RTPProtocol& s) { s.OutboundInterPacketGapSet(20000000000LL); },
         "I64[20000000000]", [](const RTPProtocol& s) { return Text(s.OutboundInterPacketGapGet()); }, "20000000000"},
        {"RTP.SetOutboundMinimumPacketSize", [](RTPProtocol& s) { s.OutboundMinimumPacketSizeSet(-1); }, "I32[-1]",
         [](const RTPProtocol& s) { return Text(s.OutboundMinimumPacketSizeGet()); }, "-1"},
        {"RTP.SetOutboundEncryptionProtocol", [](RTPProtocol& s) { s.OutboundEncryptionProtocolSet(Encryption(2)); },
         "I32[2]", [](const RTPProtocol& s) { return Number(s.OutboundEncryptionProtocolGet()); }, "2"},
        {"RTP.SetOutboundAuthenticationProtocol",
         [](RTPProtocol& s) { s.OutboundAuthenticationProtocolSet(Authentication(3)); }, "I32[3]",
         [](const RTPProtocol& s) { return Number(s.OutboundAuthenticationProtocolGet()); }, "3"},
        {"RTP.SetOutboundLossFraction", [](RTPProtocol& s) { s.OutboundLossFractionSet(0.25); }, "D[0.25]",
         [](const RTPProtocol& s) { return Text(s.OutboundLossFractionGet()); }, "0.25"},
        // Sent whole; the getter keeps the low 32 bits.
        {"RTP.SetOutboundInitialTimeStamp", [](RTPProtocol& s) { s.OutboundInitialTimeStampSet((1LL << 32) + 5); },
         "I64[4294967301]", [](const RTPProtocol& s) { return Text(s.OutboundInitialTimeStampGet()); }, "5"},
        {"RTP.SetOutboundForceWrongMac", [](RTPProtocol& s) { s.OutboundForceWrongMacSet(true); }, "I32[1]",
         [](const RTPProtocol& s) { return Text(s.OutboundForceWrongMacGet()); }, "1"},
        {"RTP.SetInboundTimeStampUnits", [](RTPProtocol& s) { s.InboundTimeStampUnitsSet(0.125); }, "D[0.125]",
         [](const RTPProtocol& s) { return Text(s.InboundTimeStampUnitsGet()); }, "0.125"},
        {"RTP.SetInboundEncryptionProtocol", [](RTPProtocol& s) { s.InboundEncryptionProtocolSet(Encryption(-7)); },
         "I32[-7]", [](const RTPProtocol& s) { return Number(s.InboundEncryptionProtocolGet()); }, "-7"},
        {"RTP.SetInboundAuthenticationProtocol",
         [](RTPProtocol& s) { s.InboundAuthenticationProtocolSet(Authentication(1)); }, "I32[1]",
         [](const RTPProtocol& s) { return Number(s.InboundAuthenticationProtocolGet()); }, "1"},
        {"RTP.SetInboundPayloadBufferSize", [](RTPProtocol& s) { s.InboundPayloadBufferSizeSet(4096); }, "I32[4096]",
         [](const RTPProtocol&) { return std::string(); }, ""},
    };
    // The rows share one session, so each must set something of its own; a row that touched
    // another row's setting would change what that one reads.
    expectSettersSendThenKeep(cases);
}

TEST_F(RTPProtocolTest, AnSsrcAndATimestampWithAll32BitsSet)
{
    // Sent as a 64-bit number, the value must stay 4294967295. Widening it from a signed 32-bit
    // number would put -1 on the wire.
    session->LocalSSRCSet(0xFFFFFFFFu);
    session->OutboundInitialTimeStampSet(0xFFFFFFFFLL);
    EXPECT_EQ((std::vector<std::string>{sent("RTP.SetLocalSSRC", "I64[4294967295]"),
                                        sent("RTP.SetOutboundInitialTimeStamp", "I64[4294967295]")}),
              newRequests());
    // The getter returns the same 32 bits as a signed number, so the value sent as 4294967295
    // reads back as -1, and the attribute text follows the getter.
    EXPECT_EQ(-1, session->LocalSSRCGet());
    EXPECT_EQ("-1", session->GetAttributeGetters().at("LocalSSRC")());
    // An RTP timestamp is unsigned: all bits set is the largest one, not -1.
    EXPECT_EQ(4294967295u, session->OutboundInitialTimeStampGet());
}

TEST_F(RTPProtocolTest, TheInboundSideStartsOnceAndStopsOnlyWhenStarted)
{
    // Seven calls follow from here, but only four requests: the refused start, the repeated start,
    // one stop and the last start. The second start and the second stop in a row are silent, as is
    // this first stop.
    session->SessionDestroy(); // never started: nothing
    connected.fake.fail("RTP.StartInbound", {"DomainError"}, "busy");
    EXPECT_THROW(session->SessionCreate(), API::DomainError);
    connected.fake.reset("RTP.StartInbound");
    session->SessionCreate(); // the refusal left it stopped, so it is asked again
    session->SessionCreate();
    session->SessionDestroy();
    session->SessionDestroy();
    session->SessionCreate();
    // The first two starts are the refused one and its repetition. If a refusal counted as
    // started, one of them would be missing here.
    EXPECT_EQ((std::vector<std::string>{sent("RTP.StartInbound"), sent("RTP.StartInbound"), sent("RTP.StopInbound"),
                                        sent("RTP.StartInbound")}),
              newRequests());
}

TEST_F(RTPProtocolTest, AStartOrStopCutShortAfterItWentOutCountsAsDone)
{
    // The server took the start whose wait ended, so the stop goes out; and the stop, so the next
    // start goes out too.
    RTPProtocol& rtp = *session;
    // The order of the rows matters: the stop is sent only if the start that was cut short before
    // it has been counted.
    const struct {
        const char* command;
        std::function<void()> call;
    } cuts[] = {{"RTP.StartInbound", [&rtp] { rtp.SessionCreate(); }},
                {"RTP.StopInbound", [&rtp] { rtp.SessionDestroy(); }}};
    for (const auto& cut : cuts) {
        SCOPED_TRACE(cut.command);
        // Lives for one pass of the loop, so the interruption armed for one command is gone before
        // the next command is tried.
        const pvtest::EndedOnceLogged ended(connected.fake, cut.command);
        EXPECT_EQ(pvtest::CallEnd::Interrupted, pvtest::EndOf(cut.call));
    }
    // Runs without interruption. It would be silent if the stop that was cut short had left the
    // session marked as started.
    session->SessionCreate();
    EXPECT_EQ((std::vector<std::string>{sent("RTP.StartInbound"), sent("RTP.StopInbound"), sent("RTP.StartInbound")}),
              newRequests());
}

TEST_F(RTPProtocolTest, ADestinationIsAddressPortAndStartEveryTimeAndStopsAtTheFirstRefusal)
{
    // The same destination twice gives six requests, not three: unlike the inbound start, neither
    // the values nor the outbound start are skipped when nothing has changed.
    session->SessionAddDestination("10.0.0.2", 5004);
    session->SessionAddDestination("10.0.0.2", 5004);
    const std::vector<std::string> once = {sent("RTP.SetRemoteAddress", "S[\"10.0.0.2\"]"),
                                           sent("RTP.SetRemotePort", "I32[5004]"), sent("RTP.StartOutbound")};
    std::vector<std::string> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(twice, newRequests());

    // The port is the second of three steps. The address has already been accepted by then, and
    // the start must not follow.
    connected.fake.fail("RTP.SetRemotePort", {"ConfigError"}, "port in use");
    EXPECT_THROW(session->SessionAddDestination("10.0.0.3", 6000), API::ConfigError);
    EXPECT_EQ((std::vector<std::string>{sent("RTP.SetRemoteAddress", "S[\"10.0.0.3\"]"),
                                        sent("RTP.SetRemotePort", "I32[6000]")}),
              newRequests());
    EXPECT_EQ("10.0.0.3", session->RemoteAddressGet());
    EXPECT_EQ(5004, session->RemotePortGet());
    connected.fake.reset("RTP.SetRemotePort");

    connected.fake.fail("RTP.StartOutbound", {"DomainError"}, "no route");
    EXPECT_THROW(session->SessionAddDestination("10.0.0.4", 7000), API::DomainError);
    // When only the start is refused, both new values stay, because each was accepted by a request
    // of its own.
    EXPECT_EQ("10.0.0.4", session->RemoteAddressGet());
    EXPECT_EQ(7000, session->RemotePortGet());
}

TEST_F(RTPProtocolTest, ContributingSourcesGoAsTheWholeListAndMinusOneEmptiesIt)
{
    // The second 5 is kept: the sources are a list, not a set, and the order of adding is the
    // order sent.
    for (int64_t source : {3, 5, 5})
        session->OutboundContribSourceAdd(source);
    connected.fake.fail("RTP.SetOutboundContributingSources", {"ConfigError"}, "too many");
    // The list with 7 at its end goes out, but the cache takes it over only after the server has
    // agreed, so it still holds 3, 5, 5.
    EXPECT_THROW(session->OutboundContribSourceAdd(7), API::ConfigError);
    EXPECT_EQ((std::vector<int64_t>{3, 5, 5}), session->OutboundContribSourceGet());
    connected.fake.reset("RTP.SetOutboundContributingSources");
    // Here -1 is not a source but the sign to clear. It travels as an empty list and never as the
    // number -1.
    session->OutboundContribSourceAdd(-1);
    EXPECT_TRUE(session->OutboundContribSourceGet().empty());

    const std::string command = "RTP.SetOutboundContributingSources";
    EXPECT_EQ((std::vector<std::string>{sent(command, "I64[3]"), sent(command, "I64[3,5]"), sent(command, "I64[3,5,5]"),
                                        sent(command, "I64[3,5,5,7]"), sent(command, "I64[]")}),
              newRequests());
}

TEST_F(RTPProtocolTest, SecretsAndPayloadBlocksGoAsRawBytesAndAreNeverKeptOrLogged)
{
    // The zero bytes inside would cut the value short if it were handled as a C string anywhere on
    // its way, and the last byte is not printable text.
    const std::vector<unsigned char> secret = {'k', 0, 'e', 0, 0, 'y', 0xff};
    const std::string secretText = "S[\"k\\x00e\\x00\\x00y\\xff\"]";
    // Has to exist before the first setter runs, as it can only hold lines written while it is
    // there.
    pvtest::CapturedLog log;
    session->OutboundSecretSet(secret);
    session->OutboundPadSet({});
    session->InboundSecretSet(secret);
    // A single zero byte must stay different from the empty pad above: one is logged as a string
    // with one escaped byte, the other as an empty string.
    session->InboundPadSet({0});
    // The bytes come first in the structure but last on the wire, after the five numbers. The
    // second block has no bytes and still sends an empty string, so that each block has six
    // entries.
    session->OutboundPayloadBlockSet({{{1, 0, 2}, 10, 20, 30, 40, -50}, {{}, 1, 2, 3, 4, 5}});
    session->OutboundPayloadBlockSet({});
    EXPECT_EQ(
        (std::vector<std::string>{sent("RTP.SetOutboundSecret", secretText), sent("RTP.SetOutboundPad", "S[\"\"]"),
                                  sent("RTP.SetInboundSecret", secretText), sent("RTP.SetInboundPad", "S[\"\\x00\"]"),
                                  sent("RTP.SetOutboundPayloadBlock",
                                       "L[L[I32[10],I32[20],I32[30],I32[40],I32[-50],S[\"\\x01\\x00\\x02\"]],"
                                       "L[I32[1],I32[2],I32[3],I32[4],I32[5],S[\"\"]]]"),
                                  sent("RTP.SetOutboundPayloadBlock", "L[]")}),
        newRequests());
    // The length 3 is given because the search text contains a zero byte; without it the search
    // would be for "k" alone and would hit harmless lines.
    for (const auto& line : log.lines())
        EXPECT_EQ(std::string::npos, line.second.find("k\0e", 0, 3)) << line.second;

    // The description lists only the four settings (and the session information below).
    const std::string description = session->DescriptionGet();
    // Searches for the word rather than the value, so even the name of such a setting must stay
    // out of the description.
    EXPECT_EQ(std::string::npos, description.find("Secret")) << description;
    EXPECT_NE(std::string::npos, description.find("LocalSSRC: 0")) << description;
}

TEST_F(RTPProtocolTest, ShortPacketEntriesKeepTheirStartingValues)
{
    // The first entry has fourteen items, one more than is read; the second stops after twelve,
    // before the payload; the third has none. Items are assigned by position, so a short entry
    // fills the leading fields and leaves the rest alone.
    connected.fake.reply("RTP.GetLastPackets",
                         "L[L[I32[2],I32[0],I32[1],I32[0],I32[1],I32[96],I32[7],I32[12],I64[1],I64[2],I64[3],I64[4],"
                         "S[\"a\\x00b\"],S[\"ignored\"]],"
                         "L[I32[3],I32[1],I32[1],I32[1],I32[1],I32[1],I32[1],I32[1],I64[5],I64[6],I64[7],I64[8]],"
                         "L[]]");
    const std::vector<RTPProtocol::PacketInfo> packets = session->InboundGetLastPackets(3);
    ASSERT_EQ(3u, packets.size());
    EXPECT_EQ(96, packets[0].field6);
    EXPECT_EQ(4, packets[0].field12);
    EXPECT_EQ((std::vector<unsigned char>{'a', 0, 'b'}), packets[0].payload);
    EXPECT_EQ(3, packets[1].version);
    EXPECT_EQ(8, packets[1].field12);
    EXPECT_TRUE(packets[1].payload.empty());
    EXPECT_EQ(2, packets[2].version); // an empty entry: the starting values
    EXPECT_EQ(0, packets[2].field2);
    EXPECT_EQ(0, packets[2].field9);
    EXPECT_TRUE(packets[2].payload.empty());

    // Uses the same command and the same reply, but keeps only the bytes. A packet without a
    // payload still gives an empty element, so positions match those of the packets. The count -1
    // is passed on unchanged.
    EXPECT_EQ((std::vector<std::vector<unsigned char>>{{'a', 0, 'b'}, {}, {}}), session->InboundGetLastPayload(-1));
    EXPECT_EQ((std::vector<std::string>{sent("RTP.GetLastPackets", "I32[3]"), sent("RTP.GetLastPackets", "I32[-1]")}),
              newRequests());

    connected.fake.reply("RTP.GetLastPackets", "L[]");
    EXPECT_TRUE(session->InboundGetLastPackets(5).empty());
    EXPECT_TRUE(session->InboundGetLastPayload(5).empty());
    // An item of the wrong kind is an error, unlike a missing one: text in place of the version
    // number is neither converted nor skipped.
    connected.fake.reply("RTP.GetLastPackets", "L[L[S[\"2\"]]]");
    EXPECT_THROW(session->InboundGetLastPackets(1), std::bad_cast);
}

} // namespace
