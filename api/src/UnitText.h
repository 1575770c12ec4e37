#pragma once

#include <string>

namespace API {
namespace Detail {

/// Writes a number in fixed notation with two decimals ("C" locale). Does not block; may throw
/// std::bad_alloc.
std::string FormatFixed2(double value);

/// If value is at least 1024, stores in text the value scaled by the largest binary prefix it
/// reaches (Ki, Mi, Gi), with two decimals, a blank, the prefix and unit (for example
/// "1.50 KiB/s" for unit "B/s"), and returns true; otherwise leaves text alone and returns
/// false. Does not block; may throw std::bad_alloc.
bool FormatBinaryPrefixed(double value, const char* unit, std::string& text);

}  // namespace Detail
}  // namespace API
