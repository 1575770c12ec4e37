/*
 * Exercises an RTCP session against a fake server, comparing the requests the server logs with
 * what the session reports afterwards. The fixture supplies the session, its port and the
 * connection. The request log is consumed by reading: newRequests() yields what arrived since it
 * was last called, so tests call it once to drop set-up traffic and again to see the result. One
 * table of setters feeds both the check of initial values and the check of sending and keeping.
 * Other tests script refusals, or run a second call while a request waits, to pin down what may be
 * used or removed then.
 */
#include "RTCPProtocol.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ActionInWait.h"
#include "CaptureRawPacket.h"
#include "ErrorMessages.h"
#include "Exception.h"
#include "RTCPOutboundResult.h"
#include "RTCPSessionInfo.h"
#include "RTPSetup.h"
#include "ReentrantCall.h"

namespace {

using API::RTCPProtocol;
using Encryption = RTCPProtocol::EncryptionProtocol;
using Authentication = RTCPProtocol::AuthenticationProtocol;

using RTCPProtocolTest = pvtest::RTCPPortTest;

/// The text of one attribute of the session, as its description shows it.
std::string Attribute(const RTCPProtocol& session, const std::string& name)
{
    // The lookup yields a getter, and the second pair of parentheses runs it, so the text reflects
    // the session at this moment. Using at() makes an unknown name throw instead of passing for an
    // empty attribute.
    return session.GetAttributeGetters().at(name)();
}

using Reader = std::function<std::string(const RTCPProtocol&)>;

/// Reads the attribute of that name.
Reader Shown(const char* name)
{
    // The lambda keeps the pointer, not a copy of the text, so the name must outlive the reader.
    // The callers in the table pass string literals, which last for the whole program.
    return [name](const RTCPProtocol& session) { return Attribute(session, name); };
}

/// Reads a protocol number, which no attribute shows.
template <class E>
Reader Numbered(E (RTCPProtocol::*getter)() const)
{
    // The cast turns the enumerator into its plain number, sign included: Authentication(-8) reads
    // as "-8".
    return [getter](const RTCPProtocol& session) { return std::to_string(static_cast<int>((session.*getter)())); };
}

using SetterCase = pvtest::SessionSetter<RTCPProtocol>;

/// Every setter that sends and keeps.
std::vector<SetterCase> Setters()
{
    // A row holds the command, the call, the arguments expected on the wire, a reader and the text
    // that reader must give afterwards. The expected texts are neither "0" nor empty, so a setter
    // that sends but keeps nothing is noticed. The four protocol rows use the distinct numbers 5,
    // 6, 7 and -8, which exposes a mix-up between directions or between encryption and
    // authentication. A new row must also read as "0" or empty on a fresh session, because the
    // initial-value test walks the same table.
    return {
        {"RTCP.SetLocalPort", [](RTCPProtocol& s) { s.LocalPortSet(5005); }, "I32[5005]", Shown("LocalPort"), "5005"},
        {"RTCP.SetRemotePort", [](RTCPProtocol& s) { s.RemotePortSet(5007); }, "I32[5007]", Shown("RemotePort"),
         "5007"},
        {"RTCP.SetRemoteIP", [](RTCPProtocol& s) { s.RemoteAddressSet("10.0.0.9"); }, "S[\"10.0.0.9\"]",
         Shown("RemoteAddress"), "10.0.0.9"},
        // Any 64-bit value passes unchanged.
        {"RTCP.SetLocalSSRC", [](RTCPProtocol& s) { s.LocalSSRCSet(-(1LL << 40)); }, "I64[-1099511627776]",
         Shown("LocalSSRC"), "-1099511627776"},
        {"RTCP.SetPacketizationPeriod", [](RTCPProtocol& s) { s.PacketizationPeriodSet(20); }, "I32[20]",
         Shown("PacketizationPeriod"), "20"},
        {"RTCP.SetSessionBandwidth", [](RTCPProtocol& s) { s.SessionBandwidthSet(64000); }, "I32[64000]",
         Shown("SessionBandwidth"), "64000"},
        {"RTCP.SetTimestampUnit", [](RTCPProtocol& s) { s.TimestampUnitSet(8000); }, "I32[8000]",
         Shown("TimestampUnit"), "8000"},
        {"RTCP.SetControlTrafficFrag", [](RTCPProtocol& s) { s.ControlTrafficFragSet(0.05); }, "D[0.05]",
         Shown("ControlTrafficFrag"), "0.05"},
        {"RTCP.SetSDESCName", [](RTCPProtocol& s) { s.SDESCNameSet("me@host"); }, "S[\"me@host\"]", Shown("SDESCName"),
         "me@host"},
        {"RTCP.SetSDESName", [](RTCPProtocol& s) { s.SDESNameSet("Me"); }, "S[\"Me\"]", Shown("SDESName"), "Me"},
        {"RTCP.SetSDESEmail", [](RTCPProtocol& s) { s.SDESEmailSet("me@example.org"); }, "S[\"me@example.org\"]",
         Shown("SDESEmail"), "me@example.org"},
        {"RTCP.SetSDESPhone", [](RTCPProtocol& s) { s.SDESPhoneSet("+1 555"); }, "S[\"+1 555\"]", Shown("SDESPhone"),
         "+1 555"},
        {"RTCP.SetSDESLoc", [](RTCPProtocol& s) { s.SDESLocSet("lab"); }, "S[\"lab\"]", Shown("SDESLoc"), "lab"},
        {"RTCP.SetSDESTool", [](RTCPProtocol& s) { s.SDESToolSet("tool"); }, "S[\"tool\"]", Shown("SDESTool"), "tool"},
        {"RTCP.SetSDESNote", [](RTCPProtocol& s) { s.SDESNoteSet("note"); }, "S[\"note\"]", Shown("SDESNote"), "note"},
        {"RTCP.SetSDESSendCName", [](RTCPProtocol& s) { s.SDESSendCNameSet(true); }, "I32[1]", Shown("SDESSendCName"),
         "1"},
        {"RTCP.SetSDESSendName", [](RTCPProtocol& s) { s.SDESSendNameSet(true); }, "I32[1]", Shown("SDESSendName"),
         "1"},
        {"RTCP.SetSDESSendEmail", [](RTCPProtocol& s) { s.SDESSendEmailSet(true); }, "I32[1]", Shown("SDESSendEmail"),
         "1"},
        {"RTCP.SetSDESSendPhone", [](RTCPProtocol& s) { s.SDESSendPhoneSet(true); }, "I32[1]", Shown("SDESSendPhone"),
         "1"},
        {"RTCP.SetSDESSendLoc", [](RTCPProtocol& s) { s.SDESSendLocSet(true); }, "I32[1]", Shown("SDESSendLoc"), "1"},
        {"RTCP.SetSDESSendTool", [](RTCPProtocol& s) { s.SDESSendToolSet(true); }, "I32[1]", Shown("SDESSendTool"),
         "1"},
        {"RTCP.SetSDESSendNote", [](RTCPProtocol& s) { s.SDESSendNoteSet(true); }, "I32[1]", Shown("SDESSendNote"),
         "1"},
        {"RTCP.SetMinRtcpPacketSize", [](RTCPProtocol& s) { s.MinRtcpPacketSizeSet(128); }, "I32[128]",
         Shown("MinRtcpPacketSize"), "128"},
        {"RTCP.SetDisableRtcpReports", [](RTCPProtocol& s) { s.DisableRtcpReportsSet(true); }, "I32[1]",
         Shown("DisableRtcpReports"), "1"},
        {"RTCP.SetDisableRtcpBye", [](RTCPProtocol& s) { s.DisableRtcpByeSet(true); }, "I32[1]",
         Shown("DisableRtcpBye"), "1"},
        {"RTCP.SetEnableRtcpXr", [](RTCPProtocol& s) { s.EnableRtcpXrSet(true); }, "I32[1]", Shown("EnableRtcpXr"),
         "1"},
        {"RTCP.SetOutboundCaptureId", [](RTCPProtocol& s) { s.OutboundCaptureIdSet(77); }, "I64[77]",
         Shown("OutboundCaptureId"), "77"},
        {"RTCP.SetInboundEncryptionProtocol", [](RTCPProtocol& s) { s.InboundEncryptionProtocolSet(Encryption(5)); },
         "I32[5]", Numbered(&RTCPProtocol::InboundEncryptionProtocolGet), "5"},
        {"RTCP.SetOutboundEncryptionProtocol", [](RTCPProtocol& s) { s.OutboundEncryptionProtocolSet(Encryption(6)); },
         "I32[6]", Numbered(&RTCPProtocol::OutboundEncryptionProtocolGet), "6"},
        {"RTCP.SetInboundAuthenticationProtocol",
         [](RTCPProtocol& s) { s.InboundAuthenticationProtocolSet(Authentication(7)); }, "I32[7]",
         Numbered(&RTCPProtocol::InboundAuthenticationProtocolGet), "7"},
        {"RTCP.SetOutboundAuthenticationProtocol",
         [](RTCPProtocol& s) { s.OutboundAuthenticationProtocolSet(Authentication(-8)); }, "I32[-8]",
         Numbered(&RTCPProtocol::OutboundAuthenticationProtocolGet), "-8"},
    };
}

// Borrows the readers of the setter table without running its setters. The final check on the log
// proves that the values came from the session itself and not from a question to the server.
TEST_F(RTCPProtocolTest, AFreshSessionReportsZeroEmptyAndFalseWithoutAsking)
{
    // Numbers and switches start as "0" and texts start empty; the table mixes both kinds, so
    // either form is accepted here.
    for (const SetterCase& row : Setters()) {
        const std::string text = row.read(*session);
        EXPECT_TRUE(text == "0" || text.empty()) << row.command << ": " << text;
    }
    // These two attributes have no row in the setter table and need their own checks.
    EXPECT_EQ("", Attribute(*session, "SDESCCName"));
    EXPECT_EQ("0", Attribute(*session, "WrongRtcpMacBytes"));
    EXPECT_EQ(port, session->PortGet());
    EXPECT_TRUE(newRequests().empty());
}

// The shared helper plays the table against the session. The check after it depends on the value
// of the RTCP.SetSDESCName row still being kept when the helper returns.
TEST_F(RTCPProtocolTest, SettersSendThenKeepAndARefusedValueLeavesTheCache)
{
    expectSettersSendThenKeep(Setters());
    // Both canonical-name attributes show the one item.
    EXPECT_EQ("me@host", Attribute(*session, "SDESCCName"));
}

// The last setter serves as a marker: had the flag or one of the session switches sent something,
// it would stand before RTCP.SetDisableRtcpBye in the log. It also shows that setting a switch to
// the value it already has, false on a fresh session, still sends a request.
TEST_F(RTCPProtocolTest, TheWrongMacFlagAndTheSessionSwitchesSendNothing)
{
    session->WrongRtcpMacBytesSet(true);
    session->SessionCreate();
    session->SessionDestroy();
    EXPECT_TRUE(session->WrongRtcpMacBytesGet());
    EXPECT_EQ("1", Attribute(*session, "WrongRtcpMacBytes"));
    session->DisableRtcpByeSet(false);
    EXPECT_EQ((std::vector<std::string>{sent("RTCP.SetDisableRtcpBye", "I32[0]")}), newRequests());
}

// The flag sends nothing, yet setting it obeys the same rule as calls that do: it is refused while
// its session, or the port that owns the session, waits for an answer.
TEST_F(RTCPProtocolTest, TheWrongMacFlagSetDuringAWaitOfThePortOrTheSessionIsRefusedAndNotKept)
{
    // Starting from true makes a wrongly accepted false visible in the getter and in the
    // attribute.
    session->WrongRtcpMacBytesSet(true);
    const struct {
        const char* held;
        std::function<void()> outer;
    } waits[] = {
        {"Port.SetMDL", [this] { port->MDLSet(1500); }},
        {"RTCP.SetDisableRtcpBye", [this] { session->DisableRtcpByeSet(true); }},
    };
    for (const auto& wait : waits) {
        SCOPED_TRACE(wait.held);
        // Drops the commands of the previous row, or of the set-up, so that the last check of the
        // loop sees just the held one.
        connected.newCommands();
        // The outer call sends the held command, and the flag is set while that command is
        // waiting. The result tells whether the inner call was refused.
        EXPECT_TRUE(pvtest::RefusedInWait(connected.fake, wait.held, wait.outer,
                                          [this] { session->WrongRtcpMacBytesSet(false); }));
        EXPECT_TRUE(session->WrongRtcpMacBytesGet());
        EXPECT_EQ("1", Attribute(*session, "WrongRtcpMacBytes"));
        EXPECT_EQ(std::vector<std::string>{wait.held}, connected.newCommands());
    }
}

// One call makes three requests in a fixed order, address, port, start, and a refusal ends the
// sequence where it occurs.
TEST_F(RTCPProtocolTest, ADestinationIsAddressPortAndStartAndStopsAtTheFirstRefusal)
{
    session->SessionAddDestination("10.0.0.2", 5005);
    EXPECT_EQ((std::vector<std::string>{sent("RTCP.SetRemoteIP", "S[\"10.0.0.2\"]"),
                                        sent("RTCP.SetRemotePort", "I32[5005]"), sent("RTCP.StartOutbound")}),
              newRequests());
    connected.fake.fail("RTCP.SetRemotePort", {"ConfigError"}, "port in use");
    EXPECT_THROW(session->SessionAddDestination("10.0.0.3", 6001), API::ConfigError);
    EXPECT_EQ((std::vector<std::string>{sent("RTCP.SetRemoteIP", "S[\"10.0.0.3\"]"),
                                        sent("RTCP.SetRemotePort", "I32[6001]")}),
              newRequests());
    EXPECT_EQ("10.0.0.3", session->RemoteAddressGet());
    EXPECT_EQ(5005, session->RemotePortGet());
}

TEST_F(RTCPProtocolTest, WatchingSendsTheRtpSessionsIdentifier)
{
    // Adding the RTP session causes traffic of its own, which is dropped before the watch so that
    // the log holds one request.
    API::RTPProtocol* rtp = port->ProtocolRtpAdd();
    newRequests();
    session->SessionWatchRtpSession(*rtp);
    EXPECT_EQ((std::vector<std::string>{sent("RTCP.WatchRTPSession", "I64[" + rtp->getRemoteId().toString() + "]")}),
              newRequests());
}

// Ownership by server decides, not the identifier: the foreign session is refused locally, while
// one on another port of the same server goes through.
TEST_F(RTCPProtocolTest, AnRtpSessionOfAnotherServerIsRefusedBeforeAnythingIsSent)
{
    // The other server reports the same slots, so its sessions may carry this server's
    // identifiers. A session on another port of this server is watched as any.
    pvtest::ConnectedServer other(pvtest::TwoTrunksAndNonTrunk());
    API::RTPProtocol* foreign = other.server->InterfaceGetByName("nontrunk-1")->PortCreate()->ProtocolRtpAdd();
    API::RTPProtocol* neighbour = connected.server->InterfaceGetByName("trunk-1-1")->PortCreate()->ProtocolRtpAdd();
    // The message names the interface of the foreign RTP session and the address and port of its
    // server, so the expected text is built from the second fake server and not from the one under
    // test.
    const std::string refusal =
        API::GetErrorMessage("NotImplemented", "Unable to watch an RTP session across multiple Packetvane servers: "
                                               "the RTP session on nontrunk-1 of the Packetvane server at " +
                                                   other.fake.address() + ":" + std::to_string(other.fake.port()));
    // The expected message doubles as the expected outcome, and own lists what this server must
    // receive from the call: nothing for the foreign session, one request for the neighbour.
    const struct {
        const char* handed;
        API::RTPProtocol* rtp;
        std::string raised; ///< empty: the call returns
        std::vector<std::string> own;
    } rows[] = {
        {"another server's RTP session", foreign, refusal, {}},
        {"an RTP session of another port", neighbour, "",
         {sent("RTCP.WatchRTPSession", "I64[" + neighbour->getRemoteId().toString() + "]")}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.handed);
        newRequests();
        other.newRequests();
        // Stays empty when the call returns, which is what the neighbour row expects. An exception
        // of a type other than TechnicalError is not caught and fails the test.
        std::string raised;
        try {
            session->SessionWatchRtpSession(*row.rtp);
        } catch (const API::TechnicalError& error) {
            raised = error.getMessage();
        }
        EXPECT_EQ(row.raised, raised);
        // A round trip on each connection orders what the call sent before the logs are read.
        connected.server->TimestampGet();
        other.server->TimestampGet();
        std::vector<std::string> own = row.own;
        // The round trip is logged as well, so it is the last expected entry on this server and
        // the sole one on the other.
        own.push_back("Server.GetCurrentTimestamp L[]");
        EXPECT_EQ(own, newRequests());
        EXPECT_EQ((std::vector<std::string>{"Server.GetCurrentTimestamp L[]"}), other.newShapes());
        // Every session lives on.
        EXPECT_EQ((std::vector<API::RTPProtocol*>{foreign}), foreign->PortGet()->ProtocolRtpGet());
        EXPECT_EQ((std::vector<API::RTPProtocol*>{neighbour}), neighbour->PortGet()->ProtocolRtpGet());
        EXPECT_EQ((std::vector<API::RTCPProtocol*>{session}), port->ProtocolRtcpGet());
    }
}

// Removing an object during a wait is allowed here, and how the waiting call ends depends on
// whether it was using that object.
TEST_F(RTCPProtocolTest, TheWatchedRtpSessionRemovedWhileTheWatchWaitsEndsTheWatch)
{
    // The RTP session handed to the call is used for its whole length, as its own session is.
    API::RTPProtocol* rtp = port->ProtocolRtpAdd();
    API::RTPProtocol* other = port->ProtocolRtpAdd();
    // The order of the rows matters: the watched session has to survive the first row to be
    // watched again in the second. After both rows the port has no RTP session left.
    const struct {
        const char* removed;
        API::RTPProtocol* removes;
        pvtest::CallEnd end;
    } rows[] = {
        {"another RTP session", other, pvtest::CallEnd::Returned},
        {"the watched RTP session", rtp, pvtest::CallEnd::ObjectsGone},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.removed);
        // The removal runs while the watch request is outstanding. succeeded() is checked
        // separately, because an action that failed would leave the session in place and say
        // nothing about the rule.
        pvtest::ActionInWait action(connected.fake, "RTCP.WatchRTPSession",
                                    [&] { port->ProtocolRtpRemove(*row.removes); });
        EXPECT_EQ(row.end, pvtest::EndOf([&] { session->SessionWatchRtpSession(*rtp); }));
        EXPECT_TRUE(action.succeeded());
    }
    EXPECT_TRUE(port->ProtocolRtpGet().empty());
}

