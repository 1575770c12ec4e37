/*
 * Converts TCP connection states and congestion avoidance algorithms to text and back. One table
 * per enumeration serves both directions, so changing a text changes what is printed and what is
 * parsed. The stream operators print through the same conversions.
 */
#include "TCPEnums.h"

#include <ostream>

#include "EnumNames.h"
#include "Exception.h"
#include "InvalidEnumException.h"

namespace API {

namespace {

// A new state needs an entry here; without one its conversion ends in the InvalidEnumerator
// function.
constexpr auto kStates = Korvanta::MakeEnumNames<TCPConnectionState>({
    {TCPConnectionState::CLOSED, "CLOSED"},
    {TCPConnectionState::LISTEN, "LISTEN"},
    {TCPConnectionState::SYN_RECEIVED, "SYN_RECEIVED"},
    {TCPConnectionState::SYN_SENT, "SYN_SENT"},
    {TCPConnectionState::ESTABLISHED, "ESTABLISHED"},
    {TCPConnectionState::FIN_WAIT_1, "FIN_WAIT_1"},
    {TCPConnectionState::FIN_WAIT_2, "FIN_WAIT_2"},
    {TCPConnectionState::CLOSING, "CLOSING"},
    {TCPConnectionState::CLOSE_WAIT, "CLOSE_WAIT"},
    {TCPConnectionState::LAST_ACK, "LAST_ACK"},
    {TCPConnectionState::TIME_WAIT, "TIME_WAIT"},
});

constexpr auto kAlgorithms = Korvanta::MakeEnumNames<TCPCongestionAvoidanceAlgorithm>({
    {TCPCongestionAvoidanceAlgorithm::None, "none"},
    {TCPCongestionAvoidanceAlgorithm::NewReno, "newreno"},
    {TCPCongestionAvoidanceAlgorithm::NewRenoWithCubic, "newreno-with-cubic"},
    {TCPCongestionAvoidanceAlgorithm::Sack, "sack"},
    {TCPCongestionAvoidanceAlgorithm::SackWithCubic, "sack-with-cubic"},
});

} // namespace

std::string ConvertTCPConnectionStateToString(TCPConnectionState state)
{
    return kStates.Text(state, InvalidEnumerator<TCPConnectionState>);
}

// Uses ParseExact, unlike the algorithm parser, which uses Parse. The lambda returns the exception
// for text that names no state; it does not throw it itself.
TCPConnectionState ParseTCPConnectionStateFromString(const std::string& text)
{
    return kStates.ParseExact(text,
                              [](const std::string& given) { return PrivateExceptions::ParseEnumException(given); });
}

std::ostream& operator<<(std::ostream& out, TCPConnectionState state)
{
    return out << ConvertTCPConnectionStateToString(state);
}

std::string ConvertTCPCongestionAvoidanceAlgorithmToString(TCPCongestionAvoidanceAlgorithm algorithm)
{
    return kAlgorithms.Text(algorithm, InvalidEnumerator<TCPCongestionAvoidanceAlgorithm>);
}

// The text "sack-with-cubic" gives SackWithCubic. Unknown text has its own exception type,
// InvalidCongestionAvoider, so callers must not expect the ParseEnumException of the state parser.
TCPCongestionAvoidanceAlgorithm ParseTCPCongestionAvoidanceAlgorithmFromString(std::string text)
{
    return kAlgorithms.Parse(
        text, [](const std::string& given) { return PrivateExceptions::InvalidCongestionAvoider(given); });
}

std::ostream& operator<<(std::ostream& out, TCPCongestionAvoidanceAlgorithm algorithm)
{
    return out << ConvertTCPCongestionAvoidanceAlgorithmToString(algorithm);
}

} // namespace API
