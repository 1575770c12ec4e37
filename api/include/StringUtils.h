#pragma once

#include <string>
#include <vector>

namespace API {

/// Readable form of a compiler type name (as given by typeid(...).name()); a name that
/// cannot be demangled comes back unchanged. Does not block; throws only std::bad_alloc.
std::string Demangle(const char* name);

/// Copy of `text` with every character passed through tolower. Does not block; throws only std::bad_alloc.
std::string StringToLower(const std::string& text);

/// Replaces every occurrence of `search` in `text`, left to right; text inserted by a replacement is
/// not searched again. An empty `search` leaves `text` unchanged. Does not block; throws only std::bad_alloc.
void SearchAndReplace(std::string& text, const std::string& search, const std::string& replacement);

/// True for a blank or a tab, false for every other character (newlines included). Does not block or throw.
bool IsSpace(char c);

/// Decodes hexadecimal text into a new byte array stored in `*bytes` and returns the number of bytes.
/// Blanks, tabs and every lower-case "0x" are ignored. The caller releases `*bytes` with delete[],
/// also after a return of 0. Nothing is allocated when it throws.
/// Does not block. Throws std::invalid_argument for an odd number of digits and std::out_of_range
/// for a non-hexadecimal character; both messages end with `text`.
int ConvertStringToByteString(const std::string& text, unsigned char** bytes);

/// Two lower-case hexadecimal digits, zero-padded ("0a"). Does not block; throws only std::bad_alloc.
std::string ToHexString(unsigned char byte);

/// The two-digit forms of `length` bytes, without separators. Does not block; throws only std::bad_alloc.
std::string ToHexString(const unsigned char* bytes, unsigned length);

/// The two-digit forms of the bytes, without separators. Does not block; throws only std::bad_alloc.
std::string ToHexString(const std::vector<unsigned char>& bytes);

} // namespace API
