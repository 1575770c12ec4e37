#ifndef KORVANTA_RPC_GETCOMMANDS_H
#define KORVANTA_RPC_GETCOMMANDS_H

#include <string>
#include <vector>

#include "Identity.h"
#include "Request.h"

namespace Korvanta {
namespace RPC {
namespace Detail {

/// The built-in request for the command names a server offers.
struct GetCommands : Communication::Request<std::vector<std::string>()> {};

/// "RPC.Server.GetCommands". Non-blocking; throws only std::bad_alloc.
inline std::string GetTypeName(Identity<GetCommands>)
{
    return "RPC.Server.GetCommands";
}

} // namespace Detail
} // namespace RPC
} // namespace Korvanta

#endif
