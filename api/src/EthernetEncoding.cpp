/*
 * Converts EthernetEncoding values to their names and back through one shared table, so both
 * directions agree.
 */
#include "EthernetEncoding.h"

#include "EnumNames.h"
#include "Exception.h"
#include "InvalidEnumException.h"

namespace API {

namespace {

// DIX is compared first.
constexpr auto kEthernetEncodings = Korvanta::MakeEnumNames<EthernetEncoding>({
    {EthernetEncoding::DIX, "DIX"},
    {EthernetEncoding::SNAP, "SNAP"},
});

} // namespace

std::string ConvertEthernetEncodingToString(EthernetEncoding encoding)
{
    return kEthernetEncodings.Text(encoding, InvalidEnumerator<EthernetEncoding>);
}

EthernetEncoding ParseEthernetEncoding(std::string text)
{
    // The handler builds the exception for a text that is refused, putting the enum's name before
    // it to show which parse failed.
    return kEthernetEncodings.Parse(text, [](const std::string& refused) {
        return PrivateExceptions::ParseEnumException("EthernetEncoding: " + refused);
    });
}

} // namespace API
