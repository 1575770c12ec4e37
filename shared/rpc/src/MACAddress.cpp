/*
 * Parses MAC address text into six bytes and prints them back. Parsing first counts the separated
 * hexadecimal numbers, and that count picks the layout: six bytes, three 16-bit groups, or one
 * unbroken digit run that is scanned again in pairs. Bytes are stored only once a layout has been
 * read, so a refused text leaves the address as it was.
 */
#include "MACAddress.h"

#include <ios>
#include <iomanip>
#include <ostream>
#include <sstream>

#include "TextScanner.h"

namespace Korvanta {

namespace {

/// Reads hexadecimal numbers separated by runs of "-", "." or ":" like the format
/// "%x%*[-.:]%x..." (up to six); returns how many were read.
std::size_t ReadSeparated(const std::string& text, std::uint32_t (&numbers)[6]) noexcept
{
    TextScanner scanner(text);
    std::size_t count = 0;
    while (count < 6) {
        // Only the second and later numbers need a separator before them, so an unbroken digit run
        // stops here with a count of 1.
        if (count > 0 && !scanner.skipRun("-.:"))
            break;
        if (!scanner.readHex(numbers[count]))
            break;
        ++count;
    }
    return count;
}

/// Reads six numbers of at most two characters each, like the format "%2x%2x%2x%2x%2x%2x".
bool ReadPacked(const std::string& text, MACAddress::Bytes& out) noexcept
{
    TextScanner scanner(text);
    MACAddress::Bytes bytes{};
    for (std::uint8_t& byte : bytes) {
        std::uint32_t number = 0;
        if (!scanner.readHex(number, 2))
            return false;
        byte = static_cast<std::uint8_t>(number & 0xffu);
    }
    out = bytes;
    return true;
}

} // namespace

MACAddress MACAddress::FromString(const std::string& text)
{
    MACAddress address;
    if (!address.assign(text))
        throw ParseError(text);
    return address;
}

bool MACAddress::assign(std::string text) noexcept
{
    std::uint32_t numbers[6] = {};
    switch (ReadSeparated(text, numbers)) {
    case 6:
        for (std::size_t i = 0; i < 6; ++i)
            bytes_[i] = static_cast<std::uint8_t>(numbers[i] & 0xffu);
        return true;
    case 3:
        for (std::size_t i = 0; i < 3; ++i) {
            // With 2c3d as the second group, bytes_[2] becomes 0x2c and bytes_[3] becomes 0x3d.
            bytes_[2 * i] = static_cast<std::uint8_t>((numbers[i] >> 8) & 0xffu);
            bytes_[2 * i + 1] = static_cast<std::uint8_t>(numbers[i] & 0xffu);
        }
        return true;
    case 1:
        return ReadPacked(text, bytes_);
    default:
        return false;
    }
}

std::string MACAddress::toString() const
{
    std::ostringstream stream;
    stream << *this;
    return stream.str();
}

std::ostream& operator<<(std::ostream& os, const MACAddress& address)
{
    const MACAddress::Bytes& bytes = address.bytes();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0)
            os << ':';
        // The width lasts for one output only, so it is set again for each byte; unsigned makes
        // the stream print a number, not a character.
        os << std::hex << std::setw(2) << std::setfill('0') << unsigned{bytes[i]};
    }
    return os << std::dec;
}

} // namespace Korvanta
