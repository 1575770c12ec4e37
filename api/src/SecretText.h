#pragma once

#include <string>

namespace API {
namespace Detail {

/// How a description shows a password or secret: a fixed mask when one is set, "(empty)" when
/// not; the value itself never appears. Does not block; throws only std::bad_alloc.
inline std::string SecretText(bool set)
{
    return set ? "********" : "(empty)";
}

} // namespace Detail
} // namespace API
