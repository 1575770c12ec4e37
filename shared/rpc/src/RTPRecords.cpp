/*
 * Turns RTP counter identifiers into text for strings and streams. Two constant tables pair
 * identifiers with names, one lookup helper serves both, and the stream operators go through the
 * convert functions, so both routes give the same text. A number missing from its table yields
 * printable text, not an error.
 */
#include "RTPRecords.h"

#include "EnumNames.h"

namespace Korvanta {
namespace Communication {
namespace RTP {

namespace {

constexpr auto inboundNames = MakeEnumNames<InboundResultId>({
    {InboundResultId::Ssrc, "ssrc"},
    {InboundResultId::MaxSeq, "max_seq"},
    {InboundResultId::SeqCycles, "seq_cycles"},
    {InboundResultId::BaseSeq, "base_seq"},
    {InboundResultId::BadSeq, "bad_seq"},
    {InboundResultId::Probation, "probation"},
    {InboundResultId::Received, "received"},
    {InboundResultId::PayloadBytesReceived, "payload_bytes_received"},
    {InboundResultId::BadPacketsReceived, "bad_packets_received"},
    {InboundResultId::Misordered, "misordered"},
    {InboundResultId::ExpectedPrior, "expected_prior"},
    {InboundResultId::ReceivedPrior, "received_prior"},
    {InboundResultId::InterArrivalJitter, "inter_arrival_jitter"},
    {InboundResultId::Transit, "transit"},
    {InboundResultId::TimestampWraparounds, "timestamp_wraparounds"},
    {InboundResultId::TimestampPrior, "timestamp_prior"},
});

// These names repeat the enumerators' spelling, unlike the snake_case inbound ones. An enumerator
// added without an entry here would print as its number, such as "OutboundResultId(150)".
constexpr auto outboundNames = MakeEnumNames<OutboundResultId>({
    {OutboundResultId::TimestampWrapArounds, "TimestampWrapArounds"},
    {OutboundResultId::SequenceNumberWrapArounds, "SequenceNumberWrapArounds"},
    {OutboundResultId::NumberOfPacketsSent, "NumberOfPacketsSent"},
    {OutboundResultId::NumberOfOctetsSent, "NumberOfOctetsSent"},
    {OutboundResultId::NumberOfPacketsLost, "NumberOfPacketsLost"},
});

/// The name from the table, or "<enumeration>(<number>)" for a number the table lacks.
template <class E, class Names>
std::string NameOr(const Names& names, E id, const char* enumeration)
{
    if (const char* name = names.Find(id))
        return name;
    // A scoped enumeration has no implicit conversion to a number, hence the cast; inbound 16, one
    // past the last entry, gives "InboundResultId(16)".
    return std::string(enumeration) + "(" + std::to_string(static_cast<std::int32_t>(id)) + ")";
}

} // namespace

std::string ConvertInboundResultId(InboundResultId id)
{
    return NameOr(inboundNames, id, "InboundResultId");
}

std::ostream& operator<<(std::ostream& out, InboundResultId id)
{
    // Written as one string, so a field width set on the stream pads the whole text.
    return out << ConvertInboundResultId(id);
}

std::string ConvertOutboundResultId(OutboundResultId id)
{
    return NameOr(outboundNames, id, "OutboundResultId");
}

std::ostream& operator<<(std::ostream& out, OutboundResultId id)
{
    return out << ConvertOutboundResultId(id);
}

} // namespace RTP
} // namespace Communication
} // namespace Korvanta
