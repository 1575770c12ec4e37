#ifndef PV_TESTS_HEXBYTES_H
#define PV_TESTS_HEXBYTES_H

#include <cctype>
#include <stdexcept>
#include <string>

namespace pvtest {

/// Bytes from hexadecimal text; blanks between the digits are ignored ("01 0a FF").
inline std::string Hex(std::string const& text)
{
    std::string digits;
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c)))
            digits += c;
    if (digits.size() % 2 != 0)
        throw std::invalid_argument("odd number of hex digits: " + text);
    std::string bytes;
    for (std::size_t i = 0; i < digits.size(); i += 2)
        bytes += static_cast<char>(std::stoi(digits.substr(i, 2), nullptr, 16));
    return bytes;
}

/// Lower-case hexadecimal text of the bytes, separated by blanks.
inline std::string ToHex(std::string const& bytes)
{
    static char const digits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char c : bytes) {
        if (!text.empty())
            text += ' ';
        text += digits[c >> 4];
        text += digits[c & 0x0F];
    }
    return text;
}

} // namespace pvtest

#endif
