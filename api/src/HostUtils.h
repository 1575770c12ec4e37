#pragma once

#include <string>

namespace API {

/// The local host name, or "<UNKNOWN_HOST>" when the system cannot tell it (the failure is
/// logged at ERROR and written to standard error). Does not block; throws only std::bad_alloc.
std::string GetHostName();

/// The login name of the user running the process (from the login record, else from the
/// password database for the effective user), or "<UNKNOWN_USER>" (the failure is logged at ERROR
/// and written to standard error). May block on the password database; throws only std::bad_alloc.
std::string GetCurrentUserName();

/// GetCurrentUserName(), an at sign, then GetHostName(): the identity sent to servers.
/// May block on the password database; throws only std::bad_alloc.
std::string IdentifyUser();

} // namespace API
