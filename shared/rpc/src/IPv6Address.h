#pragma once

// An IPv6 address as sixteen bytes in network order (bytes 0 and 1 are the first 16-bit group,
// high byte first). No operation declared here blocks.

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>

#include "AddressError.h"

namespace Korvanta {

namespace RPC {
class RecursiveAttribute;
}

class IPAddress;

class IPv6Address {
public:
    /// A text that is no IPv6 address; what() is "IPv6Address.ParseError", text() the refused text.
    class ParseError : public Detail::AddressParseError<Detail::IPv6AddressParseErrorName> {
    public:
        using AddressParseError::AddressParseError;
    };
    using Bytes = std::array<std::uint8_t, 16>;

    /// The all-zero address "::". Never throws.
    IPv6Address() noexcept : bytes_{} {}
    /// The address with these bytes. Never throws.
    explicit IPv6Address(const Bytes& bytes) noexcept : bytes_(bytes) {}

    /// The address the text names. Never blocks. Throws ParseError with the text when assign()
    /// refuses it (and for an empty text).
    static IPv6Address FromString(const std::string& text);

    /// Takes the address the text names and returns true; on false the address is all zero.
    /// Accepted: eight groups of one to four hexadecimal digits ("1:2:3:4:5:6:7:8"), six groups
    /// and a dotted IPv4 tail ("1:2:3:4:5:6:10.0.0.1"), and compressed forms whose "::" (or a
    /// single leading or trailing colon, or ":::" inside) stands for at least one zero group,
    /// with or without a dotted tail ("2001:db8::1", "::ffff:10.0.0.1", "::"). Letters may be of
    /// either case. Compressed texts whose groups add up to eight or more (a dotted tail counts
    /// as two) are refused. Never blocks. Throws ParseError with the text for an empty text.
    bool assign(const std::string& text);

    /// assign() on a scratch address. Never blocks. Throws ParseError for an empty text.
    static bool IsValidAddress(const std::string& text);

    /// Eight groups of four lower-case hexadecimal digits separated by ":", without "::"
    /// shortening or dotted tail. Never blocks; throws only std::bad_alloc.
    std::string toString() const;

    /// The IPAddress of version 6 with these bytes. Never blocks or throws.
    IPAddress toIPAddress() const noexcept;

    /// The sixteen bytes, in network order. Never throws.
    const Bytes& bytes() const noexcept { return bytes_; }

    /// Equal when all fields are equal. Never throws.
    bool operator==(const IPv6Address& other) const noexcept { return bytes_ == other.bytes_; }
    bool operator!=(const IPv6Address& other) const noexcept { return bytes_ != other.bytes_; }

private:
    Bytes bytes_;
};

/// Writes toString()'s text, in upper case if the stream asks for it; leaves the stream in
/// decimal with fill "0". Never blocks; throws what the stream throws.
std::ostream& operator<<(std::ostream& os, const IPv6Address& address);

/// A STRING node holding the address's toString() text. Never blocks; throws only std::bad_alloc.
RPC::RecursiveAttribute Pack(const IPv6Address& address);

/// Reads the text of a STRING node (element 0) and parses it with IPv6Address::FromString. Never
/// blocks. Throws what unpacking a string throws (std::runtime_error without node, std::bad_cast
/// for another node kind, std::out_of_range for a node without elements) and IPv6Address::ParseError
/// for a text that is no address; the address is then unchanged.
void Unpack(const RPC::RecursiveAttribute& tree, IPv6Address& address);

} // namespace Korvanta
