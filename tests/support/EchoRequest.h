#ifndef PV_TESTS_ECHOREQUEST_H
#define PV_TESTS_ECHOREQUEST_H

// The fake traffic server's echo command ("Echo"), for the suites that drive a bare client.

#include <string>
#include <tuple>

#include "Request.h"

namespace Korvanta {
namespace Communication {

/// Answered by the fake traffic server with its own argument list.
struct Echo : Request<std::tuple<std::string>(std::string)> {};

} // namespace Communication
} // namespace Korvanta

#endif
