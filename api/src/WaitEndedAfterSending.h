#pragma once

#include "Client.h"
#include "WaitInterruption.h"

namespace API {
namespace Detail {

/// Only inside a catch block around sends: true when the exception being handled ended the wait
/// for a reply whose request had gone out, by the installed wait check
/// (Korvanta::RPC::WaitInterruption::Interrupted) or by the deadline in force
/// (Korvanta::RPC::Client::ConnectionTimeout). Such a request counts as taken by the server, so
/// the caller keeps what it carried; any other failure (an error reply, a broken connection) is
/// no such wait. Does not block; does not throw.
inline bool WaitEndedAfterSending() noexcept
{
    try {
        throw;
    } catch (const Korvanta::RPC::WaitInterruption::Interrupted&) {
        return true;
    } catch (const Korvanta::RPC::Client::ConnectionTimeout&) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace Detail
} // namespace API
