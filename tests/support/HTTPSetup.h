#ifndef PV_TESTS_HTTPSETUP_H
#define PV_TESTS_HTTPSETUP_H

// An HTTP client and an HTTP server on a port of a fake traffic server, for the suites of the HTTP
// classes. Header-only: only the API suites include it.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HTTPClient.h"
#include "HTTPServer.h"
#include "PacketvaneInterface.h"
#include "PacketvanePort.h"
#include "TrafficServerSetup.h"

namespace pvtest {

/// A port on slot nontrunk-1 with one HTTP client and one HTTP server; the requests of their
/// creation are already read.
class HTTPPortTest : public ::testing::Test {
protected:
    HTTPPortTest() : connected(TwoTrunksAndNonTrunk())
    {
        port = connected.server->InterfaceGetByName("nontrunk-1")->PortCreate();
        client = port->ProtocolHttpClientAdd();
        server = port->ProtocolHttpServerAdd();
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
    API::HTTPClient* client = nullptr;
    API::HTTPServer* server = nullptr;
    std::string clientId; ///< "I64[<client identifier>]"
    std::string serverId; ///< "I64[<server identifier>]"
};

} // namespace pvtest

#endif
