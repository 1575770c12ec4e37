/*
 * Pins the numbers and texts of the counter identifiers of several enumerations. Hand-written
 * tables pair a number with its name; the number is cast to the enumeration, turned into text by
 * the name function, the stream operator or both, and compared with the table. Rows common to the
 * frame-based enumerations sit in one shared table, to which each adds its own. Numbers without a
 * name take the same paths and must give a fallback text. The tables hold literal numbers rather
 * than enumerators, so renumbering an identifier fails the test.
 */
#include "CounterId.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace C = Korvanta::Communication;

namespace {

// One expected row: the number of an identifier and the text it must print. The rows here point to
// string literals, so they can be copied freely.
struct Named {
    std::int32_t id;
    const char* name;
};

// Prints through operator<< into a fresh stream and returns a std::string, so that EXPECT_EQ
// compares characters and not the address of a literal.
template <typename E>
std::string streamed(E id)
{
    std::ostringstream out;
    out << id;
    return out.str();
}

// Casts a plain number to the enumeration, which also lets a test make values that no enumerator
// has, such as 175 for a frame counter.
template <typename E>
E as(std::int32_t n)
{
    return static_cast<E>(n);
}

// The seven rows from 100 to 160 that several enumerations share. What 170 and above mean differs
// between them, so those rows are given per enumeration.
const std::vector<Named> frameLevel = {
    {100, "PacketCount"},   {110, "ByteCount"},        {120, "Timestamp"},        {130, "TimestampFirst"},
    {140, "TimestampLast"}, {150, "FramesizeMinimum"}, {160, "FramesizeMaximum"},
};

// Copies the shared rows and appends the enumeration's own, leaving the shared table unchanged:
// with the single row for 170 the result has eight rows.
std::vector<Named> withFrameLevel(std::vector<Named> own)
{
    std::vector<Named> all = frameLevel;
    all.insert(all.end(), own.begin(), own.end());
    return all;
}

// Every defined identifier prints its name, both through the name function and the stream operator.
template <typename E, typename F>
void expectNames(const std::vector<Named>& table, F convert)
{
    for (const Named& entry : table) {
        // The trace adds the number to a failure message, since the comparisons show only texts.
        SCOPED_TRACE(entry.id);
        EXPECT_EQ(convert(as<E>(entry.id)), entry.name);
        EXPECT_EQ(streamed(as<E>(entry.id)), entry.name);
    }
}

} // namespace

TEST(CounterId, FrameLevelEnumerationsNameEveryIdentifier)
{
    // These three enumerations agree on 170, so one table serves them. The lambdas are needed
    // because each namespace has its own name function, and the trigger's is spelled differently.
    const std::vector<Named> interval170 = withFrameLevel({{170, "IntervalDuration"}});
    expectNames<C::Frame::CounterId>(interval170, [](auto id) { return C::Frame::ConvertCounterId(id); });
    expectNames<C::Stream::CounterId>(interval170, [](auto id) { return C::Stream::ConvertCounterId(id); });
    expectNames<C::Trigger::CounterId>(interval170, [](auto id) { return C::Trigger::ConvertTriggerCounterId(id); });
    // Here 170 and 180 are packet counts, and no row is named IntervalDuration.
    expectNames<C::SizeDistribution::CounterId>(
        withFrameLevel({{170, "PacketCountBelowMinimum"}, {180, "PacketCountAboveMaximum"}}),
        [](auto id) { return C::SizeDistribution::ConvertCounterId(id); });
    expectNames<C::OutOfSequence::CounterId>(withFrameLevel({{170, "OutOfSequenceCount"},
                                                             {180, "InvalidSequenceCount"},
                                                             {190, "IntervalDuration"},
                                                             {200, "MissingPacketCount"},
                                                             {210, "BiggestSequenceGap"}}),
                                             [](auto id) { return C::OutOfSequence::ConvertCounterId(id); });
    expectNames<C::Latency::Basic::CounterId>(withFrameLevel({{170, "MinimumLatency"},
                                                              {180, "AverageLatency"},
                                                              {190, "MaximumLatency"},
                                                              {200, "Jitter"},
                                                              {210, "PacketCountInvalid"},
                                                              {220, "IntervalDuration"}}),
                                              [](auto id) { return C::Latency::Basic::ConvertCounterId(id); });
    // Up to 200 the rows match the basic latency ones, then they part: 210 is Resolution here but
    // PacketCountInvalid there, which has the number 260 in this enumeration.
    expectNames<C::Latency::Tracker::CounterId>(
        withFrameLevel({{170, "MinimumLatency"},
                        {180, "AverageLatency"},
                        {190, "MaximumLatency"},
                        {200, "Jitter"},
                        {210, "Resolution"},
                        {220, "RangeMinimum"},
                        {230, "RangeMaximum"},
                        {240, "BucketWidth"},
                        {250, "BucketCount"},
                        {260, "PacketCountInvalid"},
                        {270, "PacketCountBelowMinimum"},
                        {280, "PacketCountAboveMaximum"},
                        {290, "IntervalDuration"}}),
        [](auto id) { return C::Latency::Tracker::ConvertCounterId(id); });
}

