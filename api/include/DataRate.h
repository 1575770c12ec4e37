#pragma once

#include <iosfwd>
#include <string>

#include "DataSize.h"
#include "Duration.h"

namespace API {

/// A size transferred during a duration. The rate is computed on demand; a zero duration
/// counts as one second for the getters, while the text form of a rate over a zero or
/// negative duration is "(unknown)".
class DataRate
{
public:
    /// A zero size over a zero duration. Does not block; does not throw.
    DataRate() noexcept = default;
    /// Stores both values unchanged. Does not block; does not throw.
    DataRate(DataSize size, Duration duration) noexcept : mSize(size), mDuration(duration) {}

    /// The stored size. Does not block; does not throw.
    DataSize SizeGet() const noexcept { return mSize; }
    /// The stored duration. Does not block; does not throw.
    Duration DurationGet() const noexcept { return mDuration; }

    /// Bytes per second. Does not block; does not throw.
    double ByteRateGet() const noexcept
    {
        return static_cast<double>(mSize.BytesGet()) / DivisorSeconds();
    }
    /// Bits per second. Does not block; does not throw.
    double BitRateGet() const noexcept
    {
        return static_cast<double>(mSize.BytesGet()) * 8.0 / DivisorSeconds();
    }
    /// Kilobits (1000 bits) per second. Does not block; does not throw.
    double KbpsGet() const noexcept { return BitRateGet() / 1000.0; }
    /// Megabits (10^6 bits) per second. Does not block; does not throw.
    double MbpsGet() const noexcept { return BitRateGet() / 1000000.0; }
    /// Gigabits (10^9 bits) per second. Does not block; does not throw.
    double GbpsGet() const noexcept { return BitRateGet() / 1000000000.0; }
    /// Same as BitRateGet(). Does not block; does not throw.
    double bitrate() const noexcept { return BitRateGet(); }
    /// Same as ByteRateGet(). Does not block; does not throw.
    double byterate() const noexcept { return ByteRateGet(); }

    /// Text form in bytes per second with binary prefixes and two decimals ("100.00 B/s",
    /// "1.00 MiB/s"), or "(unknown)" for a zero or negative duration. Does not block; may
    /// throw std::bad_alloc.
    std::string toString() const;

private:
    /// The duration in seconds, with exactly zero replaced by one second.
    double DivisorSeconds() const noexcept
    {
        const double seconds = mDuration.SecondsGet();
        return seconds == 0.0 ? 1.0 : seconds;
    }

    DataSize mSize;
    Duration mDuration;
};

/// Writes toString(). Does not block; may throw std::bad_alloc.
std::ostream& operator<<(std::ostream& out, const DataRate& rate);

}  // namespace API