// Being handed to a waiting call marks the RTP session as in use: a setter called on it is
// refused, although the test above shows that its removal is let through.
TEST_F(RTCPProtocolTest, TheWatchedRtpSessionIsUsedWhileTheWatchWaits)
{
    API::RTPProtocol* rtp = port->ProtocolRtpAdd();
    EXPECT_TRUE(pvtest::RefusedInWait(
        connected.fake, "RTCP.WatchRTPSession", [&] { session->SessionWatchRtpSession(*rtp); },
        [&] { rtp->LocalPortSet(5004); }));
}

TEST_F(RTCPProtocolTest, SecretsPadsAndSequenceNumbersAreSentWholeAndNotKept)
{
    // Zero bytes at both ends show that the length travels with the data: three bytes arrive as
    // "\x00s\x00", where treating them as a C string would stop at the first one. Empty pads and
    // an empty sequence list are still sent as requests.
    const std::vector<unsigned char> secret = {0, 's', 0};
    session->InboundSecretSet(secret);
    session->InboundPadSet({});
    session->OutboundSecretSet(secret);
    session->OutboundPadSet({0, 0});
    session->RtcpSequenceNumbersSet({});
    session->RtcpSequenceNumbersSet({1, -2, 65535});
    EXPECT_EQ(
        (std::vector<std::string>{
            sent("RTCP.SetInboundSecret", "S[\"\\x00s\\x00\"]"), sent("RTCP.SetInboundPad", "S[\"\"]"),
            sent("RTCP.SetOutboundSecret", "S[\"\\x00s\\x00\"]"), sent("RTCP.SetOutboundPad", "S[\"\\x00\\x00\"]"),
            sent("RTCP.SetSequenceNumbers", "I32[]"), sent("RTCP.SetSequenceNumbers", "I32[1,-2,65535]")}),
        newRequests());
    // The count guards against a secret appearing in the description. The table reads 27
    // attributes by name; SDESCCName, WrongRtcpMacBytes and InboundCaptureId make 30. The four
    // protocol numbers have no attribute, and neither do the secrets, pads and sequence numbers.
    EXPECT_EQ(30u, session->GetAttributeGetters().size());
}

