/*
 * Checks how a session snapshot turns the server's inbound and outbound records into result
 * objects, and what it holds after a refresh that succeeds, fails or is refused. Replies are
 * scripted as text in the fake server before the snapshot is made or refreshed, then read back
 * through the getters. A refresh asks for the inbound results first and the outbound result
 * second, and the failure tests depend on that order. Result pointers belong to one refresh and
 * have to be fetched again after the next.
 */
#include "RTCPSessionInfo.h"

#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "DataSize.h"
#include "Engagement.h"
#include "Exception.h"
#include "RTCPInboundReceiverDetails.h"
#include "RTCPInboundResult.h"
#include "RTCPOutboundResult.h"
#include "RTPSetup.h"
#include "ReentrantCall.h"
#include "WaitInterruption.h"

namespace {

using API::RTCPInboundReceiverDetails;
using API::RTCPInboundResult;

using RTCPSessionInfoTest = pvtest::RTCPPortTest;

/// One report block of the given SSRC, fraction lost and average transmission delay.
std::string Block(int ssrc, const std::string& fraction, const std::string& delay)
{
    // The fixed fields carry their own position as value, so a getter that reads the wrong one is
    // noticed. Block(21, "0.25", "1") gives
    // L[I64[21],I64[2],I64[3],D[0.25],I64[5],I64[6],I64[7],D[1]]. The two doubles are passed as
    // text to reach the reply exactly as written.
    return "L[I64[" + std::to_string(ssrc) + "],I64[2],I64[3],D[" + fraction + "],I64[5],I64[6],I64[7],D[" + delay +
           "]]";
}

TEST_F(RTCPSessionInfoTest, ShortEmptyAndThreeBlockRecords)
{
    // The first nine fields only; every field with three report blocks and an element past the
    // last field; an empty record. The outbound record is an empty list.
    connected.fake.reply("RTCP.GetInboundResults",
                         "L[L[I64[1],I64[2],I64[3],I64[4],I64[5],I64[6],I64[7],I64[8],D[9.5]],"
                         "L[I64[11],I64[12],I64[13],I64[14],I64[15],I64[16],I64[17],I64[18],D[19],S[\"cname\"],"
                         "S[\"name\"],S[\"email\"],S[\"phone\"],S[\"loc\"],S[\"tool\"],S[\"note\"],S[\"priv\"],"
                         "L[" +
                             Block(21, "0.25", "1") + "," + Block(22, "0", "0") + "," + Block(23, "1", "0") +
                             "],S[\"ignored\"]],"
                             "L[]]");
    connected.fake.reply("RTCP.GetOutboundResult", "L[]");
    API::RTCPSessionInfo* info = session->SessionInfo();
    EXPECT_EQ((std::vector<std::string>{sent("RTCP.GetInboundResults"), sent("RTCP.GetOutboundResult")}),
              newRequests());

    const std::vector<RTCPInboundResult*> results = info->InboundResultsGet();
    ASSERT_EQ(3u, results.size());
    // A record may end early: the nine numbers are taken by position, and the fields behind them
    // fall back to empty texts and no report blocks.
    const RTCPInboundResult& shortOne = *results[0];
    EXPECT_EQ(1, shortOne.SSRCGet());
    EXPECT_EQ(4, shortOne.RemoteOctetsSentGet());
    EXPECT_EQ(7, shortOne.LastSenderReportTimevalUsecGet());
    EXPECT_EQ(9.5, shortOne.RemoteRtpTimeStampIncrementGet());
    for (const std::string& text :
         {shortOne.RemoteCNameGet(), shortOne.RemoteNameGet(), shortOne.RemoteEmailGet(), shortOne.RemotePhoneGet(),
          shortOne.RemoteLocationGet(), shortOne.RemoteToolGet(), shortOne.RemoteNoteGet(), shortOne.RemotePrivGet()})
        EXPECT_EQ("", text);
    EXPECT_TRUE(shortOne.ReceiverDetailsGet().empty());

    // The eight texts are fields 10 to 17 and the list of blocks is field 18; the nineteenth
    // element is passed over without an error.
    const RTCPInboundResult& full = *results[1];
    EXPECT_EQ((std::vector<std::string>{"cname", "name", "email", "phone", "loc", "tool", "note", "priv"}),
              (std::vector<std::string>{full.RemoteCNameGet(), full.RemoteNameGet(), full.RemoteEmailGet(),
                                        full.RemotePhoneGet(), full.RemoteLocationGet(), full.RemoteToolGet(),
                                        full.RemoteNoteGet(), full.RemotePrivGet()}));
    const std::vector<RTCPInboundReceiverDetails*> blocks = full.ReceiverDetailsGet();
    ASSERT_EQ(3u, blocks.size());
    EXPECT_EQ(21, blocks[0]->SSRCGet());
    EXPECT_EQ(0.25, blocks[0]->RemoteFractionLossGet());
    EXPECT_EQ(7, blocks[0]->RemoteDelaySinceLastSenderReportGet());
    EXPECT_EQ(22, blocks[1]->SSRCGet());
    EXPECT_EQ(23, blocks[2]->SSRCGet());

    // An empty record still produces a result object, with zeros in it, so the number of results
    // equals the number of records. The empty outbound list behaves alike.
    EXPECT_EQ(0, results[2]->SSRCGet());
    EXPECT_EQ(0.0, results[2]->RemoteRtpTimeStampIncrementGet());
    EXPECT_EQ(0, info->OutboundResultsGet()->NumberOfPacketsSentGet());

    // An empty list, unlike an empty record, leaves no inbound result at all. The outbound result
    // is then the single child of the snapshot.
    connected.fake.reply("RTCP.GetInboundResults", "L[]");
    connected.fake.reply("RTCP.GetOutboundResult", "L[I64[9]]");
    info->Refresh();
    EXPECT_TRUE(info->InboundResultsGet().empty());
    EXPECT_EQ(9, info->OutboundResultsGet()->NumberOfPacketsSentGet());
    EXPECT_EQ(1u, info->GetMetaDataChildren().size());
}

TEST_F(RTCPSessionInfoTest, ARefreshReleasesItsInboundResultsOnlyOnceTheirReleaseIsAdmitted)
{
    connected.fake.reply("RTCP.GetInboundResults", "L[L[I64[1],I64[2],I64[3],I64[4],I64[5],I64[6],I64[7],I64[8],D[9.5]]]");
    connected.fake.reply("RTCP.GetOutboundResult", "L[]");
    API::RTCPSessionInfo* info = session->SessionInfo();
    const std::vector<RTCPInboundResult*> held = info->InboundResultsGet();
    ASSERT_EQ(1u, held.size());
    newRequests();
    // A teardown of the inbound result waits (on this thread); a refresh from another thread
    // would release what that teardown still works on.
    Korvanta::RPC::WaitInterruption::Install([]() noexcept { return false; });
    std::string refusal;
    {
        // Marks the inbound result as being torn down until the end of the block. The join comes
        // before that end, so the whole refresh falls inside the teardown.
        const API::Detail::Engagement tearingDown(*held[0], API::Detail::Engagement::Kind::Teardown);
        std::thread other([&] {
            // The exception has to be caught on this thread, since one that leaves a thread
            // function terminates the program. The join then makes the text readable by the test.
            try {
                info->Refresh();
            } catch (const API::ReentrantCall& refused) {
                refusal = refused.what();
            }
        });
        other.join();
    }
    // The hook is global and would otherwise stay in force for the tests that follow.
    Korvanta::RPC::WaitInterruption::Install(nullptr);
    EXPECT_EQ("reentrant call inside RTCPSessionInfo: a call that waits for its server tears down an object below it",
              refusal);
    // The refusal comes before anything is changed: the same result objects are still there and no
    // request was sent.
    EXPECT_EQ(held, info->InboundResultsGet());
    EXPECT_TRUE(newRequests().empty());
}

TEST_F(RTCPSessionInfoTest, DoublesAndTheOctetCountPrintInTheirOwnForms)
{
    // The eight texts are sent empty to reach the block list behind them, as fields count by
    // position.
    connected.fake.reply("RTCP.GetInboundResults",
                         "L[L[I64[1],I64[2],I64[3],I64[1048576],I64[5],I64[6],I64[7],I64[8],D[0.1],S[],S[],S[],S[],"
                         "S[],S[],S[],S[],L[" +
                             Block(1, "0.25", "1234567") + "]]]");
    API::RTCPSessionInfo* info = session->SessionInfo();
    RTCPInboundResult* result = info->InboundResultsGet().at(0);
    EXPECT_EQ(1048576, result->RemoteOctetsSentGet());
    // The octet count prints through DataSize, while its getter returns the plain number 1048576.
    EXPECT_EQ(API::DataSize(1048576).toString(), result->GetAttributeGetters().at("RemoteOctetsSent")());
    EXPECT_EQ("0.1", result->GetAttributeGetters().at("RemoteRtpTimeStampIncrement")());
    EXPECT_EQ(16u, result->GetAttributeGetters().size());

    const RTCPInboundReceiverDetails* block = result->ReceiverDetailsGet().at(0);
    EXPECT_EQ("0.25", block->GetAttributeGetters().at("RemoteFractionLoss")());
    // Doubles print with six significant digits, so 1234567 is rounded and switches to exponent
    // form, whereas 0.1 and 0.25 stay as they are.
    EXPECT_EQ("1.23457e+06", block->GetAttributeGetters().at("RemoteAverageTransmissionDelay")());

    // The description reaches down into the report blocks and also covers the outbound result,
    // whose 5 packets come from the fixture's reply.
    const std::string description = info->DescriptionGet();
    EXPECT_NE(std::string::npos, description.find("RemoteFractionLoss: 0.25\n")) << description;
    EXPECT_NE(std::string::npos, description.find("PacketsSent: 5\n")) << description;
}

TEST_F(RTCPSessionInfoTest, ARefreshKeepsOnlyTheNewRecordsAndAFailedStepKeepsThePreviousOutbound)
{
    API::RTCPSessionInfo* info = session->SessionInfo();
    API::RTCPOutboundResult* outbound = info->OutboundResultsGet();
    connected.fake.reply("RTCP.GetInboundResults", "L[L[I64[31]],L[I64[32]]]");
    connected.fake.reply("RTCP.GetOutboundResult", "L[I64[6]]");
    info->Refresh();
    ASSERT_EQ(2u, info->InboundResultsGet().size());
    EXPECT_EQ(32, info->InboundResultsGet()[1]->SSRCGet());
    // Fetched again because the refresh has replaced the outbound result; the pointer taken before
    // it must not be used.
    outbound = info->OutboundResultsGet();
    EXPECT_EQ(6, outbound->NumberOfPacketsSentGet());
    newRequests();

    // The two halves are updated one after the other: the inbound results are already the new
    // ones, with SSRC 41, when the outbound request fails, and the old outbound object stays.
    connected.fake.fail("RTCP.GetOutboundResult", {"DomainError"}, "busy");
    connected.fake.reply("RTCP.GetInboundResults", "L[L[I64[41]]]");
    EXPECT_THROW(info->Refresh(), API::DomainError);
    ASSERT_EQ(1u, info->InboundResultsGet().size());
    EXPECT_EQ(41, info->InboundResultsGet()[0]->SSRCGet());
    EXPECT_EQ(outbound, info->OutboundResultsGet());

    // The old inbound results are gone even though no new ones arrived, and the outbound result is
    // neither asked for nor touched. That explains the three logged requests: two from the refresh
    // before and one from this.
    connected.fake.fail("RTCP.GetInboundResults", {"DomainError"}, "busy");
    EXPECT_THROW(info->Refresh(), API::DomainError);
    EXPECT_TRUE(info->InboundResultsGet().empty());
    EXPECT_EQ(outbound, info->OutboundResultsGet());
    EXPECT_EQ((std::vector<std::string>{sent("RTCP.GetInboundResults"), sent("RTCP.GetOutboundResult"),
                                        sent("RTCP.GetInboundResults")}),
              newRequests());

    // A record that is a text instead of a list is not skipped or read as empty; the conversion
    // error reaches the caller.
    connected.fake.reply("RTCP.GetInboundResults", "L[S[\"not a record\"]]");
    EXPECT_THROW(info->Refresh(), std::bad_cast);
}

} // namespace
