#ifndef KORVANTA_COMMUNICATION_REQUEST_H
#define KORVANTA_COMMUNICATION_REQUEST_H

// How a server operation is declared: one struct per operation, named after it inside the
// namespace of its service, deriving from Request or ObjectRequest with the operation's
// signature. Its wire command is the struct's qualified name (see GetTypeName.h):
//
//     namespace Korvanta::Communication::Port {
//     /// Sets the MDL; the server refuses a value above its maximum.
//     struct SetMDL : ObjectRequest<void(int)> {};
//     }
//
// travels as "Port.SetMDL" with the arguments [port identifier, mdl] and a reply without value.
//
// A request that creates a server-side object names, where it is declared, the request that
// removes that object again, its undo (UndoneBy):
//
//     struct Destroy;
//     struct Create : ObjectRequest<RPC::RemoteId()>, UndoneBy<Destroy> {};
//     struct Destroy : ObjectRequest<void()> {};
//
// A creation whose caller stops waiting before its reply came (an interrupted wait, a deadline, a
// reply nobody reads any more) has still been taken by the server: when the late reply brings the
// new identifier, the client sends the undo for it (see Client).

#include <tuple>
#include <type_traits>

#include "RemoteId.h"

namespace Korvanta {
namespace Communication {

template <class Signature>
struct Request;

/// A request whose arguments are Args, in wire order, and whose reply value is R (void: none).
template <class R, class... Args>
struct Request<R(Args...)> {
    using argument_type = std::tuple<Args...>;
    using result_type = R;
};

template <class Signature>
struct ObjectRequest;

/// A request applied to one server-side object: its first argument is that object's own
/// identifier, which the object supplies when it sends the request; Args follow.
template <class R, class... Args>
struct ObjectRequest<R(Args...)> : Request<R(RPC::RemoteId, Args...)> {
    using object_request = ObjectRequest;
};

/// Names Undo, a request whose single argument is an object's identifier (an ObjectRequest without
/// further arguments), as the removal of the object that the request deriving from this creates
/// and whose identifier its reply carries.
template <class Undo>
struct UndoneBy {
    using undo_request = Undo;
};

namespace Detail {

template <class Req, class = void>
struct UndoOf {
    using type = void;
};
template <class Req>
struct UndoOf<Req, std::void_t<typename Req::undo_request>> {
    using type = typename Req::undo_request;
};

template <class Req, class = void>
struct IsObjectRequest : std::false_type {};
template <class Req>
struct IsObjectRequest<Req, std::void_t<typename Req::object_request>> : std::true_type {};

} // namespace Detail

/// The undo a creating request names (UndoneBy), or void.
template <class Req>
using UndoOf = typename Detail::UndoOf<Req>::type;

/// True for a request declared with ObjectRequest.
template <class Req>
constexpr bool IsObjectRequest = Detail::IsObjectRequest<Req>::value;

} // namespace Communication
} // namespace Korvanta

#endif
