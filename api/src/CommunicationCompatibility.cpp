/*
 * Resolves a host, connects to the first endpoint found and closes at once, turning each boost
 * system error into a plain false. The two version checks differ only in the port they pass on.
 */
#include "CommunicationCompatibility.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/system/system_error.hpp>

#include "CloseOnExec.h"

namespace API {

bool CommunicationCompatibility::CheckServer(const std::string& host, int port)
{
    namespace asio = boost::asio;
    // The lookup would read the name only up to a NUL character, and so reach another host.
    if (host.find('\0') != std::string::npos)
        return false;
    try {
        asio::io_context io;
        asio::ip::tcp::resolver resolver(io);
        // The port goes in as a numeric service name. The flag limits the answer to address
        // families the local system has an address for.
        const auto endpoints =
            resolver.resolve(host, std::to_string(port),
                             asio::ip::resolver_base::address_configured);
        // Guards the dereference of begin() below.
        if (endpoints.empty())
            return false;
        const asio::ip::tcp::endpoint first = *endpoints.begin();
        asio::ip::tcp::socket socket(io);
        // Opened by hand for the endpoint's own protocol, IPv4 or IPv6, since connect uses an
        // already open socket as it is.
        Korvanta::RPC::OpenCloseOnExec(socket, first.protocol());
        socket.connect(first);
        socket.close();
        return true;
    } catch (const boost::system::system_error&) {
        return false;
    }
}

bool CommunicationCompatibility::CheckServer1x(const std::string& host)
{
    return CheckServer(host, 9001);
}

bool CommunicationCompatibility::CheckServer2x(const std::string& host)
{
    return CheckServer(host, 9002);
}

} // namespace API
