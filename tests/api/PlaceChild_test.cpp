#include "PlaceChild.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ActionInWait.h"
#include "ChildObject.h"
#include "DelegateSender.h"
#include "EchoRequest.h"
#include "HeldChild.h"
#include "PacketvaneInterface.h"
#include "PacketvanePort.h"
#include "PacketvaneServer.h"
#include "ReentrantCall.h"
#include "RemoteId.h"
#include "TrafficServerSetup.h"

namespace {

using API::PacketvanePort;

/// A child of a port whose teardown waits for a request of its own (an echo, sent by a helper for
/// it), as a child with server state waits for its removal.
class Placed : public API::AbstractObject {
public:
    explicit Placed(PacketvanePort& port) : AbstractObject(port, "Placed"), mPort(port) {}
    bool Initialize() override { return AbstractObject::Initialize(); }
    bool Finalize() override
    {
        echo("finalised");
        return AbstractObject::Finalize();
    }

protected:
    /// Sends an echo of `text` for this child and waits for its reply.
    void echo(const std::string& text)
    {
        API::Detail::DelegateSender(*this, mPort.getClient(), Korvanta::RPC::RemoteId())
            .send<Korvanta::Communication::Echo>(text);
    }

private:
    PacketvanePort& mPort;
};

/// A Placed whose set-up sends a request of its own, an echo, as a modifier sends its rule.
class SetUpPlaced : public Placed {
public:
    using Placed::Placed;
    bool Initialize() override
    {
        echo("set up");
        return Placed::Initialize();
    }
};

/// A port of a fake server and a one-object slot of it.
class PlaceChildTest : public ::testing::Test {
protected:
    PlaceChildTest() : connected(pvtest::TwoTrunksAndNonTrunk())
    {
        port = connected.server->InterfaceGetByName("nontrunk-1")->PortCreate();
    }

    /// Puts a new child into the slot for a call on the port.
    Placed* place()
    {
        return API::Detail::PlaceChild(*port, slot, [this] { return new Placed(*port); });
    }

    pvtest::ConnectedServer connected;
    PacketvanePort* port = nullptr;
    API::ChildObject<Placed> slot; // released before the port
};

TEST_F(PlaceChildTest, WhileTheOldChildGoesTheNewOneAndItsOwnerStay)
{
    // The new child is in the slot before the old one is finalised: what runs during the old
    // child's teardown may release neither the new child (nor put another one in its place) nor
    // the port, so the call returns the child the slot holds.
    const struct {
        const char* release;
        std::function<void()> action;
    } rows[] = {
        {"the new child", [this] { API::Detail::ReleaseHeldChild(slot); }},
        {"the new child, replaced", [this] { place(); }},
        {"the owner", [this] { port->GetPacketvaneInterface()->PortDestroy(*port); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.release);
        place();
        Placed* placed = nullptr;
        EXPECT_TRUE(pvtest::RefusedInWait(
            connected.fake, "Echo", [&] { placed = place(); }, row.action));
        EXPECT_EQ(placed, API::Detail::HeldChild(slot));
        const std::vector<API::MetaData*> children = port->GetMetaDataChildren();
        EXPECT_NE(children.end(), std::find(children.begin(), children.end(), placed));
    }
}

TEST_F(PlaceChildTest, ASetUpCutShortAfterItsRequestWentOutLeavesTheNewChildInTheSlot)
{
    // The wait of the new child's set-up ends once the server has the request: the server took
    // it, so the slot holds the new child, the old one is released, and the interruption goes on.
    Placed* const old = place();
    Placed* placed = nullptr;
    {
        const pvtest::EndedOnceLogged ended(connected.fake, "Echo");
        EXPECT_EQ(pvtest::CallEnd::Interrupted, pvtest::EndOf([&] {
                      API::Detail::PlaceChild(*port, slot, [&] { return placed = new SetUpPlaced(*port); });
                  }));
    }
    EXPECT_EQ(placed, API::Detail::HeldChild(slot));
    const std::vector<API::MetaData*> children = port->GetMetaDataChildren();
    EXPECT_NE(children.end(), std::find(children.begin(), children.end(), placed));
    EXPECT_EQ(children.end(), std::find(children.begin(), children.end(), old));

    // So does a set-up whose wait a deadline ended.
    Placed* late = nullptr;
    {
        const pvtest::EndedByDeadline ended(connected.fake, port->getClient(), "Echo");
        EXPECT_THROW(API::Detail::PlaceChild(*port, slot, [&] { return late = new SetUpPlaced(*port); }),
                     Korvanta::RPC::Client::ConnectionTimeout);
    }
    EXPECT_EQ(late, API::Detail::HeldChild(slot));
}

} // namespace
