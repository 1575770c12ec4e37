#pragma once

#include <iosfwd>

namespace API {

/// The kind of a result sample: counters since the object was started or cleared (cumulative),
/// or the counters of one sampling interval.
enum class ResultDataType {
    Cumulative = 0,
    Interval = 1,
};

/// Writes "Cumulative" or "Interval"; any other value as "ResultDataType(<n>)" with n in decimal.
/// Does not block; throws only what writing to the stream throws.
std::ostream& operator<<(std::ostream& out, ResultDataType type);

} // namespace API
