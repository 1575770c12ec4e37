/*
 * Writes a byte count as text, with a binary prefix where the helper applies one.
 */
#include "DataSize.h"

#include <ostream>

#include "UnitText.h"

namespace API {

std::string DataSize::toString() const
{
    std::string text;
    if (!Detail::FormatBinaryPrefixed(static_cast<double>(mBytes), "B", text)) {
        // Unprefixed counts stay exact integers, without decimals.
        text = std::to_string(mBytes) + " B";
    }
    return text;
}

std::ostream& operator<<(std::ostream& out, const DataSize& size)
{
    return out << size.toString();
}

}  // namespace API
