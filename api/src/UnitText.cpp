/*
 * Turns numbers into text with two decimals, plain or scaled by a binary prefix placed before the
 * unit.
 */
#include "UnitText.h"

#include <iomanip>
#include <locale>
#include <sstream>

namespace API {
namespace Detail {

std::string FormatFixed2(double value)
{
    std::ostringstream out;
    // Keeps a program-wide locale from changing the decimal point or grouping digits.
    out.imbue(std::locale::classic());
    out << std::fixed << std::setprecision(2) << value;
    return out.str();
}

bool FormatBinaryPrefixed(double value, const char* unit, std::string& text)
{
    struct Prefix
    {
        double threshold;
        const char* name;
    };
    // Largest first: the first threshold reached decides, before any rounding.
    static const Prefix kPrefixes[] = {
        {1073741824.0, "Gi"},
        {1048576.0, "Mi"},
        {1024.0, "Ki"},
    };
    for (const Prefix& prefix : kPrefixes) {
        if (value >= prefix.threshold) {
            // 1048575 is below Mi, so it is divided by 1024 and prints "1024.00 Ki".
            text = FormatFixed2(value / prefix.threshold) + " " + prefix.name + unit;
            return true;
        }
    }
    return false;
}

}  // namespace Detail
}  // namespace API
