/*
 * Checks the Ethernet layer of a port against a fake server that records the commands it receives
 * and can be told to refuse one. A MAC text goes out as a Port.SetMAC request and is kept once
 * that request is accepted, whereas the encoding lives in the client object alone. The fixture
 * tests share a port whose Ethernet layer already exists; the tests at the end need no server,
 * because they exercise text checks and conversions.
 */
#include "EthernetConfiguration.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ActionInWait.h"
#include "EnumTextChecks.h"
#include "Exception.h"
#include "LinkLayerSetup.h"

namespace {

using API::EthernetConfiguration;
using API::EthernetEncoding;
using pvtest::ConnectedServer;

using EthernetConfigurationTest = pvtest::EthernetPortTest;

TEST_F(EthernetConfigurationTest, ANewLayerHasNoMacAndDixAndSentNothing)
{
    EXPECT_EQ("", ethernet->MacGet());
    EXPECT_EQ(EthernetEncoding::DIX, ethernet->TypeGet());
    EXPECT_EQ(port, ethernet->PortGet());
    EXPECT_EQ(static_cast<API::MetaData*>(port), ethernet->GetMetaDataParent());
    EXPECT_EQ("", ethernet->GetAttributeGetters().at("MAC")());
    EXPECT_EQ(std::vector<std::string>{}, newRequests());
}

TEST_F(EthernetConfigurationTest, MacTextIsSentUnchangedAndKeptOnceAccepted)
{
    // The setters apply no check of their own, so "not a mac" goes out as it is and is kept,
    // because the fake accepts it. MacSet and AddressSet produce the same request.
    ethernet->MacSet("00:11:22:33:44:55");
    ethernet->AddressSet("not a mac");
    EXPECT_EQ((std::vector<std::string>{"Port.SetMAC L[" + portId + ",S[\"00:11:22:33:44:55\"]]",
                                        "Port.SetMAC L[" + portId + ",S[\"not a mac\"]]"}),
              newRequests());
    EXPECT_EQ("not a mac", ethernet->MacGet());

    ethernet->MacSet("AA-bb-CC-dd-EE-ff");
    connected.fake.fail("Port.SetMAC", {"DomainError", "ConfigError", "BadMACAddress"}, "zz");
    // The refusal arrives as the most specific code in the list. BadMACAddress derives from
    // ConfigError, so the next line can expect the same refusal through the base class.
    EXPECT_THROW(ethernet->MacSet("zz"), API::PrivateExceptions::BadMACAddress);
    EXPECT_THROW(ethernet->AddressSet("zz"), API::ConfigError);
    // A refused text leaves the one accepted before.
    EXPECT_EQ("AA-bb-CC-dd-EE-ff", ethernet->MacGet());
    EXPECT_EQ("AA-bb-CC-dd-EE-ff", ethernet->AddressGet());
    EXPECT_EQ("AA-bb-CC-dd-EE-ff", ethernet->GetAttributeGetters().at("MAC")());
}

TEST_F(EthernetConfigurationTest, EncodingStaysLocalAndTakesAnyValue)
{
    ethernet->TypeSet(EthernetEncoding::SNAP);
    EXPECT_EQ(EthernetEncoding::SNAP, ethernet->TypeGet());
    // No range check takes place: 5 is stored and read back as it is.
    ethernet->TypeSet(static_cast<EthernetEncoding>(5));
    EXPECT_EQ(5, static_cast<int>(ethernet->TypeGet()));
    EXPECT_EQ(std::vector<std::string>{}, newRequests());
}

TEST_F(EthernetConfigurationTest, AnEncodingSetDuringAWaitOfThePortOrTheLayerIsRefusedAndNotKept)
{
    // SNAP differs from the DIX a new layer starts with, so a refused DIX that was stored after
    // all would show in the check below.
    ethernet->TypeSet(EthernetEncoding::SNAP);
    const struct {
        const char* held;
        std::function<void()> outer;
    } waits[] = {
        {"Port.SetMDL", [this] { port->MDLSet(1500); }},
        {"Port.SetMAC", [this] { ethernet->MacSet("00:11:22:33:44:55"); }},
    };
    for (const auto& wait : waits) {
        SCOPED_TRACE(wait.held);
        // Discards what has been recorded so far, so the comparison at the end of the round sees
        // the held command alone.
        connected.newCommands();
        EXPECT_TRUE(pvtest::RefusedInWait(connected.fake, wait.held, wait.outer,
                                          [this] { ethernet->TypeSet(EthernetEncoding::DIX); }));
        EXPECT_EQ(EthernetEncoding::SNAP, ethernet->TypeGet());
        EXPECT_EQ(std::vector<std::string>{wait.held}, connected.newCommands());
    }
}

TEST_F(EthernetConfigurationTest, ThePortHasOneLayer2)
{
    EXPECT_EQ(ethernet, port->Layer2EthIIGet());
    EXPECT_THROW(port->Layer2EthIISet(), API::PrivateExceptions::Layer2AlreadySet);
    EXPECT_EQ(ethernet, port->Layer2EthIIGet());

    // This port is created without an Ethernet layer, so the getter has nothing to return and must
    // throw instead.
    API::PacketvanePort* bare = connected.server->InterfaceGetByName("trunk-1-1")->PortCreate();
    try {
        bare->Layer2EthIIGet();
        ADD_FAILURE() << "a port without layer 2 handed one out";
    } catch (const API::PrivateExceptions::Layer2NotSet& error) {
        EXPECT_EQ("Layer2NotSet", error.GetCode());
    }
}

// Accepted are six groups of one or two hex digits, three groups of four, or twelve digits without
// separators. Colon, hyphen and dot may be mixed within one text, as in "00-11.22:33-44.55". A
// blank at the end, an underscore or a group of the wrong length makes the text invalid.
TEST(EthernetConfigurationMacText, AcceptsTheThreeNotationsOnly)
{
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"00:11:22:33:44:55", true},  {"0:1:2:3:4:5", true},           {"a:b:c:d:e:f", true},
        {"00-11.22:33-44.55", true},  {"0011.2233.4455", true},        {"0011-2233:4455", true},
        {"0a1b2c3d4e5f", true},       {"AA:bb:CC:dd:EE:ff", true},     {"", false},
        {"00:11:22:33:44", false},    {"00:11:22:33:44:55:66", false}, {"000:11:22:33:44:55", false},
        {"0011.22334455", false},     {"0011:2233:445", false},        {"00:11:22:33:44:55 ", false},
        {"0g:11:22:33:44:55", false}, {"00_11_22_33_44_55", false},    {"0a1b2c3d4e5", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.valid, EthernetConfiguration::IsValidMacAddress(c.text)) << '"' << c.text << '"';
}

