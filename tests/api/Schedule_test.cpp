/*
 * Checks schedules by comparing the requests logged by a fake server, command and arguments, with
 * the expected ones. An owner creates a schedule by sending the Create request and building a
 * local object on the remote id it returns; later operations, called on the schedule, its owner or
 * the server, send requests naming the schedule by that id. The fixture puts two owners on one
 * connection. Its request list restarts at each read, so a test reads it once to drop setup
 * traffic and again to compare. The group test instead runs its own fake server under the root
 * from InstanceGet.
 */
#include "Schedule.h"

#include <stdexcept>
#include <string>
#include <tuple>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "ChildObject.h"
#include "Client.h"
#include "ClientObject.h"
#include "Duration.h"
#include "Exception.h"
#include "PacketvaneInterface.h"
#include "PacketvaneServer.h"
#include "SchedulableObject.h"
#include "ScheduleGroup.h"
#include "ScheduleHelper.h"
#include "TrafficServerSetup.h"

namespace Korvanta {
namespace Communication {
namespace Test {

/// A new server-side object of the fake server, standing for a schedule made by its owner.
struct Create : Request<RPC::RemoteId()> {};

} // namespace Test
} // namespace Communication
} // namespace Korvanta

namespace {

using API::Schedule;
using Korvanta::RPC::RemoteId;
using pvtest::ConnectedServer;

class TestSchedule : public API::ScheduleHelper<TestSchedule> {
public:
    TestSchedule(API::SchedulableObject& owner, const RemoteId& id) : ScheduleHelper(owner, id, "TestSchedule") {}
};

/// A schedulable object of the shape of the library's (an HTTP client, a multicast session).
class TestOwner : public API::SchedulableObject, public Korvanta::RPC::ClientObject<TestOwner> {
public:
    // Both owners of the fixture get remote id 1. The expected requests stay unambiguous because
    // they carry the schedule's id, not the owner's.
    TestOwner(API::AbstractObject& parent, Korvanta::RPC::Client& client)
        : SchedulableObject(parent, "TestOwner"), ClientObject<TestOwner>(client, RemoteId(1))
    {
    }

    Schedule* createSchedule(const std::type_info& type) override
    {
        // The type is checked before anything is sent, so a wrong type leaves no object behind on
        // the server.
        if (type != typeid(TestSchedule))
            throw std::runtime_error("Invalid schedule type");
        // The Create request has to finish first: its result is the remote id that the new
        // schedule is built with. addSchedule then puts the schedule in the owner's list, which
        // ScheduleGet returns in creation order.
        return addSchedule(new TestSchedule(*this, send<Korvanta::Communication::Test::Create>()));
    }
};

class ScheduleTest : public ::testing::Test {
protected:
    ScheduleTest()
        : connected(pvtest::TwoTrunksAndNonTrunk()),
          owner(new TestOwner(*connected.server->InterfaceGetByName("nontrunk-1"), connected.server->getClient())),
          other(new TestOwner(*connected.server->InterfaceGetByName("trunk-1-1"), connected.server->getClient()))
    {
    }

    Schedule* create(TestOwner& on) { return on.createSchedule(typeid(TestSchedule)); }

    /// "command arguments" of the requests since the last call, schedule creations left out.
    std::vector<std::string> requests()
    {
        std::vector<std::string> shapes;
        // newRequests starts where its previous call ended, so a bare requests() serves to discard
        // what was logged so far.
        for (const pvtest::FakeServer::LogEntry& entry : connected.newRequests())
            if (entry.command != "Test.Create")
                shapes.push_back(entry.command + " " + entry.arguments);
        return shapes;
    }

