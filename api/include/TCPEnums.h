#pragma once

#include <iosfwd>
#include <string>

namespace API {

/// The state of one TCP connection, numbered as the server's TCP stack reports it (0 is no state).
enum class TCPConnectionState {
    CLOSED = 1,
    LISTEN = 2,
    SYN_RECEIVED = 3,
    SYN_SENT = 4,
    ESTABLISHED = 5,
    FIN_WAIT_1 = 6,
    FIN_WAIT_2 = 7,
    CLOSING = 8,
    CLOSE_WAIT = 9,
    LAST_ACK = 10,
    TIME_WAIT = 11,
};

/// The congestion-avoidance algorithm of a TCP connection. It travels as its text.
enum class TCPCongestionAvoidanceAlgorithm {
    None = 0,
    NewReno = 1,
    NewRenoWithCubic = 2,
    Sack = 3,
    SackWithCubic = 4,
};

/// The enumerator's name ("CLOSED" ... "TIME_WAIT"). Does not block. Throws
/// InvalidEnumException<TCPConnectionState> for any other value.
std::string ConvertTCPConnectionStateToString(TCPConnectionState state);
/// The state whose name equals `text` exactly (case-sensitive, no trimming). Does not block.
/// Throws PrivateExceptions::ParseEnumException with the text for any other text.
TCPConnectionState ParseTCPConnectionStateFromString(const std::string& text);
/// Writes ConvertTCPConnectionStateToString(state); throws as it does, writing nothing then.
std::ostream& operator<<(std::ostream& out, TCPConnectionState state);

/// "none", "newreno", "newreno-with-cubic", "sack" or "sack-with-cubic": the text the servers
/// take. Does not block. Throws InvalidEnumException<TCPCongestionAvoidanceAlgorithm> for any other
/// value, negative ones included.
std::string ConvertTCPCongestionAvoidanceAlgorithmToString(TCPCongestionAvoidanceAlgorithm algorithm);
/// The algorithm whose text equals `text` ignoring letter case (no trimming). Does not block.
/// Throws PrivateExceptions::InvalidCongestionAvoider with the text as given for any other text.
TCPCongestionAvoidanceAlgorithm ParseTCPCongestionAvoidanceAlgorithmFromString(std::string text);
/// Writes ConvertTCPCongestionAvoidanceAlgorithmToString(algorithm); throws as it does, writing
/// nothing then.
std::ostream& operator<<(std::ostream& out, TCPCongestionAvoidanceAlgorithm algorithm);

} // namespace API
