/*
 * Checks that length and alignment survive packing, serializing and the way back unchanged, and
 * that Unpack tells a list that is too short from one of the wrong type.
 */
#include "TagMetrics.h"

#include "Pack.h"
#include "RecursiveAttribute.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace P = Korvanta::Communication::packet;
using Korvanta::RPC::RecursiveAttribute;

TEST(TagMetrics, RoundTripsUncheckedValues)
{
    P::TagMetrics metrics;
    metrics.length = 6;
    // A negative alignment passes both ways, since neither direction checks the range.
    metrics.alignment = -4;
    P::TagMetrics back;
    P::Unpack(Korvanta::RPC::Deserialize(Korvanta::RPC::Serialize(P::Pack(metrics))), back);
    EXPECT_EQ(back.length, 6);
    EXPECT_EQ(back.alignment, -4);
}

TEST(TagMetrics, ShortListIsOutOfRange)
{
    P::TagMetrics metrics;
    const RecursiveAttribute one(std::vector<RecursiveAttribute>{RecursiveAttribute(std::vector<int>{8})});
    EXPECT_THROW(P::Unpack(one, metrics), std::out_of_range);
    EXPECT_THROW(P::Unpack(RecursiveAttribute(std::vector<int>{8, 1}), metrics), std::bad_cast);
}
