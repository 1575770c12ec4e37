/*
 * Turns an amount of data over a duration into text in bytes per second.
 */
#include "DataRate.h"

#include <ostream>

#include "UnitText.h"

namespace API {

std::string DataRate::toString() const
{
    const double seconds = mDuration.SecondsGet();
    // Keeps a zero or negative duration out of the division below; it has no meaningful rate.
    if (seconds <= 0.0) {
        return "(unknown)";
    }
    const double bytesPerSecond = static_cast<double>(mSize.BytesGet()) / seconds;
    std::string text;
    if (!Detail::FormatBinaryPrefixed(bytesPerSecond, "B/s", text)) {
        text = Detail::FormatFixed2(bytesPerSecond) + " B/s";
    }
    return text;
}

std::ostream& operator<<(std::ostream& out, const DataRate& rate)
{
    return out << rate.toString();
}

}  // namespace API
