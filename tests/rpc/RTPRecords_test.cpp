/*
 * Checks that streaming an RTP counter identifier writes its name for a known number, and the
 * enum's name with the number in parentheses for any other number listed.
 */
#include "RTPRecords.h"

#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace {

using Korvanta::Communication::RTP::InboundResultId;
using Korvanta::Communication::RTP::OutboundResultId;

// Returns what operator<< writes for the identifier, for either enum.
template <class E>
std::string Written(E id)
{
    std::ostringstream out;
    out << id;
    return out.str();
}

TEST(RTPRecords, CounterIdentifiersWriteTheirNamesOrTheirNumbers)
{
    // The known inbound numbers run from 0 to 15 without a gap; 16 and -1 lie just outside each
    // end.
    const struct {
        int number;
        const char* inbound;
    } inbound[] = {
        {0, "ssrc"},
        {1, "max_seq"},
        {2, "seq_cycles"},
        {3, "base_seq"},
        {4, "bad_seq"},
        {5, "probation"},
        {6, "received"},
        {7, "payload_bytes_received"},
        {8, "bad_packets_received"},
        {9, "misordered"},
        {10, "expected_prior"},
        {11, "received_prior"},
        {12, "inter_arrival_jitter"},
        {13, "transit"},
        {14, "timestamp_wraparounds"},
        {15, "timestamp_prior"},
        {16, "InboundResultId(16)"},
        {-1, "InboundResultId(-1)"},
    };
    for (const auto& row : inbound)
        EXPECT_EQ(row.inbound, Written(static_cast<InboundResultId>(row.number)));

    // Outbound numbers go in steps of ten from 100 to 140. 0 lies below them and 105 between two
    // known ones, so being within the range is not enough to have a name.
    const struct {
        int number;
        const char* outbound;
    } outbound[] = {
        {100, "TimestampWrapArounds"},  {110, "SequenceNumberWrapArounds"}, {120, "NumberOfPacketsSent"},
        {130, "NumberOfOctetsSent"},    {140, "NumberOfPacketsLost"},       {0, "OutboundResultId(0)"},
        {105, "OutboundResultId(105)"},
    };
    for (const auto& row : outbound)
        EXPECT_EQ(row.outbound, Written(static_cast<OutboundResultId>(row.number)));
}

} // namespace
