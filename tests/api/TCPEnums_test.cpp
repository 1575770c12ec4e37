/*
 * Checks the texts of the TCP connection states and congestion avoidance algorithms in both
 * directions. Shared helpers do the round trip and the refusal of numbers without an enumerator;
 * the second test covers what the two parsers accept. They differ: states need the exact text,
 * algorithms may be written in any case, and each parser raises its own exception type.
 */
#include "TCPEnums.h"

#include <string>

#include <gtest/gtest.h>

#include "EnumTextChecks.h"
#include "Exception.h"
#include "ExpectMessage.h"

namespace {

using API::TCPCongestionAvoidanceAlgorithm;
using API::TCPConnectionState;

TEST(TCPEnumsTest, EveryValueHasItsTextAndParsesBack)
{
    // Each pair is used in both directions, so the text written for a value is also the text that
    // has to parse back to it.
    ExpectTextsRoundTrip<TCPConnectionState>({{TCPConnectionState::CLOSED, "CLOSED"},
                                              {TCPConnectionState::LISTEN, "LISTEN"},
                                              {TCPConnectionState::SYN_RECEIVED, "SYN_RECEIVED"},
                                              {TCPConnectionState::SYN_SENT, "SYN_SENT"},
                                              {TCPConnectionState::ESTABLISHED, "ESTABLISHED"},
                                              {TCPConnectionState::FIN_WAIT_1, "FIN_WAIT_1"},
                                              {TCPConnectionState::FIN_WAIT_2, "FIN_WAIT_2"},
                                              {TCPConnectionState::CLOSING, "CLOSING"},
                                              {TCPConnectionState::CLOSE_WAIT, "CLOSE_WAIT"},
                                              {TCPConnectionState::LAST_ACK, "LAST_ACK"},
                                              {TCPConnectionState::TIME_WAIT, "TIME_WAIT"}},
                                             API::ConvertTCPConnectionStateToString,
                                             API::ParseTCPConnectionStateFromString);
    ExpectTextsRoundTrip<TCPCongestionAvoidanceAlgorithm>(
        {{TCPCongestionAvoidanceAlgorithm::None, "none"},
         {TCPCongestionAvoidanceAlgorithm::NewReno, "newreno"},
         {TCPCongestionAvoidanceAlgorithm::NewRenoWithCubic, "newreno-with-cubic"},
         {TCPCongestionAvoidanceAlgorithm::Sack, "sack"},
         {TCPCongestionAvoidanceAlgorithm::SackWithCubic, "sack-with-cubic"}},
        API::ConvertTCPCongestionAvoidanceAlgorithmToString, API::ParseTCPCongestionAvoidanceAlgorithmFromString);
    // Numbers without an enumerator are refused, and the message gives the enum's name and the
    // number, as in API::TCPConnectionState: 12. Zero is refused here, while the algorithms below
    // are tried with -1 and 5.
    for (int value : {0, 12})
        ExpectValueRefused(static_cast<TCPConnectionState>(value), API::ConvertTCPConnectionStateToString,
                           "API::TCPConnectionState: " + std::to_string(value));
    for (int value : {-1, 5})
        ExpectValueRefused(static_cast<TCPCongestionAvoidanceAlgorithm>(value),
                           API::ConvertTCPCongestionAvoidanceAlgorithmToString,
                           "API::TCPCongestionAvoidanceAlgorithm: " + std::to_string(value));
}

TEST(TCPEnumsTest, StatesParseExactlyAndAlgorithmsIgnoringCase)
{
    EXPECT_EQ(TCPCongestionAvoidanceAlgorithm::NewRenoWithCubic,
              API::ParseTCPCongestionAvoidanceAlgorithmFromString("NewReno-With-Cubic"));
    // Only case is forgiven. The leading blank is not trimmed, and because the message repeats the
    // input as given, two blanks follow the colon.
    EXPECT_EQ("API::PrivateExceptions::InvalidCongestionAvoider: Invalid TCP congestion avoidance algorithm:  None",
              pvtest::ErrorText([] { API::ParseTCPCongestionAvoidanceAlgorithmFromString(" None"); }));
    // This text is longer than newreno and shorter than newreno-with-cubic, so it shows that
    // neither a partial match nor a shared beginning is enough.
    EXPECT_EQ(
        "API::PrivateExceptions::InvalidCongestionAvoider: Invalid TCP congestion avoidance algorithm: newreno-with",
        pvtest::ErrorText([] { API::ParseTCPCongestionAvoidanceAlgorithmFromString("newreno-with"); }));
    // Three near misses: wrong case, a leading blank, and a number in place of the name.
    for (const char* text : {"established", " CLOSED", "1"}) {
        EXPECT_EQ(std::string("API::PrivateExceptions::ParseEnumException: Failed to parse enum string: ") + text,
                  pvtest::ErrorText([text] { API::ParseTCPConnectionStateFromString(text); }));
    }
    // Empty input is refused like other unknown text and does not fall back to some default state.
    EXPECT_THROW(API::ParseTCPConnectionStateFromString(""), API::PrivateExceptions::ParseEnumException);
}

} // namespace
