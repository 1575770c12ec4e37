/*
 * Checks the protocol objects that a PPP session hands out, using the port, client and session set
 * up by the PPPoEPortTest fixture. The first test adds objects, reads them back through the list
 * getters and opens two of them to see which session the requests name. The second removes the
 * whole client and reads the order of release from the trace log. In both, an empty newRequests()
 * shows that adding and removing stay local.
 */
#include "PPPProtocol.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CHAPProtocol.h"
#include "CapturedLog.h"
#include "IPv4CPProtocol.h"
#include "IPv6CPProtocol.h"
#include "LinkLayerSetup.h"
#include "PAPProtocol.h"

namespace {

using pvtest::PPPoEPortTest;

TEST_F(PPPoEPortTest, ASessionListsWhatWasAddedAndSendsNothingForIt)
{
    EXPECT_TRUE(ppp->AuthProtocolPapGet().empty());
    EXPECT_TRUE(ppp->AuthProtocolChapGet().empty());
    EXPECT_TRUE(ppp->NcpIpcpGet().empty());
    EXPECT_TRUE(ppp->NcpIpv6cpGet().empty());

    API::IPv4CPProtocol* first = ppp->NcpIpcpAdd();
    API::IPv4CPProtocol* second = ppp->NcpIpcpAdd();
    API::PAPProtocol* pap = ppp->AuthProtocolPapAdd();
    API::CHAPProtocol* chap = ppp->AuthProtocolChapAdd();
    API::IPv6CPProtocol* ipv6cp = ppp->NcpIpv6cpAdd();
    EXPECT_NE(first, second);
    // The list keeps the order of adding, and a second add of one kind makes a new object instead
    // of returning the first.
    EXPECT_EQ((std::vector<API::IPv4CPProtocol*>{first, second}), ppp->NcpIpcpGet());
    EXPECT_EQ(std::vector<API::PAPProtocol*>{pap}, ppp->AuthProtocolPapGet());
    EXPECT_EQ(std::vector<API::CHAPProtocol*>{chap}, ppp->AuthProtocolChapGet());
    EXPECT_EQ(std::vector<API::IPv6CPProtocol*>{ipv6cp}, ppp->NcpIpv6cpGet());
    EXPECT_EQ(ppp, &pap->GetPPPProtocol());
    EXPECT_EQ(ppp, &chap->GetPPPProtocol());
    EXPECT_EQ(std::vector<std::string>{}, newRequests());

    // Both protocol objects of a kind address the same session.
    first->Open();
    second->Open();
    // Two equal entries are expected: neither Open is merged with the other, and the argument is
    // the session's identifier, not one belonging to the protocol object.
    EXPECT_EQ((std::vector<std::string>{"PPP.IPv4CP.Open L[" + pppId + "]", "PPP.IPv4CP.Open L[" + pppId + "]"}),
              newRequests());
}

TEST_F(PPPoEPortTest, RemovingTheClientReleasesTheProtocolsNewestKindFirst)
{
    // The kinds are added as PAP, CHAP, IPv4CP, IPv6CP; the log below expects exactly the reverse.
    ppp->AuthProtocolPapAdd();
    ppp->AuthProtocolChapAdd();
    ppp->NcpIpcpAdd();
    ppp->NcpIpv6cpAdd();
    // Must exist before the removal, since that is when the lines are written.
    pvtest::CapturedLog log;
    port->Layer25PPPoERemove(*client);
    EXPECT_EQ((std::vector<std::string>{
                  "Finalizing API::ChildObject<API::PPPoEClient>",
                  "Finalizing API::ChildObject<API::PPPProtocol>",
                  "Finalizing API::ChildObject<API::IPv6CPProtocol>",
                  "Finalizing API::ChildObject<API::IPv4CPProtocol>",
                  "Finalizing API::ChildObject<API::CHAPProtocol>",
                  "Finalizing API::ChildObject<API::PAPProtocol>",
              }),
              log.matching(Korvanta::Logging::TRACE, "Finalizing "));
    EXPECT_EQ(std::vector<std::string>{}, newRequests());
}

} // namespace
