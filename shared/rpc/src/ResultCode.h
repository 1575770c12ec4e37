#ifndef KORVANTA_RPC_RESULTCODE_H
#define KORVANTA_RPC_RESULTCODE_H

#include <cstdint>

namespace Korvanta {
namespace RPC {

/// The integer at the head of every reply, packed as a signed 32-bit integer.
/// Any value other than the two below is an error of its own (Client::BadResultCode).
enum ResultCode : std::int32_t {
    RESULT_OK = 100,        ///< the second element is the result value
    RESULT_EXCEPTION = 101  ///< the second element is a remote error
};

} // namespace RPC
} // namespace Korvanta

#endif
