#ifndef KORVANTA_COMMUNICATION_GETTYPENAME_H
#define KORVANTA_COMMUNICATION_GETTYPENAME_H

#include <string>
#include <typeinfo>

#include "Demangle.h"
#include "Identity.h"

namespace Korvanta {
namespace Communication {

template <class X>
struct Bound;
template <class B>
class Batch;

template <class Req>
std::string GetTypeName(RPC::Identity<Req>);
template <class X>
std::string GetTypeName(RPC::Identity<Bound<X>>);
template <class X>
std::string GetTypeName(RPC::Identity<Batch<X>>);

/// The wire command name of a request type: its qualified name without every
/// "Korvanta::Communication::", with each remaining "::" replaced by "."
/// (Korvanta::Communication::Stream::SetNumberOfFrames travels as Stream.SetNumberOfFrames).
/// Computed anew at each call. Non-blocking; throws only std::bad_alloc.
template <class Req>
std::string GetTypeName(RPC::Identity<Req>)
{
    std::string name = RPC::Demangle(typeid(Req).name());
    RPC::Replace(name, "Korvanta::Communication::", "");
    RPC::Replace(name, "::", ".");
    return name;
}

/// A bound request travels under the name of the request it binds.
template <class X>
std::string GetTypeName(RPC::Identity<Bound<X>>)
{
    return GetTypeName(RPC::Identity<X>());
}

/// A batch travels under the innermost request's name followed by "/Batch".
template <class X>
std::string GetTypeName(RPC::Identity<Batch<X>>)
{
    return GetTypeName(RPC::Identity<X>()) + "/Batch";
}

} // namespace Communication
} // namespace Korvanta

#endif
