/*
 * Turns a reply tree into an Exception through a tuple of chain and message; a failed read leaves
 * the target unassigned.
 */
#include "UnpackException.h"

#include <string>
#include <tuple>
#include <vector>

#include "Pack.h"

namespace Korvanta {
namespace RPC {

void Unpack(const RecursiveAttribute& tree, Exception& error)
{
    std::tuple<std::vector<std::string>, std::string> value;
    Unpack(tree, value);
    error = Exception::FromRemote(std::move(std::get<0>(value)), std::move(std::get<1>(value)));
}

} // namespace RPC
} // namespace Korvanta
