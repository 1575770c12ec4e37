#ifndef KORVANTA_RPC_DEMANGLE_H
#define KORVANTA_RPC_DEMANGLE_H

#include <string>

namespace Korvanta {
namespace RPC {

/// The readable form of a type-info name ("Korvanta::RPC::Client"); the name itself
/// when the platform's demangler cannot read it. Non-blocking; throws only std::bad_alloc.
std::string Demangle(char const* mangledName);

/// Replaces every occurrence of `search` in `text` by `replacement`, left to right and
/// without overlaps; an empty search string changes nothing. Non-blocking; throws only std::bad_alloc.
void Replace(std::string& text, std::string const& search, std::string const& replacement);

} // namespace RPC
} // namespace Korvanta

#endif
