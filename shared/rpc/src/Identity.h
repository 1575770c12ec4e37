#ifndef KORVANTA_RPC_IDENTITY_H
#define KORVANTA_RPC_IDENTITY_H

namespace Korvanta {
namespace RPC {

/// Empty tag naming a type, so that the command name of a request type is chosen by overload.
template <class T>
struct Identity {};

} // namespace RPC
} // namespace Korvanta

#endif
