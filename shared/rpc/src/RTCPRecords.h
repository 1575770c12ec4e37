#ifndef KORVANTA_COMMUNICATION_RTCPRECORDS_H
#define KORVANTA_COMMUNICATION_RTCPRECORDS_H

// The values of a traffic server's RTCP service: the protection enumerations of an RTCP session,
// what one remote source reported (its sender-report figures, its source description items and
// its receiver report blocks, after RFC 3550), and the session's own packet count.
//
// The records travel as a LIST of their members in the order declared here and are read
// tolerantly: a member the list lacks, or whose node holds no value, keeps its zero value;
// elements past the last member are ignored; std::bad_cast (a node of another kind) and
// std::runtime_error (an element without node) propagate. Nothing here blocks.

#include <cstdint>
#include <string>
#include <vector>

#include "Pack.h"

namespace Korvanta {
namespace Communication {
namespace RTCP {

/// The encryption of one direction of an RTCP session, numbered by the server; 0 is where a new
/// session starts. The client carries the number unchanged and gives it no name.
enum class EncryptionProtocol : std::int32_t {};
/// The authentication of one direction, likewise.
enum class AuthenticationProtocol : std::int32_t {};

/// One receiver report block a remote source sent.
struct ReceiverDetails {
    long long ssrc = 0;
    long long jitter = 0;
    long long packetLoss = 0;
    double fractionLoss = 0.0;
    long long extendedHighestSequence = 0;
    long long lastSenderReport = 0;
    long long delaySinceLastSenderReport = 0;
    double averageTransmissionDelay = 0.0;
};
KORVANTA_RECORD_TOLERANT(ReceiverDetails, ssrc, jitter, packetLoss, fractionLoss, extendedHighestSequence,
                         lastSenderReport, delaySinceLastSenderReport, averageTransmissionDelay)

/// What one remote source reported. The eighth integer is carried and read by nothing.
struct InboundResult {
    long long ssrc = 0;
    long long packetsReceived = 0;
    long long remotePacketsSent = 0;
    long long remoteOctetsSent = 0;
    long long lastSenderReport = 0;
    long long lastSenderReportTimevalSec = 0;
    long long lastSenderReportTimevalUsec = 0;
    long long unused = 0;
    double remoteRtpTimeStampIncrement = 0.0;
    std::string cname;
    std::string name;
    std::string email;
    std::string phone;
    std::string location;
    std::string tool;
    std::string note;
    std::string priv;
    std::vector<ReceiverDetails> receiverDetails;
};
KORVANTA_RECORD_TOLERANT(InboundResult, ssrc, packetsReceived, remotePacketsSent, remoteOctetsSent, lastSenderReport,
                         lastSenderReportTimevalSec, lastSenderReportTimevalUsec, unused, remoteRtpTimeStampIncrement,
                         cname, name, email, phone, location, tool, note, priv, receiverDetails)

/// The number of RTCP packets the session has sent.
struct OutboundResult {
    long long packetsSent = 0;
};
KORVANTA_RECORD_TOLERANT(OutboundResult, packetsSent)

} // namespace RTCP
} // namespace Communication
} // namespace Korvanta

#endif
