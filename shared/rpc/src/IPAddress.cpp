/*
 * Builds the version-tagged sixteen-byte address from either address class or from text, and
 * prints it by rebuilding the class the version flag selects, which leaves the text rules to
 * IPv6Address and IPv4Address.
 */
#include "IPAddress.h"

#include <algorithm>
#include <ostream>
#include <sstream>

namespace Korvanta {

IPAddress::IPAddress(const IPv4Address& address) noexcept : isIPv6_(false), length_(4), bytes_{}
{
    // Writes bytes 0 to 3 only; the rest must stay zero from bytes_{}, since operator== compares
    // all sixteen.
    std::copy(address.bytes().begin(), address.bytes().end(), bytes_.begin());
}

IPAddress::IPAddress(const IPv6Address& address) noexcept : isIPv6_(true), length_(16), bytes_(address.bytes()) {}

IPAddress::IPAddress(const std::string& text) : IPAddress()
{
    IPv6Address v6;
    // An empty text ends here, as this assign throws instead of returning false.
    if (v6.assign(text)) {
        *this = IPAddress(v6);
        return;
    }
    IPv4Address v4;
    if (v4.assign(text)) {
        *this = IPAddress(v4);
        return;
    }
    throw ParseError(text);
}

IPAddress IPAddress::FromString(const std::string& text)
{
    return IPAddress(text);
}

std::string IPAddress::toString() const
{
    std::ostringstream stream;
    stream << *this;
    return stream.str();
}

std::ostream& operator<<(std::ostream& os, const IPAddress& address)
{
    const IPAddress::Bytes& bytes = address.bytes();
    if (address.isIPv6())
        return os << IPv6Address(bytes);
    return os << IPv4Address(IPv4Address::Bytes{bytes[0], bytes[1], bytes[2], bytes[3]});
}

} // namespace Korvanta
