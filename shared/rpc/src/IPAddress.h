#pragma once

// An IPv4 or IPv6 address: a version flag, a length (4 or 16) and sixteen bytes, of which an
// IPv4 address uses the first four (the others are zero). No operation declared here blocks.

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>

#include "AddressError.h"
#include "IPv4Address.h"
#include "IPv6Address.h"

namespace Korvanta {

class IPAddress {
public:
    /// A text that is no IPv4 or IPv6 address; what() is "IPAddress.ParseError", text() the refused text.
    class ParseError : public Detail::AddressParseError<Detail::IPAddressParseErrorName> {
    public:
        using AddressParseError::AddressParseError;
    };
    using IncompatibleVersions = IPAddressIncompatibleVersions;
    using Bytes = std::array<std::uint8_t, 16>;

    /// The IPv4 address 0.0.0.0. Never throws.
    IPAddress() noexcept : isIPv6_(false), length_(4), bytes_{} {}
    /// The IPv4 address's bytes, version 4, length 4. Never throws.
    explicit IPAddress(const IPv4Address& address) noexcept;
    /// The IPv6 address's bytes, version 6, length 16. Never throws.
    explicit IPAddress(const IPv6Address& address) noexcept;

    /// The IPv6 address the text names if it is one, else the IPv4 address it names. Never
    /// blocks. Throws ParseError with the text if it is neither, and IPv6Address::ParseError for
    /// an empty text.
    explicit IPAddress(const std::string& text);
    /// The same, as a returned value.
    static IPAddress FromString(const std::string& text);

    /// True for an IPv6 address. Never throws.
    bool isIPv6() const noexcept { return isIPv6_; }
    /// 16 for an IPv6 address, 4 for an IPv4 address. Never throws.
    std::int32_t length() const noexcept { return length_; }
    /// All sixteen bytes (an IPv4 address uses bytes 0 to 3). Never throws.
    const Bytes& bytes() const noexcept { return bytes_; }

    /// The text of the IPv6 or IPv4 form, by the version. Never blocks; throws only std::bad_alloc.
    std::string toString() const;

    /// Equal when all fields are equal. Never throws.
    bool operator==(const IPAddress& other) const noexcept
    {
        return isIPv6_ == other.isIPv6_ && length_ == other.length_ && bytes_ == other.bytes_;
    }
    bool operator!=(const IPAddress& other) const noexcept { return !(*this == other); }

private:
    bool isIPv6_;
    std::int32_t length_;
    Bytes bytes_;
};

/// Writes toString()'s text with the stream behaviour of the IPv6 or IPv4 form. Never blocks;
/// throws what the stream throws.
std::ostream& operator<<(std::ostream& os, const IPAddress& address);

} // namespace Korvanta
