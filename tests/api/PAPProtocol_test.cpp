/*
 * Checks how the PAP and CHAP objects of a PPP session hand their credentials to the server. PAP
 * sends peer and password together in one request, so its setters keep each value first and send
 * the pair as soon as both are known. CHAP has a single secret, which it sends first and keeps
 * only once accepted. A refusal therefore leaves the new value in a PAP object but the old one in
 * a CHAP object.
 */
#include "PAPProtocol.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ActionInWait.h"
#include "CHAPProtocol.h"
#include "CapturedLog.h"
#include "Exception.h"
#include "LinkLayerSetup.h"

namespace {

/// A PPP session with one PAP object.
class PAPProtocolTest : public pvtest::PPPoEPortTest {
protected:
    PAPProtocolTest() : pap(ppp->AuthProtocolPapAdd()) {}

    std::string config(const std::string& peer, const std::string& password) const
    {
        return "PPP.PAP.SetConfig L[" + pppId + ",S[\"" + peer + "\"],S[\"" + password + "\"]]";
    }

    API::PAPProtocol* pap;
};

TEST_F(PAPProtocolTest, ThePairGoesOutOnceBothAreKnown)
{
    EXPECT_EQ("", pap->PeerIDGet());
    EXPECT_EQ("", pap->PasswordGet());
    pap->PasswordSet("");
    EXPECT_EQ(std::vector<std::string>{}, newRequests()); // an empty password counts as given
    // The peer completes the pair, so this call is the first to send. From here on each setter
    // sends the full pair again with the other value as last kept.
    pap->PeerIDSet("alice");
    pap->PasswordSet("s3cret");
    pap->PeerIDSet("bob");
    EXPECT_EQ((std::vector<std::string>{config("alice", ""), config("alice", "s3cret"), config("bob", "s3cret")}),
              newRequests());
    EXPECT_EQ("bob", pap->PeerIDGet());
    EXPECT_EQ("s3cret", pap->PasswordGet());
}

TEST_F(PAPProtocolTest, ARefusedPairStaysKeptAndIsSentAgain)
{
    pap->PeerIDSet("alice");
    connected.fake.fail("PPP.PAP.SetConfig", {"DomainError", "ConfigError"}, "refused");
    EXPECT_THROW(pap->PasswordSet("pw"), API::ConfigError);
    EXPECT_EQ("pw", pap->PasswordGet());
    connected.fake.reset("PPP.PAP.SetConfig");
    // Setting an unchanged value is not skipped, which makes it the way to repeat a pair the
    // server has refused.
    pap->PeerIDSet("alice");
    EXPECT_EQ((std::vector<std::string>{config("alice", "pw"), config("alice", "pw")}), newRequests());
}

TEST_F(PAPProtocolTest, AValueSetDuringAWaitOfThePortIsRefusedAndNeitherKeptNorSent)
{
    pap->PeerIDSet("alice");
    pap->PasswordSet("pw");
    const struct {
        const char* name;
        std::function<void()> set;
    } setters[] = {
        {"peer", [this] { pap->PeerIDSet("bob"); }},
        {"password", [this] { pap->PasswordSet("other"); }},
    };
    for (const auto& setter : setters) {
        SCOPED_TRACE(setter.name);
        newRequests();
        // The setter runs while the port waits for the reply to Port.SetMDL, and has to be refused
        // before it stores anything.
        EXPECT_TRUE(pvtest::RefusedInWait(connected.fake, "Port.SetMDL", [this] { port->MDLSet(1500); }, setter.set));
        EXPECT_EQ("alice", pap->PeerIDGet());
        EXPECT_EQ("pw", pap->PasswordGet());
        // The port's own request is in this list too, so only the absence of the PAP request is
        // checked.
        for (const std::string& request : newRequests())
            EXPECT_EQ(std::string::npos, request.find("PPP.PAP.SetConfig")) << request;
    }
}

TEST_F(PAPProtocolTest, DescriptionsAndLogsNeverShowPasswordOrSecret)
{
    API::CHAPProtocol* chap = ppp->AuthProtocolChapAdd();
    // An unset value shows as "(empty)", so a description tells it from a masked one.
    EXPECT_EQ("(empty)", pap->GetAttributeGetters().at("Password")());
    EXPECT_EQ("(empty)", chap->GetAttributeGetters().at("Secret")());

    // The capture starts before the setters, because the requests they send contain the values in
    // plain text.
    pvtest::CapturedLog log;
    pap->PeerIDSet("alice");
    pap->PasswordSet("pap-Pa55word");
    chap->SecretSet("chap-S3cret");
    const std::string description = port->DescriptionGet();
    EXPECT_NE(std::string::npos, description.find("PeerID: alice"));
    // The mask has eight characters although the password has 12 and the secret 11, so it does not
    // give away the length.
    EXPECT_NE(std::string::npos, description.find("Password: ********"));
    EXPECT_NE(std::string::npos, description.find("Secret: ********"));
    for (const std::string& text : {description, pap->DescriptionGet(), chap->DescriptionGet(), ppp->DescriptionGet(),
                                    client->DescriptionGet()}) {
        EXPECT_EQ(std::string::npos, text.find("Pa55word")) << text;
        EXPECT_EQ(std::string::npos, text.find("S3cret")) << text;
    }
    for (const auto& line : log.lines()) {
        EXPECT_EQ(std::string::npos, line.second.find("Pa55word")) << line.second;
        EXPECT_EQ(std::string::npos, line.second.find("S3cret")) << line.second;
    }
    // The values themselves stay readable.
    EXPECT_EQ("pap-Pa55word", pap->PasswordGet());
    EXPECT_EQ("chap-S3cret", chap->SecretGet());
}

TEST_F(PAPProtocolTest, ChapSecretIsSentFirstAndKeptOnceAccepted)
{
    API::CHAPProtocol* chap = ppp->AuthProtocolChapAdd();
    EXPECT_EQ("", chap->SecretGet());
    chap->SecretSet("one");
    connected.fake.fail("PPP.CHAP.SetSecret", {"DomainError", "ConfigError"}, "refused");
    EXPECT_THROW(chap->SecretSet("two"), API::ConfigError);
    // The refused "two" did go out, as the request list shows, but the object still reports the
    // secret the server uses.
    EXPECT_EQ("one", chap->SecretGet());
    EXPECT_EQ((std::vector<std::string>{"PPP.CHAP.SetSecret L[" + pppId + ",S[\"one\"]]",
                                        "PPP.CHAP.SetSecret L[" + pppId + ",S[\"two\"]]"}),
              newRequests());
}

} // namespace
