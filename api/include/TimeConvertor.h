#pragma once

#include <cstdint>
#include <string>

class RegexHelper;

namespace API {

/// A duration given as text: decimal digits, optionally followed directly by one of the units
/// "ns", "us", "ms", "s", "m" (minute), "d" (day) or "y" (365 days); bare digits are nanoseconds.
/// Immutable after construction.
class TimeConvertor
{
public:
    /// Parses `text`. Does not block.
    /// Throws PrivateExceptions::InvalidArgumentException carrying `text` when the text is not a
    /// duration or its nanosecond count does not fit 64 bits unsigned; boost::bad_lexical_cast when
    /// the digits alone exceed 18446744073709551615.
    explicit TimeConvertor(const std::string& text);

    /// The parsed count. Does not block or throw.
    std::uint64_t GetNanoseconds() const { return m_nanoseconds; }

    /// The count in milliseconds. Does not block.
    /// Throws PrivateExceptions::InvalidConfig carrying the count when it is not whole milliseconds.
    std::int64_t ToMillisecondsLong() const;

    /// The count in milliseconds as 32 bits. Does not block.
    /// Throws PrivateExceptions::InvalidConfig carrying the count when it is not whole milliseconds,
    /// PrivateExceptions::OutOfRange carrying the milliseconds when they are 2^32 or more.
    std::uint32_t ToMillisecondsInt() const;

    /// ms x 1000000. Does not block or throw.
    static std::int64_t MillisecondsIntToNanoseconds(int ms);

    /// ms x 1000000. Does not block.
    /// Throws PrivateExceptions::InvalidArgumentException carrying `ms` when the product does not
    /// fit 64 bits signed (|ms| above 9223372036854).
    static std::int64_t MillisecondsLongToNanoseconds(long long ms);

private:
    static const RegexHelper sTimeRegex;
    static const RegexHelper sTimeOnlyRegex;

    std::uint64_t m_nanoseconds = 0;
};

} // namespace API
