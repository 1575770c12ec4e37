#include "RPCException.h"

#include <utility>

namespace Korvanta {
namespace RPC {

Exception::~Exception() = default;

Exception Exception::FromRemote(std::vector<std::string> typeChain, std::string message)
{
    Exception error(std::move(message));
    error.typeChain_ = std::move(typeChain);
    return error;
}

// A peer may send an empty chain; the message then stands in for the type name.
const char* Exception::what() const noexcept
{
    if (typeChain_.empty())
        return message_.c_str();
    return typeChain_.back().c_str();
}

} // namespace RPC
} // namespace Korvanta