TEST_F(RTCPProtocolTest, TheDescriptionAsksForTheInboundCaptureAndShowsFlagsAsDigits)
{
    session->SDESCNameSet("me@host");
    session->SDESSendNoteSet(true);
    connected.fake.reply("RTCP.GetInboundCaptureId", "I64[42]");
    newRequests();
    const std::string description = session->DescriptionGet();
    // Covers both states of a switch, one set above and one left alone, and the "(empty)" that
    // stands in for a text without content.
    for (const char* line : {"  SDESCCName: me@host\n", "  SDESCName: me@host\n", "  SDESSendNote: 1\n",
                             "  SDESSendCName: 0\n", "  InboundCaptureId: 42\n", "  SDESTool: (empty)\n"}) {
        EXPECT_NE(std::string::npos, description.find(line)) << line << description;
    }
    // The refresh replaces the snapshot and then refreshes the new one; the capture id is asked
    // while printing.
    EXPECT_EQ((std::vector<std::string>{sent("RTCP.GetInboundResults"), sent("RTCP.GetOutboundResult"),
                                        sent("RTCP.GetInboundResults"), sent("RTCP.GetOutboundResult"),
                                        sent("RTCP.GetInboundCaptureId")}),
              newRequests());
    // The inbound capture id is not kept: two reads cost two requests, unlike the attributes of
    // the setter table, which answer without asking.
    EXPECT_EQ(42, session->InboundCaptureIdGet());
    EXPECT_EQ(42, session->InboundCaptureIdGet());
    EXPECT_EQ((std::vector<std::string>(2, sent("RTCP.GetInboundCaptureId"))), newRequests());
}

