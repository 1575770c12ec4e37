#ifndef PV_TESTS_PPPOESETUP_H
#define PV_TESTS_PPPOESETUP_H

// A port with its Ethernet layer and one PPPoE client on a fake traffic server, for the suites of
// the PPPoE client, its PPP session and the session's protocols. Header-only: only the API suites
// include it.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PPPProtocol.h"
#include "PPPoEClient.h"
#include "PacketvaneInterface.h"
#include "PacketvanePort.h"
#include "TrafficServerSetup.h"

namespace pvtest {

class PPPoEPortTest : public ::testing::Test {
protected:
    PPPoEPortTest() : connected(TwoTrunksAndNonTrunk())
    {
        port = connected.server->InterfaceGetByName("nontrunk-1")->PortCreate();
        port->Layer2EthIISet();
        client = port->Layer25PPPoEAdd();
        ppp = client->PppGet();
        clientId = "I64[" + client->getRemoteId().toString() + "]";
        pppId = "I64[" + ppp->getRemoteId().toString() + "]";
        connected.newRequests();
    }

    /// "command arguments" of the requests since the last call.
    std::vector<std::string> newRequests()
    {
        std::vector<std::string> shapes;
        for (const auto& entry : connected.newRequests())
            shapes.push_back(entry.command + " " + entry.arguments);
        return shapes;
    }

    ConnectedServer connected;
    API::PacketvanePort* port = nullptr;
    API::PPPoEClient* client = nullptr;
    API::PPPProtocol* ppp = nullptr;
    std::string clientId; ///< "I64[<client identifier>]"
    std::string pppId;    ///< "I64[<session identifier>]"
};

} // namespace pvtest

#endif