    // Declared before the owners because their initializers use its server and client; members are
    // destroyed in reverse, so the connection also outlives both owners.
    ConnectedServer connected;
    API::ChildObject<TestOwner> owner;
    API::ChildObject<TestOwner> other;
};

TEST_F(ScheduleTest, EachOperationSendsOneRequestForTheSchedule)
{
    Schedule* first = create(*owner);
    Schedule* second = create(*owner);
    const std::string a = first->getRemoteId().toString();
    const std::string b = second->getRemoteId().toString();
    EXPECT_EQ((std::vector<Schedule*>{first, second}), owner->ScheduleGet());
    EXPECT_EQ(connected.server, first->ServerGet());
    EXPECT_EQ(connected.server, owner->ServerGet());
    EXPECT_EQ(owner.Get(), &first->GetSchedulableObject());

    // The initial time is answered from the local value: neither this read nor the one after the
    // setter appears in the expected requests below.
    EXPECT_EQ(0, first->InitialTimeToWaitGet());
    first->InitialTimeToWaitSet(1500);
    EXPECT_EQ(1500, first->InitialTimeToWaitGet());
    EXPECT_EQ(API::Duration(1500).toString(), first->GetAttributeGetters().at("InitialTimeToWait")());
    first->Prepare();
    first->Start();
    first->Stop();
    owner->ScheduleStart();
    owner->ScheduleStop();
    // The server starts schedules in the order of the given list, not of creation: {second, first}
    // yields the last two expected requests, b and then a.
    connected.server->SchedulesStart({second, first});
    EXPECT_EQ((std::vector<std::string>{
                  "Schedule.SetInitialTimeToWait L[I64[" + a + "],I64[1500]]",
                  "Schedule.Prepare L[I64[" + a + "]]",
                  "Schedule.Start L[I64[" + a + "]]",
                  "Schedule.Stop L[I64[" + a + "]]",
                  "Schedule.Start L[I64[" + a + "]]",
                  "Schedule.Start L[I64[" + b + "]]",
                  "Schedule.Stop L[I64[" + a + "]]",
                  "Schedule.Stop L[I64[" + b + "]]",
                  "Schedule.Start L[I64[" + b + "]]",
                  "Schedule.Start L[I64[" + a + "]]",
              }),
              requests());
}

TEST_F(ScheduleTest, RemovalDestroysOnTheServerLastAddedFirst)
{
    owner->ScheduleStart(); // nothing to start: nothing sent
    Schedule* first = create(*owner);
    Schedule* second = create(*owner);
    Schedule* third = create(*owner);
    Schedule* foreign = create(*other);
    const std::string a = first->getRemoteId().toString();
    const std::string b = second->getRemoteId().toString();
    const std::string c = third->getRemoteId().toString();
    requests();

    // Removing a schedule that belongs to another owner changes neither list and sends no Destroy;
    // the request list at the end holds only the ids a, b and c.
    owner->ScheduleRemove(*foreign);
    EXPECT_EQ(3u, owner->ScheduleGet().size());
    EXPECT_EQ(1u, other->ScheduleGet().size());

    // The waits count from this size: one more entry is the Destroy of second, three more include
    // those of third and first. Without them, requests() could read the log before the removals
    // reached it.
    std::size_t logged = connected.fake.log().size();
    owner->ScheduleRemove(*second);
    EXPECT_EQ((std::vector<Schedule*>{first, third}), owner->ScheduleGet());
    connected.fake.waitLog(logged + 1);
    owner->ScheduleRemoveAll();
    EXPECT_TRUE(owner->ScheduleGet().empty());
    connected.fake.waitLog(logged + 3);
    // After b is gone the owner holds {first, third}; removing all goes from the back, so c is
    // destroyed before a.
    EXPECT_EQ((std::vector<std::string>{"Schedule.Destroy L[I64[" + b + "]]", "Schedule.Destroy L[I64[" + c + "]]",
                                        "Schedule.Destroy L[I64[" + a + "]]"}),
              requests());
}

TEST_F(ScheduleTest, FailuresStopAtTheFirstScheduleAndKeepTheCache)
{
    Schedule* first = create(*owner);
    create(*owner);
    requests();

    // The value -1 is not refused locally: the request goes out, and the server's error path picks
    // the exception type. The local value changes only on success, so it is still 0 afterwards.
    connected.fake.fail("Schedule.SetInitialTimeToWait", {"DomainError", "ConfigError", "InvalidConfig"}, "negative");
    EXPECT_THROW(first->InitialTimeToWaitSet(-1), API::PrivateExceptions::InvalidConfig);
    EXPECT_EQ(0, first->InitialTimeToWaitGet());

    // The owner starts its schedules one by one and the first failure ends the loop, so the second
    // schedule gets no Start request.
    connected.fake.fail("Schedule.Start", {"DomainError", "InProgressError"}, "running");
    EXPECT_THROW(owner->ScheduleStart(), API::InProgressError);
    EXPECT_EQ((std::vector<std::string>{"Schedule.SetInitialTimeToWait L[I64[" + first->getRemoteId().toString() +
                                            "],I64[-1]]",
                                        "Schedule.Start L[I64[" + first->getRemoteId().toString() + "]]"}),
              requests());
}

TEST_F(ScheduleTest, OwnerWithoutServerAboveHasNoSchedules)
{
    API::Packetvane standalone;
    // This owner has a working client but hangs directly under a Packetvane with no server in
    // between. The server is looked up through the parents, not through the client, so the lookup
    // fails.
    API::ChildObject<TestOwner> orphan(new TestOwner(standalone, connected.server->getClient()));
    try {
        orphan->ServerGet();
        ADD_FAILURE() << "found a server";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string("There is no server"), error.what());
    }
    // Constructing a schedule already needs the server. The id 5 is passed in directly, so no
    // Create request precedes the exception and the log stays empty.
    EXPECT_THROW(TestSchedule(*orphan, RemoteId(5)), std::runtime_error);
    EXPECT_TRUE(requests().empty());
}

