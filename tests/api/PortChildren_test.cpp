#include "PortChildren.h"

#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "ActionInWait.h"
#include "Client.h"
#include "DelegateSender.h"
#include "EchoRequest.h"
#include "Exception.h"
#include "PacketvaneInterface.h"
#include "PacketvanePort.h"
#include "PacketvaneServer.h"
#include "ReentrantCall.h"
#include "TrafficServerSetup.h"

namespace Korvanta {
namespace Communication {
namespace Test {

/// Sent by the test children when they are released; the fake server logs the identifier, which
/// is the child's name.
struct Destroy : Request<void(RPC::RemoteId)> {};

} // namespace Test
} // namespace Communication
} // namespace Korvanta

namespace {

using API::PacketvanePort;
using pvtest::ConnectedServer;

/// What the test children do on construction and Initialize(), per name prefix.
struct Behaviour {
    std::map<std::string, int> built; ///< objects built per prefix
    std::string failConstruction;     ///< prefix whose constructor throws
    std::string failInitialize;       ///< prefix whose Initialize() throws
    std::string failFinalize;         ///< prefix whose Finalize() throws (after sending)
    std::string waitConstruction;     ///< prefix whose constructor waits for an echo of its own
};
Behaviour gBehaviour;

/// A child of a port of the shape of the library's: built with the port, it sends its removal
/// request ("Test.Destroy" with its name, not waited for) when it is finalised.
class Recorded : public API::AbstractObject {
public:
    Recorded(PacketvanePort& port, const std::string& prefix)
        : AbstractObject(port, "Recorded"), mPort(port), mName(prefix + "-" + std::to_string(++gBehaviour.built[prefix]))
    {
        if (prefix == gBehaviour.failConstruction)
            throw std::runtime_error("refused");
        if (prefix == gBehaviour.waitConstruction)
            API::Detail::DelegateSender(*this, port.getClient(), Korvanta::RPC::RemoteId())
                .send<Korvanta::Communication::Echo>(mName);
    }
    bool Initialize() override
    {
        if (mName.compare(0, gBehaviour.failInitialize.size() + 1, gBehaviour.failInitialize + "-") == 0)
            throw API::ConfigError("initialize");
        return AbstractObject::Initialize();
    }
    bool Finalize() override
    {
        mPort.send_cleanup<Korvanta::Communication::Test::Destroy>(Korvanta::RPC::RemoteId(mName));
        if (mName.compare(0, gBehaviour.failFinalize.size() + 1, gBehaviour.failFinalize + "-") == 0)
            throw std::runtime_error("finalize");
        return AbstractObject::Finalize();
    }
    const std::string& name() const { return mName; }

private:
    PacketvanePort& mPort;
    std::string mName;
};

enum Tag {
    kSnapshot, kHistory, kVlan, kPPPoE, kHttpServer, kHttpClient, kHttpMultiClient, kHttpMultiServer, kRtp, kRtcp,
    kTelnet, kTunnel, kStream, kLatencyBasic, kLatencyDistribution, kOutOfSequence, kTriggerBasic,
    kTriggerSizeDistribution, kCapture, kCapability,
};
const char* const kTagNames[] = {
    "snapshot", "history", "vlan", "pppoe", "httpServer", "httpClient", "httpMultiClient", "httpMultiServer", "rtp",
    "rtcp", "telnet", "tunnel", "stream", "latencyBasic", "latencyDistribution", "outOfSequence", "triggerBasic",
    "triggerSizeDistribution", "capture", "capability",
};

template <Tag T>
class Child : public Recorded {
public:
    explicit Child(PacketvanePort& port) : Recorded(port, kTagNames[T]) {}
};

class Layer2Base : public Recorded {
    using Recorded::Recorded;
};
class Ethernet : public Layer2Base {
public:
    explicit Ethernet(PacketvanePort& port) : Layer2Base(port, "ethernet") {}
};
class OtherLayer2 : public Layer2Base {
public:
    explicit OtherLayer2(PacketvanePort& port) : Layer2Base(port, "other") {}
};
class Layer3Base : public Recorded {
    using Recorded::Recorded;
};
class IPv4 : public Layer3Base {
public:
    explicit IPv4(PacketvanePort& port) : Layer3Base(port, "ipv4") {}
};
class IPv6 : public Layer3Base {
public:
    explicit IPv6(PacketvanePort& port) : Layer3Base(port, "ipv6") {}
};

struct TestKinds {
    using ResultSnapshot = Child<kSnapshot>;
    using ResultHistory = Child<kHistory>;
    using Layer2 = Layer2Base;
    using VLANTag = Child<kVlan>;
    using PPPoEClient = Child<kPPPoE>;
    using Layer3 = Layer3Base;
    using HTTPServer = Child<kHttpServer>;
    using HTTPClient = Child<kHttpClient>;
    using HTTPMultiClient = Child<kHttpMultiClient>;
    using HTTPMultiServer = Child<kHttpMultiServer>;
    using RTPProtocol = Child<kRtp>;
    using RTCPProtocol = Child<kRtcp>;
    using TelnetClient = Child<kTelnet>;
    using TCPTunnel = Child<kTunnel>;
    using Stream = Child<kStream>;
    using LatencyBasic = Child<kLatencyBasic>;
    using LatencyDistribution = Child<kLatencyDistribution>;
    using OutOfSequence = Child<kOutOfSequence>;
    using TriggerBasic = Child<kTriggerBasic>;
    using TriggerSizeDistribution = Child<kTriggerSizeDistribution>;
    using CaptureRawPacket = Child<kCapture>;
    using Capability = Child<kCapability>;
};
using Children = API::Detail::PortChildren<TestKinds>;

/// A port of a fake server, and the test children's behaviour reset.
class PortChildrenTest : public ::testing::Test {
protected:
    PortChildrenTest() : connected(pvtest::TwoTrunksAndNonTrunk())
    {
        gBehaviour = Behaviour();
        slot = connected.server->InterfaceGetByName("trunk-1-1");
        port = slot->PortCreate();
        skip();
    }

