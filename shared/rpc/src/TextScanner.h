#pragma once

// Reads numbers and separators from a text the way the C library's formatted input reads
// them with the conversions %d, %x, %Nx and %*[set], but with checked arithmetic: a number
// of any length is read without overflow (decimal magnitudes saturate, hexadecimal values
// keep their low 32 bits), and an embedded zero byte ends the input as the end of a C string
// would.

#include <cstddef>
#include <cstdint>
#include <string>

namespace Korvanta {

class TextScanner {
public:
    /// Scans `text` from its start; the text must outlive the scanner. Never throws.
    explicit TextScanner(const std::string& text) noexcept : text_(text), pos_(0) {}

    /// As %d: skips white space, then reads an optional sign and one or more decimal digits.
    /// `magnitude` is the value without its sign, saturated at UINT64_MAX. On false (no number
    /// here) nothing is consumed. Never blocks or throws.
    bool readDecimal(bool& negative, std::uint64_t& magnitude) noexcept;

    /// As %x (width 0) or %Nx: skips white space, then reads an optional sign, an optional
    /// "0x"/"0X" prefix and hexadecimal digits, using at most `width` characters after the
    /// white space. `value` is the number modulo 2^32, negated modulo 2^32 for a "-" sign. A
    /// lone "0x" reads as 0. On false (no number here) nothing is consumed. Never blocks or throws.
    bool readHex(std::uint32_t& value, std::size_t width = 0) noexcept;

    /// As %*[set]: skips one or more characters of `set` (a zero-terminated list). On false
    /// (no such character here) nothing is consumed. Never blocks or throws.
    bool skipRun(const char* set) noexcept;

    /// The value of a hexadecimal digit of either case, -1 for any other character. Never throws.
    static int HexDigit(char c) noexcept;

    /// The number of characters consumed so far. Never throws.
    std::size_t position() const noexcept { return pos_; }

private:
    bool available(std::size_t used, std::size_t width) const noexcept;
    void skipSpace() noexcept;

    const std::string& text_;
    std::size_t pos_;
};

} // namespace Korvanta
