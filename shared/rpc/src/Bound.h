#ifndef KORVANTA_COMMUNICATION_BOUND_H
#define KORVANTA_COMMUNICATION_BOUND_H

namespace Korvanta {
namespace Communication {

/// Marks a request X whose first argument is the RemoteId of the server-side object it
/// applies to. Adds no argument of its own, and travels under X's command name.
template <class X>
struct Bound {
    using request_type = X;
    using argument_type = typename X::argument_type;
    using result_type = typename X::result_type;
};

} // namespace Communication
} // namespace Korvanta

#endif
