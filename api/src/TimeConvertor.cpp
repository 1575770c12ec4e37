/*
 * Turns texts such as "10ms" into a count of nanoseconds and converts between nanoseconds and
 * milliseconds. The constructor parses the text once into an unsigned 64-bit count, which the
 * ToMilliseconds methods then read. Conversions refuse values they cannot represent exactly
 * instead of rounding or wrapping. The static functions go the other way and need no parsed text.
 */
#include "TimeConvertor.h"

#include "Exception.h"
#include "RegexHelper.h"

#include <boost/lexical_cast.hpp>

#include <regex.h>

#include <map>

namespace API {

namespace {

// The patterns ignore case but the factor lookup does not, so "5MS" matches the pattern and is
// then refused.
const int kPatternFlags = REG_EXTENDED | REG_ICASE;

const std::uint64_t kNanosecondsPerMillisecond = 1000000;
const std::uint64_t kMillisecondsIntLimit = 4294967296ULL; // 2^32
// 9223372036854 ms gives 9223372036854000000 ns, which fits; one millisecond more would pass the
// int64 maximum of 9223372036854775807.
const long long kMaxConvertibleMilliseconds = 9223372036854LL; // largest |ms| whose product fits int64

using FactorMap = std::map<std::string, std::uint64_t>;

/// Nanoseconds per unit text; unit texts are exact and lower case.
const FactorMap& FactorMapping()
{
    // A year counts as exactly 365 days, with no leap days.
    static const FactorMap sFactorMapping = {
        {"ns", 1ULL},
        {"us", 1000ULL},
        {"ms", 1000000ULL},
        {"s", 1000000000ULL},
        {"m", 60000000000ULL},
        {"d", 86400000000000ULL},
        {"y", 31536000000000000ULL},
    };
    return sFactorMapping;
}

std::uint64_t ParseDigits(const std::string& digits)
{
    // Digits beyond the uint64 range make lexical_cast throw boost::bad_lexical_cast, not one of
    // the PrivateExceptions.
    return boost::lexical_cast<std::uint64_t>(digits);
}

} // namespace

const RegexHelper TimeConvertor::sTimeRegex("^([0-9]+)(ns|ms|us|s|m|h|d|y)$", kPatternFlags);
const RegexHelper TimeConvertor::sTimeOnlyRegex("^([0-9]+)$", kPatternFlags);

TimeConvertor::TimeConvertor(const std::string& text)
{
    // A match yields three pieces: the whole text, the digits and the unit. For "10ms" these are
    // "10ms", "10" and "ms".
    const std::vector<std::string> pieces = sTimeRegex.getMatches(text, 3);
    if (pieces.size() == 3) {
        const FactorMap& factors = FactorMapping();
        const auto factor = factors.find(pieces[2]);
        if (factor == factors.end())
            throw PrivateExceptions::InvalidArgumentException(text);
        const std::uint64_t count = ParseDigits(pieces[1]);
        // The product is checked because the digits alone may fit: "584y" still fits in 64 bits,
        // "585y" does not and throws.
        if (__builtin_mul_overflow(count, factor->second, &m_nanoseconds))
            throw PrivateExceptions::InvalidArgumentException(text);
    } else if (sTimeOnlyRegex.matches(text)) {
        // A number without a unit is taken as nanoseconds.
        m_nanoseconds = ParseDigits(text);
    } else {
        throw PrivateExceptions::InvalidArgumentException(text);
    }
}

std::int64_t TimeConvertor::ToMillisecondsLong() const
{
    // Only whole milliseconds convert: "1500us" is 1500000 ns, which leaves a remainder of 500000
    // and throws.
    if (m_nanoseconds % kNanosecondsPerMillisecond != 0)
        throw PrivateExceptions::InvalidConfig(m_nanoseconds);
    return static_cast<std::int64_t>(m_nanoseconds / kNanosecondsPerMillisecond);
}

std::uint32_t TimeConvertor::ToMillisecondsInt() const
{
    if (m_nanoseconds % kNanosecondsPerMillisecond != 0)
        throw PrivateExceptions::InvalidConfig(m_nanoseconds);
    const std::uint64_t ms = m_nanoseconds / kNanosecondsPerMillisecond;
    // 4294967295 ms is the largest result; 4294967296 would wrap to 0 in the cast, so it throws.
    if (ms >= kMillisecondsIntLimit)
        throw PrivateExceptions::OutOfRange(ms);
    return static_cast<std::uint32_t>(ms);
}

std::int64_t TimeConvertor::MillisecondsIntToNanoseconds(int ms)
{
    // Widening before multiplying keeps the product in 64 bits, where every 32-bit int fits
    // without a range check.
    return static_cast<std::int64_t>(ms) * static_cast<std::int64_t>(kNanosecondsPerMillisecond);
}

std::int64_t TimeConvertor::MillisecondsLongToNanoseconds(long long ms)
{
    if (ms > kMaxConvertibleMilliseconds || ms < -kMaxConvertibleMilliseconds)
        throw PrivateExceptions::InvalidArgumentException(ms);
    return static_cast<std::int64_t>(ms) * static_cast<std::int64_t>(kNanosecondsPerMillisecond);
}

} // namespace API
