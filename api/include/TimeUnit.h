#pragma once

#include <cstdint>
#include <string>

namespace API {

/// A unit of time, as offered to scripts (TimeUnit_Seconds ... TimeUnit_Nanoseconds).
enum class TimeUnit {
    Seconds = 0,
    Milliseconds = 1,
    Microseconds = 2,
    Nanoseconds = 3,
};

/// "s", "ms", "us" or "ns". Does not block.
/// Throws InvalidEnumException<TimeUnit> for a value outside the four units.
std::string ConvertTimeUnitToString(TimeUnit unit);

/// The unit whose text equals `text` exactly (case-sensitive, no trimming). Does not block.
/// Throws PrivateExceptions::ParseEnumException for any other text.
TimeUnit ParseTimeUnitFromString(const std::string& text);

/// Nanoseconds per unit. Does not block.
/// Throws InvalidEnumException<TimeUnit> for a value outside the four units.
std::int64_t ToNanoseconds(TimeUnit unit);

} // namespace API