TEST(EthernetEncodingText, PrintsAndParsesIgnoringCase)
{
    EXPECT_EQ("SNAP", API::ConvertEthernetEncodingToString(EthernetEncoding::SNAP));
    EXPECT_EQ("DIX", API::ConvertEthernetEncodingToString(EthernetEncoding::DIX));
    for (const char* text : {"DIX", "dix", "DiX"})
        EXPECT_EQ(EthernetEncoding::DIX, API::ParseEthernetEncoding(text)) << text;
    for (const char* text : {"SNAP", "snap", "Snap"})
        EXPECT_EQ(EthernetEncoding::SNAP, API::ParseEthernetEncoding(text)) << text;

    try {
        API::ConvertEthernetEncodingToString(static_cast<EthernetEncoding>(2));
        ADD_FAILURE() << "2 printed";
    } catch (const API::InvalidEnumException<EthernetEncoding>& error) {
        EXPECT_EQ("API::EthernetEncoding: 2", error.GetAdditionalInfo());
    }
    // The refusal keeps the caller's text, blanks included.
    for (const std::string text : {" DIX", "DIX ", "", "ethernet"}) {
        try {
            API::ParseEthernetEncoding(text);
            ADD_FAILURE() << '"' << text << "\" parsed";
        } catch (const API::PrivateExceptions::ParseEnumException& error) {
            // No trimming happens before the comparison, so " DIX" fails to parse and the info
            // reads "EthernetEncoding: " followed by the blank and DIX.
            EXPECT_EQ("EthernetEncoding: " + text, error.getInfo());
            EXPECT_EQ("Failed to parse enum string: EthernetEncoding: " + text, error.getMessage());
        }
    }
}

} // namespace
