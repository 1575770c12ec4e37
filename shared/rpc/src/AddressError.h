#pragma once

// The errors of the address value types (IPv4Address, IPv6Address, MACAddress, IPAddress).
//
// Each parse error holds a copy of the text that failed; what() returns the fixed name of the
// error type. Each is a class nested in its address class (IPv4Address::ParseError, ...).

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

namespace Korvanta {

namespace Detail {
struct IPv4AddressParseErrorName {
    static constexpr const char* value = "IPv4Address.ParseError";
};
struct IPv6AddressParseErrorName {
    static constexpr const char* value = "IPv6Address.ParseError";
};
struct MACAddressParseErrorName {
    static constexpr const char* value = "MACAddress.ParseError";
};
struct IPAddressParseErrorName {
    static constexpr const char* value = "IPAddress.ParseError";
};
} // namespace Detail

namespace Detail {
/// What the parse errors of the address classes share: a text that is not an address of one
/// kind; `Name::value` is what what() returns. Each address class derives its own nested
/// ParseError from it, so that the error's type is named after its class. No operation blocks.
template <class Name>
class AddressParseError : public virtual std::exception {
public:
    /// Keeps a copy of the refused text. Throws only std::bad_alloc.
    explicit AddressParseError(std::string text) : text_(std::move(text)) {}

    /// The fixed name of the error type. Never throws.
    const char* what() const noexcept override { return Name::value; }
    /// The text that failed to parse. Never throws.
    const std::string& text() const noexcept { return text_; }

private:
    std::string text_;
};
} // namespace Detail

/// Two addresses of different IP versions met where one version was needed; what() is
/// "IncompatibleVersions". No operation blocks.
class IPAddressIncompatibleVersions : public std::runtime_error {
public:
    /// Throws only std::bad_alloc.
    IPAddressIncompatibleVersions() : std::runtime_error("IncompatibleVersions") {}
};

} // namespace Korvanta
