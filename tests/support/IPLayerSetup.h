#ifndef PV_TESTS_IPLAYERSETUP_H
#define PV_TESTS_IPLAYERSETUP_H

// Ports on a fake traffic server for the suites of the IP layer: a port with its Ethernet layer
// and an IPv4 or an IPv6 layer 3. Header-only: only the API suites include it.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DHCPv4Protocol.h"
#include "DHCPv6Protocol.h"
#include "IPv4Configuration.h"
#include "IPv6Configuration.h"
#include "LinkLayerSetup.h"

namespace pvtest {

/// Starts an asynchronous request whose reply the fake withholds, then destroys the port: the
/// destruction returns without waiting for that reply and sends only "Port.Destroy".
inline void ExpectPendingReplyDroppedWithPort(ConnectedServer& connected, API::PacketvanePort& port,
                                              const std::string& command, const std::function<void()>& start)
{
    connected.fake.withhold(command);
    const std::size_t logged = connected.fake.log().size();
    start();
    connected.fake.waitLog(logged + 1);
    connected.newRequests();
    port.GetPacketvaneInterface()->PortDestroy(port);
    connected.fake.waitLog(logged + 2);
    EXPECT_EQ(std::vector<std::string>{"Port.Destroy"}, connected.newCommands());
}

/// The Ethernet port of EthernetPortTest with an IPv4 layer 3.
class IPv4PortTest : public EthernetPortTest {
protected:
    explicit IPv4PortTest(const std::vector<std::string>& withoutCommands = {}) : EthernetPortTest(withoutCommands)
    {
        ipv4 = port->Layer3IPv4Set();
        ipv4Id = "I64[" + ipv4->getRemoteId().toString() + "]";
        connected.newRequests();
    }

    API::IPv4Configuration* ipv4 = nullptr;
    std::string ipv4Id; ///< "I64[<configuration identifier>]"
};

/// The IPv4 port with its DHCPv4 client.
class DHCPv4PortTest : public IPv4PortTest {
protected:
    explicit DHCPv4PortTest(const std::vector<std::string>& withoutCommands = {}) : IPv4PortTest(withoutCommands)
    {
        dhcp = ipv4->ProtocolDhcpGet();
        dhcpId = "I64[" + dhcp->getRemoteId().toString() + "]";
        connected.newRequests();
    }

    API::DHCPv4Protocol* dhcp = nullptr;
    std::string dhcpId; ///< "I64[<client identifier>]"
};

/// The Ethernet port of EthernetPortTest with an IPv6 layer 3.
class IPv6PortTest : public EthernetPortTest {
protected:
    explicit IPv6PortTest(const std::vector<std::string>& withoutCommands = {}) : EthernetPortTest(withoutCommands)
    {
        ipv6 = port->Layer3IPv6Set();
        ipv6Id = "I64[" + ipv6->getRemoteId().toString() + "]";
        connected.newRequests();
    }

    API::IPv6Configuration* ipv6 = nullptr;
    std::string ipv6Id; ///< "I64[<configuration identifier>]"
};

/// The IPv6 port with its DHCPv6 client.
class DHCPv6PortTest : public IPv6PortTest {
protected:
    DHCPv6PortTest()
    {
        dhcp = ipv6->ProtocolDhcpGet();
        dhcpId = "I64[" + dhcp->getRemoteId().toString() + "]";
        connected.newRequests();
    }

    API::DHCPv6Protocol* dhcp = nullptr;
    std::string dhcpId; ///< "I64[<client identifier>]"
};

} // namespace pvtest

#endif