TEST(CounterId, InterfaceMonitorAndCaptureNames)
{
    // The transmit rows repeat the receive rows 100 higher: RxByteCount is 210 and TxByteCount
    // 310.
    const std::vector<Named> monitor = {
        {100, "Timestamp"},          {110, "IntervalDuration"},   {200, "RxPacketCount"},
        {210, "RxByteCount"},        {220, "RxTimestampFirst"},   {230, "RxTimestampLast"},
        {240, "RxFramesizeMinimum"}, {250, "RxFramesizeMaximum"}, {300, "TxPacketCount"},
        {310, "TxByteCount"},        {320, "TxTimestampFirst"},   {330, "TxTimestampLast"},
        {340, "TxFramesizeMinimum"}, {350, "TxFramesizeMaximum"},
    };
    for (const Named& entry : monitor) {
        EXPECT_EQ(C::InterfaceMonitor::ConvertCounterId(as<C::InterfaceMonitor::CounterId>(entry.id)), entry.name);
    }
    expectNames<C::Capture::StatusInfoId>(
        {{100, "PacketCount"}, {110, "ByteCount"}, {120, "ErrorCount"}, {130, "Duration"}, {140, "State"}},
        [](auto id) { return C::Capture::ConvertStatusInfoId(id); });
}

TEST(CounterId, MultiClientAndTcpStreamOperatorsNameEveryIdentifier)
{
    // Transmit numbers lie 50 above their receive counterparts, as in RxBytes 200 and TxBytes 250,
    // or RxBytesTCP 300 and TxBytesTCP 350. The connection states are numbered one by one from 600
    // to 610, while the other rows lie at least ten apart.
    const std::vector<Named> multiClient = {
        {100, "Timestamp"},
        {110, "SnapshotInterval"},
        {120, "Finished"},
        {200, "RxBytes"},
        {210, "RxDuration"},
        {220, "RxTimeFirst"},
        {230, "RxTimeLast"},
        {250, "TxBytes"},
        {260, "TxDuration"},
        {270, "TxTimeFirst"},
        {280, "TxTimeLast"},
        {300, "RxBytesTCP"},
        {310, "RxSegmentsTCP"},
        {320, "RxDurationTCP"},
        {330, "RxTimeFirstTCP"},
        {340, "RxTimeLastTCP"},
        {350, "TxBytesTCP"},
        {360, "TxSegmentsTCP"},
        {370, "TxDurationTCP"},
        {380, "TxTimeFirstTCP"},
        {390, "TxTimeLastTCP"},
        {400, "AverageRoundTripTime"},
        {410, "MinimumRoundTripTime"},
        {420, "MaximumRoundTripTime"},
        {430, "Retransmissions"},
        {510, "ConnectionAttemptsStarted"},
        {520, "ConnectionAttemptsSucceeded"},
        {530, "ConnectionAttemptsAborted"},
        {540, "ConnectionAttemptsRefused"},
        {550, "SessionsActive"},
        {560, "SessionsFinished"},
        {570, "SessionsAborted"},
        {580, "SessionsResetByPeer"},
        {600, "State_Closed"},
        {601, "State_Listen"},
        {602, "State_SynReceived"},
        {603, "State_SynSent"},
        {604, "State_Established"},
        {605, "State_FinWait1"},
        {606, "State_FinWait2"},
        {607, "State_Closing"},
        {608, "State_CloseWait"},
        {609, "State_LastAck"},
        {610, "State_TimeWait"},
        {700, "ConnectionTableSize"},
    };
    for (const Named& entry : multiClient) {
        EXPECT_EQ(streamed(as<C::HTTP::MultiClient::CounterId>(entry.id)), entry.name);
    }
    // Some rows sit between the tens, such as CurrentFlightSize at 232 beside
    // CurrentCongestionWindow at 230, so a number cannot be derived from its position in the
    // table.
    const std::vector<Named> tcp = {
        {100, "TimeSnapshotCreated"},
        {110, "TimeFirstSnapshotCreated"},
        {120, "TimeSnapshotRequested"},
        {130, "RxSegments"},
        {140, "RxOutOfOrder"},
        {150, "TxSegments"},
        {160, "RxHeaderBytes"},
        {170, "RxPayloadBytes"},
        {180, "TxHeaderBytes"},
        {190, "TxPayloadBytes"},
        {200, "CurrentReceiverWindow"},
        {210, "MinimumReceiverWindow"},
        {220, "MaximumReceiverWindow"},
        {230, "CurrentCongestionWindow"},
        {232, "CurrentFlightSize"},
        {240, "MinimumCongestionWindow"},
        {242, "MinimumFlightSize"},
        {250, "MaximumCongestionWindow"},
        {252, "MaximumFlightSize"},
        {260, "CurrentSlowStartThreshold"},
        {270, "MinimumSlowStartThreshold"},
        {280, "MaximumSlowStartThreshold"},
        {290, "RxtFast"},
        {300, "RxtExpired"},
        {310, "CurrentRoundTripTime"},
        {312, "AverageRoundTripTime"},
        {320, "MinimumRoundTripTime"},
        {330, "MaximumRoundTripTime"},
        {340, "TimeLastReceived"},
        {350, "TimeLastSent"},
        {360, "TimeSynReceived"},
        {362, "NumSynReceived"},
        {370, "TimeSynSent"},
        {372, "NumSynSent"},
        {380, "TimeEstablished"},
        {390, "TimeFinReceived"},
        {392, "NumFinReceived"},
        {400, "TimeFinSent"},
        {402, "NumFinSent"},
        {410, "ConnectionState"},
        {420, "IntervalDuration"},
        {430, "LocalCongestionNotifications"},
        {440, "RemoteCongestionNotifications"},
    };
    // Stops the test when a row of the table is lost or added by accident. It counts the table
    // only and does not notice a new enumerator.
    ASSERT_EQ(tcp.size(), 43u);
    for (const Named& entry : tcp) {
        EXPECT_EQ(streamed(as<C::TCP::SessionInfo::CounterId>(entry.id)), entry.name);
    }
}

