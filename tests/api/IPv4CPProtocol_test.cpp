/*
 * Checks that two PPP network control protocols of one port pass each call straight to the server.
 * Calls are made first, then the recorded requests are compared in order, and reading them through
 * newRequests starts the next comparison afresh. Nothing is cached, and a server error comes back
 * as a typed exception.
 */
#include "IPv4CPProtocol.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Exception.h"
#include "IPv6CPProtocol.h"
#include "LinkLayerSetup.h"

namespace {

using pvtest::PPPoEPortTest;

TEST_F(PPPoEPortTest, NetworkControlAsksTheServerEveryTime)
{
    API::IPv4CPProtocol* ipcp = ppp->NcpIpcpAdd();
    API::IPv6CPProtocol* ipv6cp = ppp->NcpIpv6cpAdd();
    const std::string session = "L[" + pppId + "]";
    EXPECT_EQ("10.0.0.2", ipcp->IpAddressGet());
    EXPECT_EQ("10.0.0.2", ipcp->IpAddressGet());
    EXPECT_EQ("10.0.0.1", ipcp->IpAddressRemoteGet());
    // Neither text is checked by the client: both must show up below as sent requests.
    ipcp->IpAddressSet("");
    ipcp->IpAddressSet("not an address");
    ipcp->IpAddressPeerProvided();
    ipcp->Close();
    EXPECT_EQ((std::vector<std::string>{
                  "PPP.IPv4CP.GetLocalIPAddress " + session, "PPP.IPv4CP.GetLocalIPAddress " + session,
                  "PPP.IPv4CP.GetRemoteIPAddress " + session, "PPP.IPv4CP.SetLocalIPAddress L[" + pppId + ",S[\"\"]]",
                  "PPP.IPv4CP.SetLocalIPAddress L[" + pppId + ",S[\"not an address\"]]",
                  "PPP.IPv4CP.SetLocalIPAddressPeerProvided " + session, "PPP.IPv4CP.Close " + session}),
              newRequests());

    // One description costs two requests, one for each interface identifier, and both precede Open
    // in the log.
    const std::string description = ipv6cp->DescriptionGet();
    EXPECT_NE(std::string::npos, description.find("InterfaceIdentifier: 0211:22ff:fe33:4455"));
    EXPECT_NE(std::string::npos, description.find("InterfaceIdentifierRemote: 0266:77ff:fe88:9900"));
    ipv6cp->Open();
    ipv6cp->Close();
    EXPECT_EQ((std::vector<std::string>{"PPP.IPv6CP.GetLocalInterfaceId " + session,
                                        "PPP.IPv6CP.GetRemoteInterfaceId " + session, "PPP.IPv6CP.Open " + session,
                                        "PPP.IPv6CP.Close " + session}),
              newRequests());

    // The reply names the error's classes from general to specific, and the call raises the
    // specific one.
    connected.fake.fail("PPP.IPv4CP.Open", {"DomainError", "InProgressError"}, "busy");
    EXPECT_THROW(ipcp->Open(), API::InProgressError);
}

} // namespace