TEST(ScheduleGroupLinkTest, JoiningAnotherGroupLeavesTheFormerOne)
{
    pvtest::FakeServer fake;
    fake.reply("Server.GetInterfaces", pvtest::InterfacesText({{"nontrunk", {31}, "00:00:00:00:00:03"}}));
    fake.advertise({"ScheduleGroup.Prepare"});
    fake.reply("ScheduleGroup.Prepare", "L[]");
    API::Packetvane* root = API::Packetvane::InstanceGet();
    API::PacketvaneServer* server = root->ServerAdd(fake.address(), fake.port());
    {
        // The inner scope ends the owner and both groups before ServerRemove takes away the server
        // and client they were built on.
        API::ChildObject<TestOwner> owner(new TestOwner(*server->InterfaceGetByName("nontrunk-1"), server->getClient()));
        Schedule* schedule = owner->createSchedule(typeid(TestSchedule));
        const std::string prepared = "ScheduleGroup.Prepare L[I64[" + schedule->getRemoteId().toString() + "]]";
        API::ChildObject<API::ScheduleGroup> first(new API::ScheduleGroup(*root));
        API::ChildObject<API::ScheduleGroup> second(new API::ScheduleGroup(*root));
        // Returns only what one Prepare call sent, by reading the log from its size just before
        // the call.
        auto preparing = [&fake](API::ScheduleGroup& group) {
            const std::size_t from = fake.log().size();
            group.Prepare();
            std::vector<std::string> shapes;
            for (const pvtest::FakeServer::LogEntry& entry : fake.log(from))
                shapes.push_back(entry.command + " " + entry.arguments);
            return shapes;
        };

        // Joining takes two steps: the group lists the schedule, then the schedule is told its
        // group. Setting the same group again must not count as leaving it, or Prepare would find
        // no member.
        first->MembersAdd(*schedule);
        schedule->SetScheduleGroup(*first);
        schedule->SetScheduleGroup(*first); // the same group: it stays a member
        EXPECT_EQ(std::vector<std::string>{prepared}, preparing(*first));

        // Setting the second group takes the schedule out of the first, whose Prepare then has no
        // members and sends nothing.
        second->MembersAdd(*schedule);
        schedule->SetScheduleGroup(*second);
        EXPECT_TRUE(preparing(*first).empty());
        EXPECT_EQ(std::vector<std::string>{prepared}, preparing(*second));
    }
    // The root is not built by this test and outlives it, so the added server has to be taken off
    // again.
    root->ServerRemove(*server);
}

} // namespace