// A new snapshot takes the place of the old one only after it has been filled, so a failure on the
// way leaves the session with the snapshot it had.
TEST_F(RTCPProtocolTest, EachSnapshotReplacesThePreviousOneAndAFailedOneKeepsIt)
{
    API::RTCPSessionInfo* first = session->SessionInfo();
    API::RTCPSessionInfo* second = session->SessionInfo();
    // Just the addresses are compared, since the first snapshot has been replaced and must not be
    // used any more. They are sure to differ only if the second is created while the first still
    // exists.
    EXPECT_NE(first, second);
    EXPECT_EQ((std::vector<API::MetaData*>{second}), session->GetMetaDataChildren());
    EXPECT_EQ(session, second->GetRTCPProtocol());

    // The inbound request still succeeds here and the outbound one fails, so both calls break off
    // halfway through. The count of 5 checked at the end comes from the fixture's own reply, as
    // this test sets none.
    connected.fake.fail("RTCP.GetOutboundResult", {"DomainError"}, "not now");
    EXPECT_THROW(session->SessionInfo(), API::DomainError);
    EXPECT_THROW(session->Refresh(), API::DomainError);
    EXPECT_EQ((std::vector<API::MetaData*>{second}), session->GetMetaDataChildren());
    EXPECT_EQ(5, second->OutboundResultsGet()->NumberOfPacketsSentGet());
}

