#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

namespace API {

/// A signed number of bytes. Every value, negative ones included, is stored unchanged.
class DataSize
{
public:
    /// Does not block; does not throw.
    explicit DataSize(int64_t bytes = 0) noexcept : mBytes(bytes) {}

    /// The byte count. Does not block; does not throw.
    int64_t BytesGet() const noexcept { return mBytes; }
    /// Bytes x 2^-10. Does not block; does not throw.
    double KibiBytesGet() const noexcept { return static_cast<double>(mBytes) / 1024.0; }
    /// Bytes x 2^-20. Does not block; does not throw.
    double MebiBytesGet() const noexcept { return static_cast<double>(mBytes) / 1048576.0; }
    /// Bytes x 2^-30. Does not block; does not throw.
    double GibiBytesGet() const noexcept { return static_cast<double>(mBytes) / 1073741824.0; }

    /// Text form: "1023 B", "1.50 KiB", "2.00 MiB", "1024.00 GiB" (the unit is chosen before
    /// rounding; values under 1024, negative ones included, print as integers). Does not
    /// block; may throw std::bad_alloc.
    std::string toString() const;

private:
    int64_t mBytes;
};

/// Writes toString(). Does not block; may throw std::bad_alloc.
std::ostream& operator<<(std::ostream& out, const DataSize& size);

/// Signed comparison of the byte counts. Do not block; do not throw.
inline bool operator<(const DataSize& left, const DataSize& right) noexcept
{
    return left.BytesGet() < right.BytesGet();
}
inline bool operator==(const DataSize& left, const DataSize& right) noexcept
{
    return left.BytesGet() == right.BytesGet();
}

}  // namespace API
