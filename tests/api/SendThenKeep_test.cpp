#include "SendThenKeep.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ActionInWait.h"
#include "Frame.h"
#include "FrameSizeModifierGrowing.h"
#include "LatencyDistribution.h"
#include "LinkLayerSetup.h"
#include "PacketvanePortResultHistory.h"
#include "PortCounterText.h"
#include "Stream.h"
#include "StreamGrowingSizeModifier.h"
#include "WaitInterruption.h"

// A setter whose wait is ended once its request went out (a script's Ctrl-C, played here by a
// wait check) keeps what that request carried: every field of it, what goes with it (the samples
// a new interval drops), and of several requests in a row, what the requests that went out
// carried.

namespace {

class SendThenKeepTest : public pvtest::EthernetPortTest {};

TEST_F(SendThenKeepTest, EveryFieldOfARequestThatWentOutIsKept)
{
    API::LatencyDistribution* distribution = port->RxLatencyDistributionAdd();
    const API::LatencyDistributionRange before = distribution->RangeGet();
    {
        const pvtest::EndedOnceLogged cut(connected.fake, "Latency.Tracker.SetRange");
        EXPECT_THROW(distribution->RangeSet(1000, 9000), Korvanta::RPC::WaitInterruption::Interrupted);
    }
    EXPECT_EQ(API::LatencyDistributionRange(1000, 9000), distribution->RangeGet());

    // So does one whose wait a deadline ended.
    {
        const pvtest::EndedByDeadline late(connected.fake, port->getClient(), "Latency.Tracker.SetRange");
        EXPECT_THROW(distribution->RangeSet(2000, 8000), Korvanta::RPC::Client::ConnectionTimeout);
    }
    EXPECT_EQ(API::LatencyDistributionRange(2000, 8000), distribution->RangeGet());

    // A refused request keeps nothing.
    connected.fake.fail("Latency.Tracker.SetRange", {"ConfigError"}, "no");
    EXPECT_ANY_THROW(distribution->RangeSet(before.first, before.second));
    EXPECT_EQ(API::LatencyDistributionRange(2000, 8000), distribution->RangeGet());
    connected.fake.reset("Latency.Tracker.SetRange");
}

TEST_F(SendThenKeepTest, AnIntervalThatWentOutDropsTheSamplesTakenAtTheOldOne)
{
    connected.fake.reply("Port.GetHistoryCounters",
                         pvtest::HistoryText(1, {pvtest::SampleText(10, 2)}, {pvtest::SampleText(10, 3)}));
    API::PacketvanePortResultHistory* history = port->ResultHistoryGet();
    ASSERT_EQ(1u, history->CumulativeLengthGet());
    {
        const pvtest::EndedOnceLogged cut(connected.fake, "Port.SetIntervalDuration");
        EXPECT_THROW(history->SamplingIntervalDurationSet(500000000), Korvanta::RPC::WaitInterruption::Interrupted);
    }
    EXPECT_EQ(0u, history->CumulativeLengthGet());
    EXPECT_EQ(0u, history->IntervalLengthGet());
    connected.fake.reset("Port.GetHistoryCounters");
}

struct InARow {
    std::size_t cutAt;       ///< the request to the first frame whose wait ends
    long long streamMaximum; ///< what the stream's modifier holds then
    int firstFrameMaximum;   ///< what the first frame's modifier holds then
};

TEST_F(SendThenKeepTest, OfSeveralRequestsInARowWhatTheOnesThatWentOutCarriedIsKept)
{
    // A stream modifier's maximum goes to the first frame in its second request (the first one
    // carries the minimum); the second frame gets nothing once the wait ends.
    const std::vector<InARow> cases = {{1, 1514, 1514}, {2, 2000, 2000}};
    for (const InARow& c : cases) {
        SCOPED_TRACE(c.cutAt);
        API::Stream* stream = port->TxStreamAdd();
        API::Frame* first = stream->FrameAdd();
        API::Frame* second = stream->FrameAdd();
        API::StreamGrowingSizeModifier* modifier = stream->GrowingSizeModifierAdd();
        {
            const pvtest::EndedOnceLogged cut(connected.fake, "Frame.SetGrowingSizeModifier", c.cutAt);
            EXPECT_THROW(modifier->MaximumSet(2000), Korvanta::RPC::WaitInterruption::Interrupted);
        }
        EXPECT_EQ(c.streamMaximum, modifier->MaximumGet());
        EXPECT_EQ(c.firstFrameMaximum, first->ModifierSizeGrowingGet()->MaximumGet());
        EXPECT_EQ(1514, second->ModifierSizeGrowingGet()->MaximumGet());
        port->TxStreamRemove(*stream);
    }
}

} // namespace
