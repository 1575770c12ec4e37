#pragma once

#include <string>

namespace API {

/// Tells a traffic server of the older protocol from a host that cannot be reached: a bare TCP
/// connection to a fixed port, without any data. Runs on the calling thread with an I/O context
/// of its own.
class CommunicationCompatibility
{
public:
    /// True when a TCP connection to the first address the host resolves to, on `port`, could be
    /// opened and closed; false for every system error on the way (no such host, refused,
    /// unreachable). Blocks for the lookup and as long as the system's connection attempt lasts;
    /// throws only errors that are not system errors (std::bad_alloc).
    static bool CheckServer(const std::string& host, int port);

    /// CheckServer(host, 9001): a listener there marks a server of the older protocol.
    static bool CheckServer1x(const std::string& host);

    /// CheckServer(host, 9002), the traffic server's default port.
    static bool CheckServer2x(const std::string& host);
};

} // namespace API