/// The commands of the requests logged since the last look, without their arguments.
std::vector<std::string> Commands(const std::vector<std::string>& requests)
{
    // Cuts a request at its first blank, so "Server.GetCurrentTimestamp L[]" becomes
    // "Server.GetCurrentTimestamp". Without a blank, find() gives npos and substr() returns the
    // whole text.
    std::vector<std::string> commands;
    for (const std::string& request : requests)
        commands.push_back(request.substr(0, request.find(' ')));
    return commands;
}

// The session remembers one capture per direction, but the captures live in the port's list, in
// order of creation. The first getter call creates one, and later calls return the same pointer
// without a request.
TEST_F(RTCPProtocolTest, EachDirectionKeepsOneCaptureOfThePortUntilItIsRemoved)
{
    API::CaptureRawPacket* inbound = session->InboundCaptureGet();
    EXPECT_EQ(inbound, session->InboundCaptureGet());
    EXPECT_EQ((std::vector<std::string>{"Capture.Add", "Capture.SetFilter"}), Commands(newRequests()))
        << "one capture made on the port, no RTCP request";
    API::CaptureRawPacket* outbound = session->OutboundCaptureGet();
    EXPECT_NE(inbound, outbound);
    EXPECT_EQ((std::vector<API::CaptureRawPacket*>{inbound, outbound}), port->RxCaptureBasicGet());

    // A capture that is neither leaves both remembered ones alone.
    API::CaptureRawPacket* other = port->RxCaptureBasicAdd();
    session->CaptureRemove(*other);
    EXPECT_EQ(inbound, session->InboundCaptureGet());
    EXPECT_EQ(outbound, session->OutboundCaptureGet());
    newRequests();

    // Removal through the session clears the remembered inbound capture as well, so the next
    // getter call makes a new one, listed after outbound. The list also shows that the unrelated
    // capture removed earlier has left the port.
    session->CaptureRemove(*inbound);
    EXPECT_EQ((std::vector<API::CaptureRawPacket*>{outbound}), port->RxCaptureBasicGet());
    API::CaptureRawPacket* renewed = session->InboundCaptureGet();
    EXPECT_EQ((std::vector<API::CaptureRawPacket*>{outbound, renewed}), port->RxCaptureBasicGet());
    EXPECT_EQ(outbound, session->OutboundCaptureGet());
}

