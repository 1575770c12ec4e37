#pragma once

// Spellings of integer types used by the declarations of the Python module: a conversion error
// names a parameter's type exactly as the declaration writes it.

#include <cstddef>
#include <cstdint>

typedef long long int64;
typedef std::uint32_t u_int32;
typedef std::uint8_t u_int8;
