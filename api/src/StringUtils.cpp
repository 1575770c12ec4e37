/*
 * Text helpers for demangling, lower-casing, replacing, and converting between hexadecimal text
 * and bytes.
 */
#include "StringUtils.h"

#include "TextScanner.h"

#include <boost/core/demangle.hpp>

#include <cctype>
#include <stdexcept>

namespace API {

std::string Demangle(const char* name)
{
    return boost::core::demangle(name);
}

std::string StringToLower(const std::string& text)
{
    std::string result(text);
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF.
    for (char& c : result)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

void SearchAndReplace(std::string& text, const std::string& search, const std::string& replacement)
{
    if (search.empty())
        return; // an empty search text would match forever
    std::string::size_type pos = 0;
    while ((pos = text.find(search, pos)) != std::string::npos) {
        text.replace(pos, search.size(), replacement);
        // Continues behind the inserted text; otherwise replacing "a" with "aa" would find its own
        // output again and never end.
        pos += replacement.size();
    }
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t';
}


// Returns the byte count and hands the caller an array to release with delete[]. Blanks, tabs and
// "0x" prefixes are dropped: "0x1A 2b" becomes "1A2b", giving the bytes 0x1a and 0x2b and the
// result 2.
int ConvertStringToByteString(const std::string& text, unsigned char** bytes)
{
    std::string digits;
    digits.reserve(text.size());
    for (char c : text)
        if (!IsSpace(c))
            digits.push_back(c);
    SearchAndReplace(digits, "0x", "");

    // Both checks come before the allocation, so a throw leaks nothing and leaves *bytes
    // untouched.
    if (digits.size() % 2 != 0)
        throw std::invalid_argument("Byte string length is not an even number: " + text);
    for (char c : digits)
        if (Korvanta::TextScanner::HexDigit(c) < 0)
            throw std::out_of_range("Byte string contains non-hexadecimal characters: " + text);

    // Text without digits still yields an allocated array, its contents uninitialized, to be
    // released like any other.
    if (digits.empty()) {
        *bytes = new unsigned char[2];
        return 0;
    }

    const std::size_t count = digits.size() / 2;
    unsigned char* out = new unsigned char[count];
    for (std::size_t i = 0; i < count; ++i)
        out[i] = static_cast<unsigned char>(Korvanta::TextScanner::HexDigit(digits[2 * i]) * 16 + Korvanta::TextScanner::HexDigit(digits[2 * i + 1]));
    *bytes = out;
    return static_cast<int>(count);
}

std::string ToHexString(unsigned char byte)
{
    static const char kDigits[] = "0123456789abcdef";
    return std::string{kDigits[byte >> 4], kDigits[byte & 0x0f]};
}

std::string ToHexString(const unsigned char* bytes, unsigned length)
{
    std::string result;
    result.reserve(2 * static_cast<std::size_t>(length));
    for (unsigned i = 0; i < length; ++i)
        result += ToHexString(bytes[i]);
    return result;
}

std::string ToHexString(const std::vector<unsigned char>& bytes)
{
    return ToHexString(bytes.data(), static_cast<unsigned>(bytes.size()));
}

} // namespace API
