/*
 * Converts IPv4 addresses between four bytes and dotted text. FromString, assign and
 * IsValidAddress share one parser and so accept the same texts. Pack and Unpack carry the address
 * as that text, through toString and FromString.
 */
#include "IPv4Address.h"

#include <ostream>
#include <sstream>

#include "IPAddress.h"
#include "Pack.h"
#include "TextScanner.h"

namespace Korvanta {

namespace {

/// The address the text names, read like the format "%d%*[.]%d%*[.]%d%*[.]%d%n" that must
/// consume the whole text, with every number in 0..255.
bool Parse(const std::string& text, IPv4Address::Bytes& out) noexcept
{
    TextScanner scanner(text);
    IPv4Address::Bytes bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // A run of dots counts as one separator, so "10..0.0.1" reads as 10.0.0.1.
        if (i > 0 && !scanner.skipRun("."))
            return false;
        bool negative = false;
        std::uint64_t magnitude = 0;
        if (!scanner.readDecimal(negative, magnitude))
            return false;
        // A negative number read as unsigned is far above 255, except for -0.
        if (magnitude > 255 || (negative && magnitude != 0))
            return false;
        bytes[i] = static_cast<std::uint8_t>(magnitude);
    }
    // Refuses leftovers after the fourth number: "1.2.3.4.5" stops before the last dot, short of
    // the text's end.
    if (scanner.position() != text.size())
        return false;
    // Written only once the whole text has passed, so a failure at a later number leaves the
    // caller's bytes as they were.
    out = bytes;
    return true;
}

} // namespace

IPv4Address IPv4Address::FromString(const std::string& text)
{
    IPv4Address address;
    if (!address.assign(text))
        throw ParseError(text);
    return address;
}

bool IPv4Address::assign(const std::string& text) noexcept
{
    return Parse(text, bytes_);
}

bool IPv4Address::IsValidAddress(const std::string& text) noexcept
{
    Bytes scratch;
    return Parse(text, scratch);
}

std::string IPv4Address::toString() const
{
    std::ostringstream stream;
    stream << *this;
    return stream.str();
}

IPAddress IPv4Address::toIPAddress() const noexcept
{
    return IPAddress(*this);
}

std::ostream& operator<<(std::ostream& os, const IPv4Address& address)
{
    const IPv4Address::Bytes& bytes = address.bytes();
    // The bytes are widened to unsigned because a stream prints std::uint8_t as a character: 65
    // would appear as "A".
    return os << std::dec << unsigned{bytes[0]} << '.' << unsigned{bytes[1]} << '.' << unsigned{bytes[2]} << '.'
              << unsigned{bytes[3]};
}

RPC::RecursiveAttribute Pack(const IPv4Address& address)
{
    return RPC::Pack(address.toString());
}

void Unpack(const RPC::RecursiveAttribute& tree, IPv4Address& address)
{
    std::string text;
    RPC::Unpack(tree, text);
    // FromString throws before the assignment takes place, which is what keeps the old address on
    // a bad text.
    address = IPv4Address::FromString(text);
}

} // namespace Korvanta
