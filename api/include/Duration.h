#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

namespace API {

/// A signed time span in nanoseconds. Every value is stored unchanged.
class Duration
{
public:
    /// Does not block; does not throw.
    explicit Duration(int64_t nanoseconds = 0) noexcept : mNanoseconds(nanoseconds) {}

    /// The nanosecond count. Does not block; does not throw.
    int64_t NanosecondsGet() const noexcept { return mNanoseconds; }
    /// Nanoseconds / 1000. Does not block; does not throw.
    double MicrosecondsGet() const noexcept { return static_cast<double>(mNanoseconds) / 1000.0; }
    /// Nanoseconds / 1000000. Does not block; does not throw.
    double MillisecondsGet() const noexcept
    {
        return static_cast<double>(mNanoseconds) / 1000000.0;
    }
    /// Nanoseconds / 1000000000. Does not block; does not throw.
    double SecondsGet() const noexcept { return static_cast<double>(mNanoseconds) / 1000000000.0; }

    /// Text form with two decimals and no blank before the unit: "999.00ns", "1.50us",
    /// "2.50ms", "2.50s" (the unit is chosen before rounding; negative values print in "ns").
    /// Does not block; may throw std::bad_alloc.
    std::string toString() const;

private:
    int64_t mNanoseconds;
};

/// Writes toString(). Does not block; may throw std::bad_alloc.
std::ostream& operator<<(std::ostream& out, const Duration& duration);

/// Signed comparison of the nanosecond counts. Do not block; do not throw.
inline bool operator<(const Duration& left, const Duration& right) noexcept
{
    return left.NanosecondsGet() < right.NanosecondsGet();
}
inline bool operator==(const Duration& left, const Duration& right) noexcept
{
    return left.NanosecondsGet() == right.NanosecondsGet();
}

}  // namespace API
