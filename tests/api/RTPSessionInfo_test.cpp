/*
 * Checks how the statistics of an RTP session are fetched, looked up and replaced. The fake server
 * answers with counters as two parallel lists, identifiers and values, and the result objects find
 * a counter by its identifier. Inbound results are fetched anew on each request and replace the
 * earlier set, while the outbound result is one lasting object whose counters are refreshed in
 * place. Results hang below the session information as metadata children, which lets the tests
 * count those still held.
 */
#include "RTPSessionInfo.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Exception.h"
#include "ExpectMessage.h"
#include "RTPInboundResult.h"
#include "RTPOutboundResult.h"
#include "RTPSetup.h"

namespace {

using API::RTPInboundResult;
using API::RTPOutboundResult;

/// An RTP session's statistics on a fresh session.
class RTPSessionInfoTest : public pvtest::RTPPortTest {
protected:
    // The base class has set up the session by the time this runs; `info` points to the object
    // that the session itself hands out, not to a copy.
    RTPSessionInfoTest() : info(session->SessionInfo()) {}

    /// The results the session information holds as metadata children.
    std::size_t heldResults() const { return info->GetMetaDataChildren().size(); }

    API::RTPSessionInfo* info;
};

TEST_F(RTPSessionInfoTest, EachInboundFetchReplacesTheWholeSet)
{
    // The second result lists its identifiers the other way round. Identifier 6 is the received
    // count, so that result reads 200, which a lookup by fixed position would get wrong.
    connected.fake.reply("RTP.GetInboundResults", "L[L[I32[0,6],I64[11,100]],L[I32[6,0],I64[200,22]]]");
    const std::vector<RTPInboundResult*> first = info->InboundResultGet();
    ASSERT_EQ(2u, first.size());
    EXPECT_EQ(11, first[0]->SSRCGet());
    EXPECT_EQ(200, first[1]->PacketsReceivedGet());
    EXPECT_EQ(info, first[0]->ParentGet());

    connected.fake.reply("RTP.GetInboundResults", "L[L[I32[0],I64[33]]]");
    const std::vector<RTPInboundResult*> second = info->InboundResultGet();
    ASSERT_EQ(1u, second.size());
    EXPECT_EQ(33, second[0]->SSRCGet());
    // One child, not three: the two earlier results were dropped. The pointers in `first` are not
    // used after the second fetch for that reason.
    EXPECT_EQ(1u, heldResults());

    connected.fake.reply("RTP.GetInboundResults", "L[]");
    EXPECT_TRUE(info->InboundResultGet().empty());
    EXPECT_EQ(0u, heldResults());
    EXPECT_EQ((std::vector<std::string>(3, sent("RTP.GetInboundResults"))), newRequests());
}

TEST_F(RTPSessionInfoTest, CountersAreLookedUpByTheirFirstIdentifierAndAMissingOneIsUnavailable)
{
    // No max_seq (1); base_seq (3) twice; a received count beyond 32 bits; the jitter 7; the
    // payload bytes (7), which no description shows.
    connected.fake.reply("RTP.GetInboundResults", "L[L[I32[0,3,3,6,12,7,99],I64[1,40,41,4294967301,7,1234,5]]]");
    // Identifier 99 has no getter here and must not disturb the others.
    RTPInboundResult* result = info->InboundResultGet().at(0);
    pvtest::ExpectThrowMessage<API::PrivateExceptions::CounterUnavailable>([&] { result->MaxSequenceNumberGet(); },
                                                                           "The counter max_seq is unavailable");
    // An absent counter can also be caught as a DomainError, so callers need not know the special
    // type.
    EXPECT_THROW(result->TimestampPriorGet(), API::DomainError);
    // Of the two values for identifier 3, 40 and 41, the earlier one wins.
    EXPECT_EQ(40, result->BaseSequenceNumberGet());
    // 4294967301 is 2^32 + 5, and the getter keeps the low 32 bits.
    EXPECT_EQ(5, result->PacketsReceivedGet());
    EXPECT_EQ(7.0, result->InterArrivalJitterGet());
    EXPECT_EQ(1234, result->PayloadBytesReceivedGet());

    const std::string description = result->DescriptionGet();
    EXPECT_NE(std::string::npos, description.find("MaxSeq: (unavailable)\n")) << description;
    EXPECT_NE(std::string::npos, description.find("InterArrivalJitter: 7\n")) << description;
    EXPECT_NE(std::string::npos, description.find("BaseSeq: 40\n")) << description;
    EXPECT_EQ(std::string::npos, description.find("1234")) << description;
    EXPECT_EQ(15u, result->GetAttributeGetters().size());
}

TEST_F(RTPSessionInfoTest, ACounterMapOfUnequalListsIsRefusedAndLeavesNoResult)
{
    // Puts one valid result in place first, so that the zero checked below means the old set was
    // removed and not merely that nothing was added.
    connected.fake.reply("RTP.GetInboundResults", "L[L[I32[0],I64[1]]]");
    info->InboundResultGet();
    // More identifiers than values, more values than identifiers, and no list of values at all.
    for (const char* reply : {"L[L[I32[0,1],I64[5]]]", "L[L[I32[0],I64[5,6]]]", "L[L[I32[0]]]"}) {
        SCOPED_TRACE(reply);
        connected.fake.reply("RTP.GetInboundResults", reply);
        EXPECT_THROW(info->InboundResultGet(), std::out_of_range);
        EXPECT_EQ(0u, heldResults());
    }
}

TEST_F(RTPSessionInfoTest, TheOutboundResultIsFetchedOnceThenRefreshedInPlace)
{
    connected.fake.fail("RTP.GetOutboundResult", {"DomainError"}, "not yet");
    // A failed first fetch must not be remembered as a result; the next call asks again.
    EXPECT_THROW(info->OutboundResultGet(), API::DomainError);
    connected.fake.reply("RTP.GetOutboundResult", "L[I32[100,110,120,140],I64[1,2,3,4]]");
    RTPOutboundResult* outbound = info->OutboundResultGet();
    EXPECT_EQ(outbound, info->OutboundResultGet());
    EXPECT_EQ(3, outbound->NumberOfPacketsSentGet());
    pvtest::ExpectThrowMessage<API::PrivateExceptions::CounterUnavailable>(
        [&] { outbound->NumberOfOctetsSentGet(); }, "The counter NumberOfOctetsSent is unavailable");
    // Two requests for three calls: the refused one and the one that succeeded. The repeated call
    // got the object already held.
    EXPECT_EQ((std::vector<std::string>(2, sent("RTP.GetOutboundResult"))), newRequests());

    connected.fake.reply("RTP.GetOutboundResult", "L[I32[130],I64[9000]]");
    outbound->Refresh();
    EXPECT_EQ(9000, outbound->NumberOfOctetsSentGet());
    // The new counters replace the old ones as a whole. The reply brought only identifier 130, so
    // the packet count of 3 is gone rather than kept.
    EXPECT_THROW(outbound->NumberOfPacketsSentGet(), API::PrivateExceptions::CounterUnavailable);
    connected.fake.fail("RTP.GetOutboundResult", {"DomainError"}, "gone");
    EXPECT_THROW(outbound->Refresh(), API::DomainError);
    // A refused refresh leaves the last good counters readable, in the same object.
    EXPECT_EQ(9000, outbound->NumberOfOctetsSentGet());
    EXPECT_EQ(outbound, info->OutboundResultGet());
    connected.fake.reset("RTP.GetOutboundResult");
    newRequests();

    // A refresh of the session fetches a new inbound set, then refreshes the outbound result.
    session->Refresh();
    EXPECT_EQ((std::vector<std::string>{sent("RTP.GetInboundResults"), sent("RTP.GetOutboundResult")}), newRequests());
    // Read through the pointer from the first fetch, which shows that the session's refresh
    // updated that object too.
    EXPECT_EQ(1000, outbound->NumberOfPacketsSentGet());
}

} // namespace