    /// The names of the children released since the last call, from their removal requests, and
    /// the other commands sent meanwhile, once there are `count` of them.
    std::vector<std::string> released(std::size_t count)
    {
        connected.fake.waitLog(seen + count);
        std::vector<std::string> names;
        for (const pvtest::FakeServer::LogEntry& entry : connected.fake.log(seen)) {
            const std::string& argument = entry.arguments;
            names.push_back(entry.command == "Test.Destroy" ? argument.substr(4, argument.size() - 6) : entry.command);
        }
        seen += names.size();
        return names;
    }
    /// Skips what was sent so far.
    void skip() { seen = connected.fake.log().size(); }

    ConnectedServer connected;
    API::PacketvaneInterface* slot = nullptr;
    PacketvanePort* port = nullptr;
    std::size_t seen = 0;
};

TEST_F(PortChildrenTest, LayersMoveOnlyForward)
{
    Children children;
    EXPECT_THROW(children.Layer2Get<Ethernet>(), API::PrivateExceptions::Layer2NotSet);
    EXPECT_THROW(children.Layer3Get<IPv4>(), API::PrivateExceptions::Layer3NotSet);
    EXPECT_THROW(children.Layer3Set<IPv4>(*port), API::PrivateExceptions::Layer2NotSet);
    EXPECT_THROW(children.Layer25Add(*port, children.vlanTags), API::PrivateExceptions::Layer2NotSet);
    EXPECT_THROW(children.Layer25Add(*port, children.pppoeClients), API::PrivateExceptions::Layer2NotSet);
    EXPECT_TRUE(gBehaviour.built.empty()); // nothing was even built

    Ethernet* ethernet = children.Layer2Set<Ethernet>(*port);
    EXPECT_EQ(ethernet, children.Layer2Get<Ethernet>());
    EXPECT_THROW(children.Layer2Set<Ethernet>(*port), API::PrivateExceptions::Layer2AlreadySet);
    EXPECT_THROW(children.Layer2Set<OtherLayer2>(*port), API::PrivateExceptions::Layer2AlreadySet);
    EXPECT_EQ(ethernet, children.Layer2Get<Ethernet>());
    EXPECT_THROW(children.Layer2Get<OtherLayer2>(), API::PrivateExceptions::Layer2EthIINotSet);
    EXPECT_THROW(children.Layer3Get<IPv6>(), API::PrivateExceptions::Layer3NotSet);

    IPv6* ipv6 = children.Layer3Set<IPv6>(*port);
    EXPECT_EQ(ipv6, children.Layer3Get<IPv6>());
    EXPECT_EQ(nullptr, children.Layer3Get<IPv4>());
    EXPECT_THROW(children.Layer3Set<IPv4>(*port), API::PrivateExceptions::Layer3AlreadySet);
    EXPECT_THROW(children.Layer3Set<IPv6>(*port), API::PrivateExceptions::Layer3AlreadySet);
    EXPECT_EQ(ipv6, children.Layer3Get<IPv6>());

    // Layer 2.5 entries may come after the layer 3.
    EXPECT_NE(nullptr, children.Layer25Add(*port, children.vlanTags));
    EXPECT_EQ(1u, children.vlanTags.Get().size());
    // Refused sets built nothing beyond the check.
    EXPECT_EQ(1, gBehaviour.built["ethernet"]);
    EXPECT_EQ(0, gBehaviour.built["other"]);
    EXPECT_EQ(1, gBehaviour.built["ipv6"]);
    EXPECT_EQ(0, gBehaviour.built["ipv4"]);
}

TEST_F(PortChildrenTest, ALayerWhoseBuildWaitsIsTheOneSetWhateverAHandlerSetsMeanwhile)
{
    // The call that sets a layer uses the port while the layer is built: a handler's layer of
    // either kind is refused, and the slot holds the layer that the call built and returned.
    Children children;
    const struct {
        const char* waits;
        std::function<API::AbstractObject*()> set;
        std::function<void()> meanwhile;
        std::function<API::AbstractObject*()> held;
    } rows[] = {
        {"ethernet", [&] { return children.Layer2Set<Ethernet>(*port); },
         [&] { children.Layer2Set<OtherLayer2>(*port); }, [&] { return children.Layer2Get<Layer2Base>(); }},
        {"ipv4", [&] { return children.Layer3Set<IPv4>(*port); }, [&] { children.Layer3Set<IPv6>(*port); },
         [&] { return children.Layer3Get<Layer3Base>(); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.waits);
        gBehaviour.waitConstruction = row.waits;
        API::AbstractObject* set = nullptr;
        EXPECT_TRUE(pvtest::RefusedInWait(connected.fake, "Echo", [&] { set = row.set(); }, row.meanwhile));
        EXPECT_EQ(set, row.held());
    }
    EXPECT_EQ(0, gBehaviour.built["other"]);
    EXPECT_EQ(0, gBehaviour.built["ipv6"]);
}

TEST_F(PortChildrenTest, ALayerThatFailsToBuildLeavesItsSlotEmpty)
{
    Children children;
    gBehaviour.failInitialize = "ethernet";
    EXPECT_THROW(children.Layer2Set<Ethernet>(*port), API::ConfigError);
    slot->SpeedGet(); // a blocking request after them: the log then holds all they sent
    EXPECT_EQ((std::vector<std::string>{"\"ethernet-1\"", "Interface.GetSpeed"}), released(2));
    EXPECT_THROW(children.Layer2Get<Ethernet>(), API::PrivateExceptions::Layer2NotSet);
    gBehaviour.failInitialize.clear();
    gBehaviour.failConstruction = "ipv4";
    children.Layer2Set<Ethernet>(*port);
    EXPECT_THROW(children.Layer3Set<IPv4>(*port), std::runtime_error);
    EXPECT_THROW(children.Layer3Get<IPv4>(), API::PrivateExceptions::Layer3NotSet);
    EXPECT_NE(nullptr, children.Layer3Set<IPv6>(*port));
}

TEST_F(PortChildrenTest, AddGetAndRemoveKeepTheOrderOfAdding)
{
    Children children;
    using Trigger = Child<kTriggerBasic>;
    Trigger* first = Children::AddChild(*port, children.triggerBasics);
    Trigger* second = Children::AddChild(*port, children.triggerBasics);
    const std::vector<Trigger*> before = Children::GetChildren(children.triggerBasics);
    Trigger* third = Children::AddChild(*port, children.triggerBasics);
    EXPECT_EQ((std::vector<Trigger*>{first, second}), before); // a copy, not a view
    EXPECT_EQ((std::vector<Trigger*>{first, second, third}), Children::GetChildren(children.triggerBasics));
    EXPECT_TRUE(Children::GetChildren(children.streams).empty());

    Children other;
    Trigger* foreign = Children::AddChild(*port, other.triggerBasics);
    Children::RemoveChild(children.triggerBasics, *foreign); // not held here: nothing happens
    Children::RemoveChild(children.triggerBasics, *second);
    Children::RemoveChild(children.triggerBasics, *second); // already gone: nothing happens
    EXPECT_EQ((std::vector<Trigger*>{first, third}), Children::GetChildren(children.triggerBasics));
    EXPECT_EQ((std::vector<Trigger*>{foreign}), Children::GetChildren(other.triggerBasics));
    slot->SpeedGet(); // a blocking request after them: the log then holds all they sent
    EXPECT_EQ((std::vector<std::string>{"\"triggerBasic-2\"", "Interface.GetSpeed"}), released(2));
}

TEST_F(PortChildrenTest, FailingChildrenNeverEnterTheirList)
{
    Children children;
    gBehaviour.failConstruction = "stream";
    EXPECT_THROW(Children::AddChild(*port, children.streams), std::runtime_error);
    gBehaviour.failConstruction.clear();
    gBehaviour.failInitialize = "stream";
    EXPECT_THROW(Children::AddChild(*port, children.streams), API::ConfigError);
    EXPECT_TRUE(children.streams.Get().empty());
    // Only the child that was built and failed to initialise is finalised.
    slot->SpeedGet(); // a blocking request after them: the log then holds all they sent
    EXPECT_EQ((std::vector<std::string>{"\"stream-2\"", "Interface.GetSpeed"}), released(2));

    // A child whose Finalize() throws is removed and deleted all the same.
    gBehaviour.failInitialize.clear();
    gBehaviour.failFinalize = "capture";
    Child<kCapture>* capture = Children::AddChild(*port, children.captures);
    Children::RemoveChild(children.captures, *capture);
    EXPECT_TRUE(children.captures.Get().empty());
    EXPECT_EQ(port->GetMetaDataChildren().end(),
              std::find(port->GetMetaDataChildren().begin(), port->GetMetaDataChildren().end(), capture));
}

TEST_F(PortChildrenTest, TeardownReleasesInTheReverseOfTheOrderHeld)
{
    {
        Children children;
        children.resultSnapshot = API::ChildObject<Child<kSnapshot>>(new Child<kSnapshot>(*port));
        children.resultHistory = API::ChildObject<Child<kHistory>>(new Child<kHistory>(*port));
        children.Layer2Set<Ethernet>(*port);
        children.Layer25Add(*port, children.vlanTags);
        children.Layer25Add(*port, children.pppoeClients);
        children.Layer25Add(*port, children.vlanTags);
        children.Layer25Add(*port, children.pppoeClients);
        children.Layer3Set<IPv4>(*port);
        Children::AddChild(*port, children.captures);
        Children::AddChild(*port, children.triggerSizeDistributions);
        Children::AddChild(*port, children.triggerBasics);
        Children::AddChild(*port, children.outOfSequences);
        Children::AddChild(*port, children.latencyDistributions);
        Children::AddChild(*port, children.latencyBasics);
        for (int i = 0; i < 3; ++i)
            Children::AddChild(*port, children.streams);
        Children::AddChild(*port, children.tcpTunnels);
        Children::AddChild(*port, children.telnetClients);
        Children::AddChild(*port, children.rtcpProtocols);
        Children::AddChild(*port, children.rtpProtocols);
        Children::AddChild(*port, children.httpMultiServers);
        Children::AddChild(*port, children.httpMultiClients);
        Children::AddChild(*port, children.httpClients);
        Children::AddChild(*port, children.httpServers);
        children.capabilities.Add(new Child<kCapability>(*port));
        children.capabilities.Add(new Child<kCapability>(*port));
        skip();
        // Removal requests are not waited for.
        connected.fake.withhold("Test.Destroy");
    }
    // The port, destroyed after its children, follows them.
    slot->PortDestroy(*port);

    std::vector<std::string> expected;
    for (const char* name :
         {"capability-2", "capability-1", "capture-1", "triggerSizeDistribution-1", "triggerBasic-1", "outOfSequence-1",
          "latencyDistribution-1", "latencyBasic-1", "stream-3", "stream-2", "stream-1", "tunnel-1", "telnet-1",
          "rtcp-1", "rtp-1", "httpMultiServer-1", "httpMultiClient-1", "httpClient-1", "httpServer-1", "ipv4-1",
          "pppoe-2", "pppoe-1", "vlan-2", "vlan-1", "ethernet-1", "history-1", "snapshot-1"})
        expected.push_back(std::string("\"") + name + "\"");
    expected.push_back("Port.Destroy");
    EXPECT_EQ(expected, released(expected.size()));
}

} // namespace