TEST_F(RTCPProtocolTest, ACaptureRemovedThroughThePortIsNeverHandedOutAgain)
{
    // Here the capture goes away behind the session's back, through the port, so the session has
    // to learn of it without its own CaptureRemove.
    API::CaptureRawPacket* outbound = session->OutboundCaptureGet();
    port->RxCaptureBasicRemove(*outbound);
    // Acts as a barrier: otherwise the destroy could reach the log after it is emptied and appear
    // among the commands expected below.
    session->InboundCaptureIdGet(); // answered after the destroy, which is not waited for
    newRequests();
    // The remembered link died with the capture: a new one is made, and removing the dead one
    // through the session compares nothing with freed memory (the sanitizer build checks).
    API::CaptureRawPacket* renewed = session->OutboundCaptureGet();
    EXPECT_EQ((std::vector<std::string>{"Capture.Add", "Capture.SetFilter"}), Commands(newRequests()));
    EXPECT_EQ((std::vector<API::CaptureRawPacket*>{renewed}), port->RxCaptureBasicGet());
    session->CaptureRemove(*renewed);
    EXPECT_TRUE(port->RxCaptureBasicGet().empty());
}

TEST_F(RTCPProtocolTest, AFailedCaptureIsNotRemembered)
{
    connected.fake.fail("Capture.Add", {"ConfigError"}, "no capture");
    EXPECT_THROW(session->InboundCaptureGet(), API::ConfigError);
    // Lifts the scripted failure so that the second attempt can succeed; it must create a capture,
    // not return something left over from the first.
    connected.fake.reset("Capture.Add");
    EXPECT_TRUE(port->RxCaptureBasicGet().empty());
    API::CaptureRawPacket* inbound = session->InboundCaptureGet();
    EXPECT_EQ((std::vector<API::CaptureRawPacket*>{inbound}), port->RxCaptureBasicGet());
}

