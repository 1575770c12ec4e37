/*
 * Finds out which user on which host runs the program and joins both as "user@host". Each lookup
 * copies the system's answer out of a local buffer. A failed lookup is reported and replaced by a
 * placeholder, so callers get a non-empty text even then.
 */
#include "HostUtils.h"

#include "Logger.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <vector>

namespace API {

namespace {

const std::size_t kHostNameBufferSize = 1048576;
const std::size_t kLoginNameBufferSize = 128;
const std::size_t kPasswordBufferSize = 16384;

/// Logs at ERROR (when allowed) and always writes the same text to standard error.
void ReportError(const std::string& text)
{
    KORVANTA_LOG(Korvanta::Logging::ERROR) << text;
    std::cerr << text << std::endl;
}

} // namespace

std::string GetHostName()
{
    // Large enough for any host name; kept off the stack.
    std::vector<char> buffer(kHostNameBufferSize, '\0');
    if (::gethostname(buffer.data(), buffer.size()) == 0) {
        // POSIX leaves open whether a truncated name is terminated, so the end is forced.
        buffer.back() = '\0';
        return std::string(buffer.data());
    }
    // Saved at once, as later calls may overwrite errno.
    const int error = errno;
    ReportError("::gethostname failed with error code=" + std::to_string(error) +
                " error message=" + std::strerror(error));
    return "<UNKNOWN_HOST>";
}

std::string GetCurrentUserName()
{
    std::vector<char> login(kLoginNameBufferSize, '\0');
    // Returns the error number directly. The last byte stays out of reach and remains zero.
    const int loginResult = ::getlogin_r(login.data(), kLoginNameBufferSize - 1);
    if (loginResult == 0)
        return std::string(login.data());

    KORVANTA_LOG(Korvanta::Logging::INFO) << "::getlogin_r(): Could not get the username: "
                                          << std::strerror(loginResult) << ", fall-back to '::getpwuid()'";

    std::vector<char> buffer(kPasswordBufferSize);
    struct passwd entry;
    struct passwd* found = nullptr;
    const int pwResult = ::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found);
    // Tests the pointer, because a missing entry can also return 0.
    if (found != nullptr)
        return std::string(entry.pw_name);

    const int cause = pwResult != 0 ? pwResult : loginResult;
    ReportError(std::string("Could not get the username: ") + std::strerror(cause));
    return "<UNKNOWN_USER>";
}

std::string IdentifyUser()
{
    std::string identity = GetCurrentUserName();
    identity += '@';
    identity += GetHostName();
    return identity;
}

} // namespace API
