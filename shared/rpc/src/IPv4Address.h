#pragma once

// An IPv4 address as four bytes in text order (byte 0 is the first dotted number).
// No operation declared here blocks.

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

class IPv4Address {
public:
    /// A text that is no IPv4 address; what() is "IPv4Address.ParseError", text() the refused text.
    class ParseError : public Detail::AddressParseError<Detail::IPv4AddressParseErrorName> {
    public:
        using AddressParseError::AddressParseError;
    };
    using Bytes = std::array<std::uint8_t, 4>;

    /// 0.0.0.0. Never throws.
    IPv4Address() noexcept : bytes_{} {}
    /// The address with these bytes. Never throws.
    explicit IPv4Address(const Bytes& bytes) noexcept : bytes_(bytes) {}

    /// The address the text names. Never blocks. Throws ParseError with the text when
    /// IsValidAddress(text) is false.
    static IPv4Address FromString(const std::string& text);

    /// Takes the address the text names and returns true; on false the address is unchanged.
    /// The text is four decimal numbers, each preceded by optional white space and an optional
    /// sign, separated by runs of one or more "."; each is at most 255 ("-0" is 0), and the last
    /// ends the text. Never blocks or throws.
    bool assign(const std::string& text) noexcept;

    /// The test of assign() on its own. Never blocks or throws.
    static bool IsValidAddress(const std::string& text) noexcept;

    /// Dotted decimal text without leading zeros, such as "10.0.0.1". Never blocks; throws only
    /// std::bad_alloc.
    std::string toString() const;

    /// The IPAddress of version 4 with these bytes. Never blocks or throws.
    IPAddress toIPAddress() const noexcept;

    /// The four bytes, in text order. Never throws.
    const Bytes& bytes() const noexcept { return bytes_; }

    /// Equal when all fields are equal. Never throws.
    bool operator==(const IPv4Address& other) const noexcept { return bytes_ == other.bytes_; }
    bool operator!=(const IPv4Address& other) const noexcept { return bytes_ != other.bytes_; }

private:
    Bytes bytes_;
};

/// Writes toString()'s text; sets the stream's number base to decimal first. Never blocks;
/// throws what the stream throws.
std::ostream& operator<<(std::ostream& os, const IPv4Address& address);

/// A STRING node holding the address's toString() text. Never blocks; throws only std::bad_alloc.
RPC::RecursiveAttribute Pack(const IPv4Address& address);

/// Reads the text of a STRING node (element 0) and parses it with IPv4Address::FromString. Never
/// blocks. Throws what unpacking a string throws (std::runtime_error without node, std::bad_cast
/// for another node kind, std::out_of_range for a node without elements) and IPv4Address::ParseError
/// for a text that is no address; the address is then unchanged.
void Unpack(const RPC::RecursiveAttribute& tree, IPv4Address& address);

} // namespace Korvanta
