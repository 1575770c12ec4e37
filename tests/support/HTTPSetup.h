#ifndef PV_TESTS_HTTPSETUP_H
#define PV_TESTS_HTTPSETUP_H

// A client and a server on a port of a fake traffic server, for the suites of the HTTP classes. Header-only: only the API suites include it.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HTTPClient.h"
#include "HTTPServer.h"
#include "PacketvaneInterface.h"
#include "PacketvanePort.h"
#include "TrafficServerSetup.h"

namespace pvtest {

/// A port on slot nontrunk-1 with one client and one server made by the port's two operations;
/// the requests of their creation are already read.
template <class Client, class Server, Client* (API::PacketvanePort::*AddClient)(),
          Server* (API::PacketvanePort::*AddServer)()>
class ClientServerPortTest : public ::testing::Test {
protected:
    ClientServerPortTest() : connected(TwoTrunksAndNonTrunk())
    {
        port = connected.server->InterfaceGetByName("nontrunk-1")->PortCreate();
        client = (port->*AddClient)();
        server = (port->*AddServer)();
        clientId = "I64[" + client->getRemoteId().toString() + "]";
        serverId = "I64[" + server->getRemoteId().toString() + "]";
        connected.newRequests();
    }

    /// "command arguments" of the requests since the last call.
    std::vector<std::string> newRequests() { return connected.newShapes(); }
    /// Their commands only.
    std::vector<std::string> newCommands() { return connected.newCommands(); }

    ConnectedServer connected;
    API::PacketvanePort* port = nullptr;
    Client* client = nullptr;
    Server* server = nullptr;
    std::string clientId; ///< "I64[<client identifier>]"
    std::string serverId; ///< "I64[<server identifier>]"
};

/// One HTTP client and one HTTP server.
using HTTPPortTest = ClientServerPortTest<API::HTTPClient, API::HTTPServer, &API::PacketvanePort::ProtocolHttpClientAdd,
                                          &API::PacketvanePort::ProtocolHttpServerAdd>;

} // namespace pvtest

#endif
