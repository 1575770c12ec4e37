#pragma once

// A MAC address as six bytes in text order. No operation declared here blocks.

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>

#include "AddressError.h"

namespace Korvanta {

class MACAddress {
public:
    /// A text that is no MAC address; what() is "MACAddress.ParseError", text() the refused text.
    class ParseError : public Detail::AddressParseError<Detail::MACAddressParseErrorName> {
    public:
        using AddressParseError::AddressParseError;
    };
    using Bytes = std::array<std::uint8_t, 6>;

    /// 00:00:00:00:00:00. Never throws.
    MACAddress() noexcept : bytes_{} {}
    /// The address with these bytes. Never throws.
    explicit MACAddress(const Bytes& bytes) noexcept : bytes_(bytes) {}

    /// The address the text names. Never blocks. Throws ParseError with the text when assign()
    /// refuses it.
    static MACAddress FromString(const std::string& text);

    /// Takes the address the text names and returns true; on false the address is unchanged.
    /// Accepted: six hexadecimal numbers (each giving its low 8 bits) or three (each giving its
    /// low 16 bits, high byte first), separated by runs of "-", "." or ":", such as
    /// "00-1a-2c-3d-4e-5f" or "001a.2c3d.4e5f"; or twelve hexadecimal digits without separators
    /// ("001a2c3d4e5f"). Each number may be preceded by white space, a sign and "0x"; what follows
    /// the last number is not looked at. Never blocks or throws.
    bool assign(std::string text) noexcept;

    /// Six groups of two lower-case hexadecimal digits separated by ":", such as
    /// "00:1a:2c:3d:4e:5f". Never blocks; throws only std::bad_alloc.
    std::string toString() const;

    /// The six bytes, in text order. Never throws.
    const Bytes& bytes() const noexcept { return bytes_; }

    /// Equal when all fields are equal. Never throws.
    bool operator==(const MACAddress& other) const noexcept { return bytes_ == other.bytes_; }
    bool operator!=(const MACAddress& other) const noexcept { return bytes_ != other.bytes_; }

private:
    Bytes bytes_;
};

/// Writes toString()'s text, in upper case if the stream asks for it; leaves the stream in
/// decimal with fill "0". Never blocks; throws what the stream throws.
std::ostream& operator<<(std::ostream& os, const MACAddress& address);

} // namespace Korvanta
