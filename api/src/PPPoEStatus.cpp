/*
 * Turns PPPoE client states into text from one constant table, the stream operator by way of the
 * string conversion.
 */
#include "PPPoEStatus.h"

#include <ostream>

#include "EnumNames.h"
#include "InvalidEnumException.h"

namespace API {

namespace {

// A state added to the enum needs its row here too.
constexpr auto kPPPoEStatuses = Korvanta::MakeEnumNames<PPPoEStatus>({
    {PPPoEStatus::Initial, "Initial"},
    {PPPoEStatus::Discovering, "Discovering"},
    {PPPoEStatus::Requesting, "Requesting"},
    {PPPoEStatus::SessionActive, "SessionActive"},
    {PPPoEStatus::Terminated, "Terminated"},
});

} // namespace

std::string ConvertPPPoEStatusToString(PPPoEStatus status)
{
    return kPPPoEStatuses.Text(status, InvalidEnumerator<PPPoEStatus>);
}

std::ostream& operator<<(std::ostream& out, PPPoEStatus status)
{
    // The text is made before anything is written, so an exception from the conversion leaves the
    // stream untouched.
    return out << ConvertPPPoEStatusToString(status);
}

} // namespace API
