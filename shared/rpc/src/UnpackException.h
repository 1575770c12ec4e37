#ifndef KORVANTA_RPC_UNPACKEXCEPTION_H
#define KORVANTA_RPC_UNPACKEXCEPTION_H

#include "RPCException.h"
#include "RecursiveAttribute.h"

namespace Korvanta {
namespace RPC {

/// Reads a remote error from the value of a result-code-101 reply: LIST [STRING node of the
/// type-name chain (root first), STRING message], read strictly. Extract<Exception> uses it.
/// Non-blocking; throws std::bad_cast for another shape, std::out_of_range for a short list,
/// std::runtime_error for a tree without node.
void Unpack(const RecursiveAttribute& tree, Exception& error);

} // namespace RPC
} // namespace Korvanta

#endif
