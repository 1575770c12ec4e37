#ifndef KORVANTA_COMMUNICATION_RTPRECORDS_H
#define KORVANTA_COMMUNICATION_RTPRECORDS_H

// The values of a traffic server's RTP service: the protection enumerations of an RTP session,
// one block of its outbound payload, one packet it received, and the identifiers of its receiver
// (inbound, per remote source) and sender (outbound) counters.
//
// The records travel as a LIST of their members in the order declared here and are read
// tolerantly: a member the list lacks, or whose node holds no value, keeps its starting value;
// std::bad_cast (a node of another kind) and std::runtime_error (an element without node)
// propagate. Byte members travel as one STRING whose characters are the bytes, zero bytes
// included. Nothing here blocks.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "FastMap.h"
#include "Pack.h"

namespace Korvanta {
namespace Communication {
namespace RTP {

/// The encryption of one direction of an RTP session, numbered by the server; 0 is where a new
/// session starts. The client carries the number unchanged and gives it no name.
enum class EncryptionProtocol : std::int32_t {};
/// The authentication of one direction, likewise.
enum class AuthenticationProtocol : std::int32_t {};

/// One block of the outbound payload: five parameters whose meaning the server defines, then the
/// block's bytes.
struct PayloadBlock {
    int parameter1 = 0;
    int parameter2 = 0;
    int parameter3 = 0;
    int parameter4 = 0;
    int parameter5 = 0;
    std::vector<unsigned char> payload;
};
KORVANTA_RECORD_TOLERANT(PayloadBlock, parameter1, parameter2, parameter3, parameter4, parameter5, payload)

/// One packet the session received, as the server describes it: eight 32-bit and four 64-bit
/// figures whose meaning the server defines (the first starts at 2, the RTP version), then the
/// packet's payload.
struct PacketInfo {
    int version = 2;
    int field2 = 0;
    int field3 = 0;
    int field4 = 0;
    int field5 = 0;
    int field6 = 0;
    int field7 = 0;
    int field8 = 0;
    long long field9 = 0;
    long long field10 = 0;
    long long field11 = 0;
    long long field12 = 0;
    std::vector<unsigned char> payload;
};
KORVANTA_RECORD_TOLERANT(PacketInfo, version, field2, field3, field4, field5, field6, field7, field8, field9, field10,
                         field11, field12, payload)

/// The receiver counters of one remote source, after the per-source state of RFC 3550.
enum class InboundResultId : std::int32_t {
    Ssrc = 0,
    MaxSeq = 1,
    SeqCycles = 2,
    BaseSeq = 3,
    BadSeq = 4,
    Probation = 5,
    Received = 6,
    PayloadBytesReceived = 7,
    BadPacketsReceived = 8,
    Misordered = 9,
    ExpectedPrior = 10,
    ReceivedPrior = 11,
    InterArrivalJitter = 12,
    Transit = 13,
    TimestampWraparounds = 14,
    TimestampPrior = 15,
};

/// The sender counters of a session.
enum class OutboundResultId : std::int32_t {
    TimestampWrapArounds = 100,
    SequenceNumberWrapArounds = 110,
    NumberOfPacketsSent = 120,
    NumberOfOctetsSent = 130,
    NumberOfPacketsLost = 140,
};

/// The receiver counters of one source and the sender counters, in the order the server sent them.
using InboundCounters = FastMap<InboundResultId, long long>;
using OutboundCounters = FastMap<OutboundResultId, long long>;

/// The counter's name ("max_seq"), or "InboundResultId(<number>)" for a number without one.
/// Throws std::bad_alloc only.
std::string ConvertInboundResultId(InboundResultId id);
/// Writes ConvertInboundResultId(id). Throws std::bad_alloc only.
std::ostream& operator<<(std::ostream& out, InboundResultId id);

/// The counter's name ("NumberOfOctetsSent"), or "OutboundResultId(<number>)" for a number
/// without one. Throws std::bad_alloc only.
std::string ConvertOutboundResultId(OutboundResultId id);
/// Writes ConvertOutboundResultId(id). Throws std::bad_alloc only.
std::ostream& operator<<(std::ostream& out, OutboundResultId id);

} // namespace RTP
} // namespace Communication
} // namespace Korvanta

#endif
