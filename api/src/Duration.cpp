/*
 * Writes a nanosecond count as text in the largest fitting unit up to seconds.
 */
#include "Duration.h"

#include <ostream>

#include "UnitText.h"

namespace API {

std::string Duration::toString() const
{
    struct Unit
    {
        int64_t threshold;
        double divisor;
        const char* name;
    };
    static const Unit kUnits[] = {
        {1000000000, 1e9, "s"},
        {1000000, 1e6, "ms"},
        {1000, 1e3, "us"},
    };
    // Largest unit first, so the first threshold reached decides: 1500000 misses 1000000000,
    // reaches 1000000 and gives 1.5 ms.
    for (const Unit& unit : kUnits) {
        if (mNanoseconds >= unit.threshold) {
            return Detail::FormatFixed2(static_cast<double>(mNanoseconds) / unit.divisor) + unit.name;
        }
    }
    // Reached below 1000, including zero and all negative durations.
    return Detail::FormatFixed2(static_cast<double>(mNanoseconds)) + "ns";
}

std::ostream& operator<<(std::ostream& out, const Duration& duration)
{
    return out << duration.toString();
}

}  // namespace API
