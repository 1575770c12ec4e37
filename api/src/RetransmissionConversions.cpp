/*
 * Converts retransmission policies to and from their names and their wire numbers. The directions
 * differ on Unknown: reading an unrecognised number yields it, while writing it is refused.
 */
#include "RetransmissionConversions.h"

#include "EnumNames.h"
#include "Exception.h"
#include "InvalidEnumException.h"
#include "RetransmissionWire.h"

namespace API {

namespace {

constexpr auto kRetransmissionPolicies = Korvanta::MakeEnumNames<RetransmissionPolicy>({
    {RetransmissionPolicy::Unknown, "Unknown"},
    {RetransmissionPolicy::RfcSuggested, "RfcSuggested"},
    {RetransmissionPolicy::FixedTiming, "FixedTiming"},
});

constexpr int kWireRfcSuggested = 110;
constexpr int kWireFixedTiming = 120;

} // namespace

std::string ConvertRetransmissionPolicyToString(RetransmissionPolicy policy)
{
    return kRetransmissionPolicies.Text(policy, InvalidEnumerator<RetransmissionPolicy>);
}

RetransmissionPolicy ConvertRetransmissionPolicyFromString(const std::string& text)
{
    // The callback supplies the exception for text that names no policy, with the given text in
    // its message.
    return kRetransmissionPolicies.Parse(text, [](const std::string& given) {
        return PrivateExceptions::ParseEnumException("RetransmissionPolicy: " + given);
    });
}

namespace Detail {

int RetransmissionPolicyToWire(RetransmissionPolicy policy)
{
    switch (policy) {
    case RetransmissionPolicy::RfcSuggested:
        return kWireRfcSuggested;
    case RetransmissionPolicy::FixedTiming:
        return kWireFixedTiming;
    // Unknown has no wire number, so it is rejected before a number can be produced.
    case RetransmissionPolicy::Unknown:
        throw PrivateExceptions::InvalidArgumentException("Unknown policy cannot be set");
    }
    // Reached only by a value outside the enumerators, for instance one cast from an integer.
    throw PrivateExceptions::InvalidArgumentException("Unknown policy!");
}

RetransmissionPolicy RetransmissionPolicyFromWire(int wire) noexcept
{
    if (wire == kWireRfcSuggested)
        return RetransmissionPolicy::RfcSuggested;
    if (wire == kWireFixedTiming)
        return RetransmissionPolicy::FixedTiming;
    // Unrecognised numbers do not throw: 110 gives RfcSuggested, 120 FixedTiming, and 111 ends
    // here.
    return RetransmissionPolicy::Unknown;
}

} // namespace Detail

} // namespace API
