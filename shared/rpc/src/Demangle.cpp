/*
 * Makes type names readable through Boost and substitutes text in place.
 */
#include "Demangle.h"

#include <boost/core/demangle.hpp>

namespace Korvanta {
namespace RPC {

std::string Demangle(char const* mangledName)
{
    return boost::core::demangle(mangledName);
}

void Replace(std::string& text, std::string const& search, std::string const& replacement)
{
    if (search.empty())
        return;
    std::string::size_type pos = 0;
    while ((pos = text.find(search, pos)) != std::string::npos) {
        text.replace(pos, search.size(), replacement);
        // Resuming after the inserted text ends the loop even when the replacement contains the
        // search string, as with "a" to "aa".
        pos += replacement.size();
    }
}

} // namespace RPC
} // namespace Korvanta
