/*
 * Moves one position through a borrowed text, each reader starting where the last successful one
 * stopped. The number readers skip white space, then collect a sign and digits, and put the
 * position back if no digit turned up. A shared test stops them at the text's end, at a zero byte
 * or, for hexadecimal, at the width limit.
 */
#include "TextScanner.h"

#include <cstring>
#include <limits>

namespace Korvanta {

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

int TextScanner::HexDigit(char c) noexcept
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool TextScanner::available(std::size_t used, std::size_t width) const noexcept
{
    // A zero byte ends the input like the end of a C string.
    return (width == 0 || used < width) && pos_ < text_.size() && text_[pos_] != '\0';
}

void TextScanner::skipSpace() noexcept
{
    while (pos_ < text_.size() && IsSpace(text_[pos_]))
        ++pos_;
}

bool TextScanner::readDecimal(bool& negative, std::uint64_t& magnitude) noexcept
{
    const std::size_t start = pos_;
    skipSpace();
    bool minus = false;
    if (available(0, 0) && (text_[pos_] == '+' || text_[pos_] == '-'))
        minus = text_[pos_++] == '-';
    constexpr std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t value = 0;
    bool digits = false;
    while (available(0, 0) && text_[pos_] >= '0' && text_[pos_] <= '9') {
        const unsigned digit = static_cast<unsigned>(text_[pos_++] - '0');
        // Tests before multiplying: at 1844674407370955161 a digit 5 still fits exactly, while 6
        // saturates, and a saturated value stays there through further digits.
        value = value > (max - digit) / 10 ? max : value * 10 + digit;
        digits = true;
    }
    if (!digits) {
        pos_ = start;
        return false;
    }
    negative = minus;
    magnitude = value;
    return true;
}

bool TextScanner::readHex(std::uint32_t& value, std::size_t width) noexcept
{
    const std::size_t start = pos_;
    skipSpace();
    std::size_t used = 0;
    bool minus = false;
    if (available(used, width) && (text_[pos_] == '+' || text_[pos_] == '-')) {
        minus = text_[pos_++] == '-';
        ++used;
    }
    bool digits = false;
    if (available(used, width) && text_[pos_] == '0') {
        ++pos_;
        ++used;
        // The zero already counts as a digit, so a width of 2 on "0x1F" yields 0 and leaves "1F"
        // unread.
        digits = true;
        if (available(used, width) && (text_[pos_] == 'x' || text_[pos_] == 'X')) {
            ++pos_;
            ++used;
        }
    }
    std::uint32_t number = 0;
    while (available(used, width) && HexDigit(text_[pos_]) >= 0) {
        // Unsigned wrap drops the upper digits: "123456789" becomes 0x23456789.
        number = number * 16u + static_cast<std::uint32_t>(HexDigit(text_[pos_++]));
        ++used;
        digits = true;
    }
    if (!digits) {
        pos_ = start;
        return false;
    }
    value = minus ? 0u - number : number;
    return true;
}

bool TextScanner::skipRun(const char* set) noexcept
{
    const std::size_t start = pos_;
    // strchr also matches the set's own terminator, so available() must reject a zero byte first.
    while (available(0, 0) && std::strchr(set, text_[pos_]) != nullptr)
        ++pos_;
    return pos_ != start;
}

} // namespace Korvanta
