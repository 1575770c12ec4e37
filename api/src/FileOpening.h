#pragma once

#include <cerrno>
#include <cstdio>
#include <string>

namespace API {
namespace Detail {

/// std::fopen of a file name a caller gave. The system reads a name only up to a NUL character,
/// so a name holding one would open another file (the part before the NUL); such a name opens
/// nothing and gives null with errno EINVAL, as an open the system refused. Blocks on the file
/// system; does not throw.
inline std::FILE* OpenNamedFile(const std::string& name, const char* mode)
{
    if (name.find('\0') != std::string::npos) {
        errno = EINVAL;
        return nullptr;
    }
    return std::fopen(name.c_str(), mode);
}

} // namespace Detail
} // namespace API
