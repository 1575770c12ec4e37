#pragma once

#include <memory>
#include <string>
#include <vector>

#include "StringUtils.h"

namespace API {
namespace Detail {

/// The bytes of a hexadecimal text, read as ConvertStringToByteString() reads it (blanks, tabs
/// and every "0x" dropped, two digits of either case per byte). Does not block. Throws what that
/// function throws (std::invalid_argument for an odd number of digits, std::out_of_range for a
/// non-hexadecimal character) and std::bad_alloc.
inline std::vector<unsigned char> BytesFromHexText(const std::string& text)
{
    unsigned char* bytes = nullptr;
    const int count = ConvertStringToByteString(text, &bytes);
    const std::unique_ptr<unsigned char[]> owned(bytes);
    return std::vector<unsigned char>(owned.get(), owned.get() + count);
}

} // namespace Detail
} // namespace API