TEST_F(RTCPProtocolTest, TheSessionRemovedWhileItsNewCaptureIsSetUpEndsTheCallBeforeItRemembersTheCapture)
{
    // The capture is made on the port, then its filter set: the session's removal during the
    // port's request is refused, and during the capture's own request it ends the call, which then
    // writes nothing into the session (the sanitizer build checks).
    using Getter = API::CaptureRawPacket* (RTCPProtocol::*)();
    const struct {
        const char* held;
        bool refused;
    } waits[] = {{"Capture.Add", true}, {"Capture.SetFilter", false}};
    // Both directions go through both waits, four passes in total, because each getter has its own
    // link to write once the capture is ready.
    for (Getter getter : {&RTCPProtocol::InboundCaptureGet, &RTCPProtocol::OutboundCaptureGet}) {
        for (const auto& wait : waits) {
            SCOPED_TRACE(wait.held);
            // A separate session for each pass, since one of the two waits destroys it; the
            // fixture's session is not involved.
            RTCPProtocol* watched = port->ProtocolRtcpAdd();
            bool refused = false;
            pvtest::CallEnd end;
            {
                // The refusal is caught inside the action, so succeeded() holds in both cases and
                // the flag tells them apart. The flag lives outside the block because the lambda
                // refers to it.
                pvtest::ActionInWait action(connected.fake, wait.held, [&] {
                    try {
                        port->ProtocolRtcpRemove(*watched);
                    } catch (const API::ReentrantCall&) {
                        refused = true;
                    }
                });
                end = pvtest::EndOf([&] { (watched->*getter)(); });
                EXPECT_TRUE(action.succeeded());
            }
            EXPECT_EQ(wait.refused, refused);
            EXPECT_EQ(wait.refused ? pvtest::CallEnd::Returned : pvtest::CallEnd::ObjectsGone, end);
            // After a successful removal the pointer is dangling, so it is merely compared with
            // the port's list and never followed.
            const std::vector<RTCPProtocol*> sessions = port->ProtocolRtcpGet();
            EXPECT_EQ(wait.refused, std::find(sessions.begin(), sessions.end(), watched) != sessions.end());
            // A refused removal leaves the session on the port; it is removed now, with no call
            // waiting, so that sessions do not pile up over the passes.
            if (wait.refused)
                port->ProtocolRtcpRemove(*watched);
        }
    }
}

} // namespace
