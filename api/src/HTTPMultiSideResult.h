#pragma once

#include "RefreshableResultImpl.h"

namespace API {
namespace Detail {

/// The result class `Result` (snapshot or history) of one side of the multi-session test, fetched
/// with `Request` (the client's or the server's), single and in bulk: each side is its own dynamic
/// type, so client and server results form separate groups of a bulk refresh. Owner is the client
/// or the server.
template <class Result, class Request>
class HTTPMultiSideResult : public Result, public RefreshableResultImpl<HTTPMultiSideResult<Result, Request>, Request>
{
public:
    using Bulk = RefreshableResultImpl<HTTPMultiSideResult<Result, Request>, Request>;

    /// The bases for the owner; sends nothing. May throw std::bad_alloc.
    template <class Owner>
    explicit HTTPMultiSideResult(Owner& owner) : Result(owner)
    {
    }

    /// Appends the owner's identifier to a bulk refresh. May throw std::bad_alloc.
    void AppendToBatch(typename Bulk::Batch& batch) { this->append_to(batch); }
    /// Takes one reply of a bulk refresh, as a refresh does. May throw std::bad_alloc.
    void AcceptResult(const typename Bulk::ResultValue& value) { this->setResult(value); }
};

} // namespace Detail
} // namespace API