// Unknown identifiers are never errors: each enumeration has its own fallback text.
TEST(CounterId, UnknownIdentifiersPrintTheirFallback)
{
    struct Case {
        std::string actual;
        const char* expected;
    };
    // The fallbacks differ: Frame prints its prefix with a dot, Trigger with two colons, Stream a
    // fixed word without the number, and the rest a bare type name with the number. Some numbers
    // lie just past the last row (611 after 610), some in gaps (231 between 230 and 232), some at
    // the ends of the 32-bit range. The lowest is written as -2147483647 - 1 because the literal
    // 2147483648 does not fit a 32-bit int.
    const Case cases[] = {
        {C::Frame::ConvertCounterId(as<C::Frame::CounterId>(175)), "Frame.CounterId(175)"},
        {streamed(as<C::Frame::CounterId>(-3)), "Frame.CounterId(-3)"},
        {C::Stream::ConvertCounterId(as<C::Stream::CounterId>(175)), "UNKNOWN"},
        {streamed(as<C::Stream::CounterId>(0)), "UNKNOWN"},
        {C::Trigger::ConvertTriggerCounterId(as<C::Trigger::CounterId>(99)), "Trigger::CounterId(99)"},
        {streamed(as<C::Trigger::CounterId>(-1)), "Trigger::CounterId(-1)"},
        // 170 means IntervalDuration elsewhere, but the size distribution has none.
        {C::SizeDistribution::ConvertCounterId(as<C::SizeDistribution::CounterId>(190)), "CounterId(190)"},
        {C::OutOfSequence::ConvertCounterId(as<C::OutOfSequence::CounterId>(220)), "CounterId(220)"},
        {C::Latency::Basic::ConvertCounterId(as<C::Latency::Basic::CounterId>(230)), "CounterId(230)"},
        {C::Latency::Tracker::ConvertCounterId(as<C::Latency::Tracker::CounterId>(300)), "CounterId(300)"},
        {C::Latency::Tracker::ConvertCounterId(as<C::Latency::Tracker::CounterId>(-2147483647 - 1)),
         "CounterId(-2147483648)"},
        {C::InterfaceMonitor::ConvertCounterId(as<C::InterfaceMonitor::CounterId>(120)), "CounterId(120)"},
        {C::Capture::ConvertStatusInfoId(as<C::Capture::StatusInfoId>(150)), "StatusInfoId(150)"},
        {streamed(as<C::Capture::StatusInfoId>(-7)), "StatusInfoId(-7)"},
        {streamed(as<C::HTTP::MultiClient::CounterId>(611)), "CounterId(611)"},
        {streamed(as<C::TCP::SessionInfo::CounterId>(231)), "CounterId(231)"},
        {streamed(as<C::TCP::SessionInfo::CounterId>(2147483647)), "CounterId(2147483647)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.actual, c.expected);
    }
}

// The same number names different counters in different enumerations.
TEST(CounterId, IntervalDurationNumberDiffersPerEnumeration)
{
    // Uses the enumerator itself, which ties its C++ spelling to the printed text; a cast from a
    // number ties only the number.
    EXPECT_EQ(streamed(C::Frame::CounterId::IntervalDuration), "IntervalDuration");
    EXPECT_EQ(static_cast<int>(C::OutOfSequence::CounterId::IntervalDuration), 190);
    EXPECT_EQ(static_cast<int>(C::Latency::Basic::CounterId::IntervalDuration), 220);
    EXPECT_EQ(static_cast<int>(C::Latency::Tracker::CounterId::IntervalDuration), 290);
    // For a frame counter 170 prints IntervalDuration, so a number has meaning only together with
    // the enumeration it belongs to.
    EXPECT_EQ(streamed(as<C::Latency::Basic::CounterId>(170)), "MinimumLatency");
}
