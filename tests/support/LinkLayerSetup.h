#ifndef PV_TESTS_LINKLAYERSETUP_H
#define PV_TESTS_LINKLAYERSETUP_H

// Ports on a fake traffic server for the suites of the link layer: one with its Ethernet layer,
// and one that also has a PPPoE client. Header-only: only the API suites include it.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EthernetConfiguration.h"
#include "PPPProtocol.h"
#include "PPPoEClient.h"
#include "PacketvaneInterface.h"
#include "PacketvanePort.h"
#include "TrafficServerSetup.h"

namespace pvtest {

/// A port with its Ethernet layer on slot nontrunk-1 of a fake server that lists every default
/// command except `withoutCommands`.
class EthernetPortTest : public ::testing::Test {
protected:
    explicit EthernetPortTest(const std::vector<std::string>& withoutCommands = {})
        : connected(TwoTrunksAndNonTrunk(), withoutCommands)
    {
        port = connected.server->InterfaceGetByName("nontrunk-1")->PortCreate();
        ethernet = port->Layer2EthIISet();
        portId = "I64[" + port->getRemoteId().toString() + "]";
        connected.newRequests();
    }

    /// "command arguments" of the requests since the last call.
    std::vector<std::string> newRequests() { return connected.newShapes(); }

    ConnectedServer connected;
    API::PacketvanePort* port = nullptr;
    API::EthernetConfiguration* ethernet = nullptr;
    std::string portId; ///< "I64[<port identifier>]"
};

/// The same port with one PPPoE client and its PPP session.
class PPPoEPortTest : public EthernetPortTest {
protected:
    PPPoEPortTest()
    {
        client = port->Layer25PPPoEAdd();
        ppp = client->PppGet();
        clientId = "I64[" + client->getRemoteId().toString() + "]";
        pppId = "I64[" + ppp->getRemoteId().toString() + "]";
        connected.newRequests();
    }

    API::PPPoEClient* client = nullptr;
    API::PPPProtocol* ppp = nullptr;
    std::string clientId; ///< "I64[<client identifier>]"
    std::string pppId;    ///< "I64[<session identifier>]"
};

} // namespace pvtest

#endif
