#ifndef PV_TESTS_LATENCYDISTRIBUTIONCHECKS_H
#define PV_TESTS_LATENCYDISTRIBUTIONCHECKS_H

// Checks shared by the latency distribution of a port and that of an endpoint, which hand out
// the same snapshot class. Header-only.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ActionInWait.h"
#include "LatencyDistributionResultSnapshot.h"
#include "Packetvane.h"
#include "PortCounterText.h"

namespace pvtest {

/// The batched refresh of the distribution's snapshot whose reply `connected` (a connected server
/// or hub whose fake holds `batch`) holds back: the new snapshot asked for meanwhile would end the
/// one held, which the waiting batch uses, so the call is refused before its request, and the
/// batch ends on the snapshot it began with.
template <class Connected, class Distribution>
void ExpectNewSnapshotRefusedDuringBatch(Connected& connected, Distribution* distribution, const std::string& batch)
{
    API::LatencyDistributionResultSnapshot* held = distribution->ResultGet();
    connected.fake.reply(batch, "L[L[I64[9]," + CountersText({{100, 5}}) + ",I64[1,2]]]");
    connected.newShapes();
    bool refused = false;
    EXPECT_NO_THROW(refused = RefusedInWait(
                        connected.fake, batch, [held] { API::Packetvane::InstanceGet()->ResultsRefresh({held}); },
                        [distribution] { distribution->ResultGet(); }));
    EXPECT_TRUE(refused);
    EXPECT_EQ(std::vector<std::string>{batch}, connected.newCommands());
    EXPECT_EQ(9, held->RefreshTimestampGet());
    EXPECT_EQ(std::vector<API::LatencyDistributionResultSnapshot*>{held},
              distribution->template GetChildrenByType<API::LatencyDistributionResultSnapshot>());
}

} // namespace pvtest

#endif
