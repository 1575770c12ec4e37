/*
 * Checks the conversions of the retransmission policy to and from text and to and from its number
 * on the wire. The text side ignores letter case but throws on a value or text it does not know,
 * whereas the wire side reads a number it does not know as Unknown.
 */
#include "RetransmissionConversions.h"

#include <string>

#include <gtest/gtest.h>

#include "Exception.h"
#include "InvalidEnumException.h"
#include "RetransmissionWire.h"

namespace {

using API::RetransmissionPolicy;

TEST(RetransmissionPolicyText, PrintsAndParsesTheThreePolicies)
{
    const std::pair<RetransmissionPolicy, const char*> rows[] = {{RetransmissionPolicy::Unknown, "Unknown"},
                                                                 {RetransmissionPolicy::RfcSuggested, "RfcSuggested"},
                                                                 {RetransmissionPolicy::FixedTiming, "FixedTiming"}};
    for (const auto& [policy, text] : rows) {
        EXPECT_EQ(text, API::ConvertRetransmissionPolicyToString(policy));
        EXPECT_EQ(policy, API::ConvertRetransmissionPolicyFromString(text));
    }
    for (const char* text : {"fixedtiming", "FIXEDTIMING"})
        EXPECT_EQ(RetransmissionPolicy::FixedTiming, API::ConvertRetransmissionPolicyFromString(text));
    EXPECT_EQ(RetransmissionPolicy::Unknown, API::ConvertRetransmissionPolicyFromString("unknown"));

    // Both numbers lie outside the three policies. The error has to name the type and the number,
    // as in "API::RetransmissionPolicy: 3".
    for (int value : {3, -1}) {
        try {
            API::ConvertRetransmissionPolicyToString(static_cast<RetransmissionPolicy>(value));
            // Reached when nothing was thrown. ADD_FAILURE() records this and lets the loop go on,
            // where FAIL() would leave the test.
            ADD_FAILURE() << value << " printed";
        } catch (const API::InvalidEnumException<RetransmissionPolicy>& error) {
            EXPECT_EQ("API::RetransmissionPolicy: " + std::to_string(value), error.GetAdditionalInfo());
        }
    }
    // The whole text has to fit: a leading blank, an empty text and a mere beginning of a name are
    // refused, and the error repeats the text unchanged.
    for (const char* text : {" FixedTiming", "", "Fixed"}) {
        try {
            API::ConvertRetransmissionPolicyFromString(text);
            ADD_FAILURE() << "'" << text << "' parsed";
        } catch (const API::PrivateExceptions::ParseEnumException& error) {
            EXPECT_EQ(std::string("RetransmissionPolicy: ") + text, error.GetAdditionalInfo());
        }
    }
}

TEST(RetransmissionPolicyWire, MapsTwoPoliciesBothWaysAndReadsEveryOtherNumberAsUnknown)
{
    EXPECT_EQ(110, API::Detail::RetransmissionPolicyToWire(RetransmissionPolicy::RfcSuggested));
    EXPECT_EQ(120, API::Detail::RetransmissionPolicyToWire(RetransmissionPolicy::FixedTiming));
    EXPECT_EQ(RetransmissionPolicy::RfcSuggested, API::Detail::RetransmissionPolicyFromWire(110));
    EXPECT_EQ(RetransmissionPolicy::FixedTiming, API::Detail::RetransmissionPolicyFromWire(120));
    // The list includes 0 and 1 to show that a wire number goes through the mapping and is not
    // simply cast to the enum.
    for (int wire : {100, 99, 130, 0, 1})
        EXPECT_EQ(RetransmissionPolicy::Unknown, API::Detail::RetransmissionPolicyFromWire(wire));
}

} // namespace
