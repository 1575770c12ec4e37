#pragma once

// The process-wide registry of bulk refresh functions, keyed by the dynamic type of a result
// object, and the bulk refresh of the result objects of one server. Used from the interpreter's
// threads, one call at a time: nothing here has a lock.

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "AbstractAsyncResult.h"

namespace Korvanta {
namespace RPC {
class RequestSender;
} // namespace RPC
} // namespace Korvanta

namespace API {

class AbstractRefreshableResult;

namespace Detail {

/// Sends the refresh of the given result objects of one type (all below `server`, the object that
/// owns their connection, which carries a batch) and returns what is still to be accepted.
using RefreshFunction = std::shared_ptr<AbstractAsyncResult> (*)(const Korvanta::RPC::RequestSender& server,
                                                                 const std::vector<AbstractRefreshableResult*>& objects);

/// The refresh function of each result type; entries are only added or replaced.
extern std::unordered_map<std::type_index, RefreshFunction> gRefreshFunctions;

/// Stores the refresh function of the type, replacing an earlier one. Every concrete result class
/// calls it from its constructors. Does not block; may throw std::bad_alloc.
void RegisterRefreshFunction(std::type_index type, RefreshFunction function);

/// Groups the results by dynamic type (each group in the order given, the groups in the order of
/// their first result; a result listed more than once goes in once, at its first place) and
/// sends each group's refresh through its type's function: one batch message per type when the
/// server knows the batch command, else one waited-for request per object. Returns one pending
/// result per type, in group order; the caller accepts each of them.
/// Every result must belong to `server`. Nothing is sent for an empty list.
/// Blocks only for the per-object requests of a server without batch commands. Throws
/// std::bad_typeid for a null entry and PrivateExceptions::NotImplemented (info: the type's name)
/// for a type without a refresh function, both before anything is sent; then what the refresh
/// functions throw (the groups before have been sent).
std::vector<std::shared_ptr<AbstractAsyncResult>> RefreshResults(const Korvanta::RPC::RequestSender& server,
                                                                 const std::vector<AbstractRefreshableResult*>& results);

} // namespace Detail

} // namespace API
