#ifndef KORVANTA_RPC_UNKNOWNCOMMAND_H
#define KORVANTA_RPC_UNKNOWNCOMMAND_H

#include <string>

#include "RPCException.h"

namespace Korvanta {
namespace RPC {

/// A request whose command the server did not list; the message is the command name.
class UnknownCommand : public Exception {
public:
    /// Chain ["UnknownCommand"], message the command name. Non-blocking; throws only std::bad_alloc.
    explicit UnknownCommand(const std::string& command) : Exception(command) { appendType("UnknownCommand"); }
};

} // namespace RPC
} // namespace Korvanta

#endif
