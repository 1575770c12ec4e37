#include "ScheduleGroup.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ActionInWait.h"
#include "ChildObject.h"
#include "Client.h"
#include "ClientObject.h"
#include "Exception.h"
#include "ExpectMessage.h"
#include "GroupSchedulableObject.h"
#include "HTTPClient.h"
#include "HTTPScheduleRequestPage.h"
#include "Packetvane.h"
#include "PacketvanePort.h"
#include "PacketvaneServer.h"
#include "Proxy.h"
#include "SchedulableObject.h"
#include "Stream.h"
#include "ScheduleHelper.h"
#include "TrafficServerSetup.h"
#include "WaitInterruption.h"

namespace API {
} // namespace API

namespace {

using API::HTTPClient;
using API::Schedule;
using API::ScheduleGroup;
using API::ScheduleGroupStatus;
using API::Stream;
using API::PrivateExceptions::ScheduleNotPrepared;

const char* const kNotPrepared = "You must prepare the ScheduleGroup before trying to start it";
/// The refusal of MembersAdd while a server that took a Start cut short holds a member.
const char* const kStartRunning =
    "ScheduleGroup is already running, can't add a scheduleObject. Info: MembersAdd is refused while servers that "
    "took a Start cut short hold members of the group; Stop stops them";

/// A fake traffic server that knows the group requests, connected to the process's root, with
/// one port to put streams and HTTP clients on.
class GroupServer {
public:
    GroupServer()
    {
        for (const char* name : {"ScheduleGroup.Prepare", "ScheduleGroup.Start", "ScheduleGroup.Stop"}) {
            fake.advertise({name});
            fake.reply(name, "L[]");
        }
        fake.reply("Server.GetInterfaces", pvtest::InterfacesText({{"nontrunk", {31}, "00:00:00:00:00:03"}}));
        server = API::Packetvane::InstanceGet()->ServerAdd(fake.address(), fake.port());
        port = server->PortCreate("nontrunk-1");
        seen_ = fake.log().size();
    }
    ~GroupServer() { API::Packetvane::InstanceGet()->ServerRemove(*server); }

    GroupServer(const GroupServer&) = delete;
    GroupServer& operator=(const GroupServer&) = delete;

    /// "command arguments" of the group requests since the last call.
    std::vector<std::string> groupRequests()
    {
        std::vector<std::string> requests;
        for (const pvtest::FakeServer::LogEntry& entry : fake.log(seen_)) {
            ++seen_;
            if (entry.command.rfind("ScheduleGroup.", 0) == 0)
                requests.push_back(entry.command + " " + entry.arguments);
        }
        return requests;
    }

    /// A new stream of the port (owned by the port).
    Stream* stream() { return port->TxStreamAdd(); }
    /// A new HTTP client of the port, given this identifier by the server.
    HTTPClient* client(long long id)
    {
        fake.reply("HTTP.Client.Create", "I64[" + std::to_string(id) + "]");
        return port->ProtocolHttpClientAdd();
    }

    pvtest::FakeServer fake;
    API::PacketvaneServer* server = nullptr;
    API::PacketvanePort* port = nullptr;

private:
    std::size_t seen_ = 0;
};

/// A new request-page schedule of the client (on the client's server), given this identifier.
Schedule* AddPage(GroupServer& on, HTTPClient& client, long long id)
{
    on.fake.reply("HTTP.Client.CreatePageRequestSchedule", "I64[" + std::to_string(id) + "]");
    return client.createSchedule(typeid(API::HTTPScheduleRequestPage));
}

/// The identifier of one member as a group request lists it.
std::string Id(const Stream* stream)
{
    return stream->getRemoteId().toString();
}

/// A new group of three streams: one of the earlier server, two of the later one.
struct ThreeStreams {
    API::ChildObject<ScheduleGroup> group;
    Stream* alone;
    Stream* kept;
    Stream* doomed;
};
ThreeStreams GroupOfThree(GroupServer& earlier, GroupServer& later)
{
    ThreeStreams made{API::ChildObject<ScheduleGroup>(new ScheduleGroup(*API::Packetvane::InstanceGet())),
                      earlier.stream(), later.stream(), later.stream()};
    for (Stream* member : {made.alone, made.kept, made.doomed})
        made.group->MembersAdd(*member);
    return made;
}

/// An HTTP client whose traffic server cannot be found.
class DetachedClient : public HTTPClient {
public:
    using HTTPClient::HTTPClient;
    API::PacketvaneServer* ServerGet() override { throw std::runtime_error("There is no server"); }
};

/// The identifiers as a group request lists them: by address within each list.
template <class T>
std::string Ids(std::vector<T*> members)
{
    std::sort(members.begin(), members.end());
    std::string text;
    for (const T* member : members)
        text += (text.empty() ? "" : ",") + member->getRemoteId().toString();
    return text;
}

/// The group servers in the order of their servers' addresses, the order the group sends in.
std::vector<GroupServer*> InSendingOrder(std::vector<GroupServer*> servers)
{
    std::sort(servers.begin(), servers.end(), [](const GroupServer* a, const GroupServer* b) {
        return std::less<API::PacketvaneServer*>()(a->server, b->server);
    });
    return servers;
}

/// A new group of a new stream of each server, prepared; `ids` gets the argument that each
/// server's group requests carry, in the order given.
API::ChildObject<ScheduleGroup> PreparedGroupOfStreams(const std::vector<GroupServer*>& servers,
                                                       std::vector<std::string>& ids)
{
    API::ChildObject<ScheduleGroup> group(new ScheduleGroup(*API::Packetvane::InstanceGet()));
    for (GroupServer* each : servers) {
        Stream* member = each->stream();
        group->MembersAdd(*member);
        ids.push_back("L[I64[" + Id(member) + "]]");
    }
    group->Prepare();
    return group;
}

/// Answers the command at once again, on every server.
void AnswerAgain(const std::vector<GroupServer*>& servers, const std::string& command)
{
    for (GroupServer* each : servers) {
        each->fake.reset(command);
        each->fake.reply(command, "L[]");
    }
}

/// The members as MembersGet lists them: HTTP clients, then streams, each by address.
std::vector<API::AbstractObject*> Listed(std::vector<HTTPClient*> clients, std::vector<Stream*> streams)
{
    std::sort(clients.begin(), clients.end());
    std::sort(streams.begin(), streams.end());
    std::vector<API::AbstractObject*> members(clients.begin(), clients.end());
    members.insert(members.end(), streams.begin(), streams.end());
    return members;
}

class ScheduleGroupTest : public ::testing::Test {
protected:
    ScheduleGroupTest()
    {
        streams.push_back(first.stream());
        streams.push_back(first.stream());
        streams.push_back(second.stream());
        clients.push_back(first.client(201));
        clients.push_back(second.client(211));
        pages.push_back(AddPage(first, *clients[0], 301));
        pages.push_back(AddPage(second, *clients[1], 311));
        pages.push_back(AddPage(second, *clients[1], 312));
        group = API::ChildObject<ScheduleGroup>(new ScheduleGroup(*API::Packetvane::InstanceGet()));
    }

    void expectRefused(void (ScheduleGroup::*operation)())
    {
        pvtest::ExpectThrowMessage<ScheduleNotPrepared>([&] { (group.Get()->*operation)(); }, kNotPrepared);
    }

    void addAll(ScheduleGroup& to)
    {
        for (Stream* stream : streams)
            to.MembersAdd(*stream);
        for (const auto& client : clients)
            to.MembersAdd(*client);
        for (Schedule* page : pages)
            to.MembersAdd(*page);
    }

    std::vector<std::string> groupRequests()
    {
        std::vector<std::string> requests = first.groupRequests();
        for (const std::string& request : second.groupRequests())
            requests.push_back(request);
        return requests;
    }

    GroupServer first, second;
    std::vector<Stream*> streams;        // owned by the ports
    std::vector<HTTPClient*> clients;  // owned by the ports
    std::vector<Schedule*> pages;  // owned by the clients
    /// Released first, as the root releases its groups before the servers.
    API::ChildObject<ScheduleGroup> group;
};

TEST_F(ScheduleGroupTest, ANewGroupIsEmptyAndNotPrepared)
{
    EXPECT_EQ("ScheduleGroup: {\n  Number of members: 0\n  Status: configure\n}\n", group->DescriptionGet());
    EXPECT_EQ(ScheduleGroupStatus::Configuration, group->StatusGet());
    EXPECT_EQ(API::Packetvane::InstanceGet(), group->ParentGet());
    expectRefused(&ScheduleGroup::Start);
    expectRefused(&ScheduleGroup::Stop);
    EXPECT_EQ(ScheduleGroupStatus::Configuration, group->StatusGet());
}

TEST_F(ScheduleGroupTest, AnEmptyGroupSendsNothingButChangesItsStatus)
{
    group->Prepare();
    EXPECT_EQ(ScheduleGroupStatus::Prepared, group->StatusGet());
    expectRefused(&ScheduleGroup::Stop);
    group->Start();
    EXPECT_EQ(ScheduleGroupStatus::Started, group->StatusGet());
    expectRefused(&ScheduleGroup::Start);
    group->Stop();
    EXPECT_EQ(ScheduleGroupStatus::Stopped, group->StatusGet());
    expectRefused(&ScheduleGroup::Stop);
    expectRefused(&ScheduleGroup::Start);
    group->Prepare();
    EXPECT_EQ(ScheduleGroupStatus::Prepared, group->StatusGet());
    EXPECT_TRUE(groupRequests().empty());
}

TEST_F(ScheduleGroupTest, EachServerGetsOneRequestWithItsOwnMembers)
{
    // Added in an order of their own: each request lists streams, HTTP clients, then schedules.
    group->MembersAdd(*pages[2]);
    group->MembersAdd(*pages[0]);
    group->MembersAdd(*clients[1]);
    group->MembersAdd(*streams[1]);
    group->MembersAdd(*streams[2]);
    group->MembersAdd(*clients[0]);
    group->MembersAdd(*pages[1]);
    group->MembersAdd(*streams[0]);
    groupRequests();

    const std::string firstIds = "L[I64[" + Ids<Stream>({streams[0], streams[1]}) + ",201,301]]";
    const std::string secondIds = "L[I64[" + Id(streams[2]) + ",211," + Ids<Schedule>({pages[1], pages[2]}) + "]]";
    group->Prepare();
    EXPECT_EQ(ScheduleGroupStatus::Prepared, group->StatusGet());
    group->Start();
    EXPECT_EQ(ScheduleGroupStatus::Started, group->StatusGet());
    group->Stop();
    EXPECT_EQ(ScheduleGroupStatus::Stopped, group->StatusGet());
    EXPECT_EQ((std::vector<std::string>{"ScheduleGroup.Prepare " + firstIds, "ScheduleGroup.Start " + firstIds,
                                        "ScheduleGroup.Stop " + firstIds}),
              first.groupRequests());
    EXPECT_EQ((std::vector<std::string>{"ScheduleGroup.Prepare " + secondIds, "ScheduleGroup.Start " + secondIds,
                                        "ScheduleGroup.Stop " + secondIds}),
              second.groupRequests());
}

TEST_F(ScheduleGroupTest, MembersAddedWhileTheRequestsWaitAreRefused)
{
    addAll(*group);
    groupRequests();
    const std::string firstIds = "L[I64[" + Ids<Stream>({streams[0], streams[1]}) + ",201,301]]";
    const std::string secondIds = "L[I64[" + Id(streams[2]) + ",211," + Ids<Schedule>({pages[1], pages[2]}) + "]]";
    // While a server's request waits, a handler tries to add a stream of each port to the group:
    // the group would read Prepared with a member that was not.
    EXPECT_TRUE(pvtest::RefusedInWait(
        first.fake, "ScheduleGroup.Prepare", [this] { group->Prepare(); },
        [this] {
            group->MembersAdd(*first.stream());
            group->MembersAdd(*second.stream());
        }));
    EXPECT_EQ(std::vector<std::string>{"ScheduleGroup.Prepare " + firstIds}, first.groupRequests());
    EXPECT_EQ(std::vector<std::string>{"ScheduleGroup.Prepare " + secondIds}, second.groupRequests());
    EXPECT_EQ(static_cast<int64_t>(streams.size() + clients.size()), group->MembersLengthGet());
    EXPECT_EQ(API::ScheduleGroupStatus::Prepared, group->StatusGet());
}

TEST_F(ScheduleGroupTest, AMemberChangedOrRemovedWhileTheRequestsWaitIsRefusedAndStays)
{
    // The group's request works on its members: a handler's setter of a member, or a removal,
    // would leave the group Prepared with a member that is not.
    Stream* member = streams[0];
    group->MembersAdd(*member);
    const struct {
        const char* name;
        std::function<void()> call;
    } calls[] = {
        {"setter", [member] { member->NumberOfFramesSet(20); }},
        {"remove", [this, member] { group->MembersRemove(*member); }},
        {"remove as a member", [this, member] { group->MembersRemove(static_cast<API::GroupSchedulableObject&>(*member)); }},
        {"clear", [this] { group->MembersClear(); }},
    };
    const std::size_t from = first.fake.log().size();
    for (const auto& call : calls) {
        SCOPED_TRACE(call.name);
        first.fake.reply("ScheduleGroup.Prepare", "L[]"); // the wait of the case before took it back
        EXPECT_TRUE(pvtest::RefusedInWait(first.fake, "ScheduleGroup.Prepare", [this] { group->Prepare(); }, call.call));
        EXPECT_EQ(std::vector<API::AbstractObject*>{member}, group->MembersGet());
        EXPECT_EQ(API::ScheduleGroupStatus::Prepared, group->StatusGet());
    }
    const std::vector<std::string> sent = first.fake.loggedCommands(from);
    EXPECT_EQ(0, std::count(sent.begin(), sent.end(), "Stream.SetNumberOfFrames"));
}

TEST_F(ScheduleGroupTest, AGroupLinkSetOrUnsetDuringAWaitOfTheMemberOrItsPortIsRefusedAndKept)
{
    // The link names the group that the member leaves when it joins another: after a refused set
    // or unset, joining another group still leaves the group the link named before.
    Stream* member = streams[0];
    API::ChildObject<ScheduleGroup> other(new ScheduleGroup(*API::Packetvane::InstanceGet()));
    const struct {
        const char* name;
        bool linked; ///< the member's link names the group before the call
        std::function<void()> call;
        std::vector<API::AbstractObject*> leftInGroup; ///< once the member joined the other group
    } calls[] = {
        {"set", false, [this, member] { member->SetScheduleGroup(*group); }, {member}},
        {"unset", true, [member] { member->UnsetScheduleGroup(); }, {}},
    };
    const struct {
        const char* held;
        std::function<void()> outer;
    } waits[] = {
        {"Stream.SetNumberOfFrames", [member] { member->NumberOfFramesSet(20); }},
        {"Port.SetMDL", [this] { first.port->MDLSet(1500); }},
    };
    for (const auto& call : calls) {
        for (const auto& wait : waits) {
            SCOPED_TRACE(std::string(call.name) + " during " + wait.held);
            member->UnsetScheduleGroup();
            group->MembersClear();
            other->MembersClear();
            group->MembersAdd(*member);
            if (call.linked)
                member->SetScheduleGroup(*group);
            const std::size_t from = first.fake.log().size();
            EXPECT_TRUE(pvtest::RefusedInWait(first.fake, wait.held, wait.outer, call.call));
            EXPECT_EQ(std::vector<std::string>{wait.held}, first.fake.loggedCommands(from));
            member->SetScheduleGroup(*other);
            EXPECT_EQ(call.leftInGroup, group->MembersGet());
        }
    }
}

TEST_F(ScheduleGroupTest, AStartEndedByTheDestructionOfAMemberKeepsTheStatusItsRequestGave)
{
    // The group's requests work on its members: a member destroyed meanwhile ends the start with
    // objects gone, after a request went out. The group lives on, started as that server took it.
    group->MembersAdd(*streams[0]);
    group->MembersAdd(*streams[2]);
    group->Prepare();
    pvtest::ActionInWait action(first.fake, "ScheduleGroup.Start", [this] { second.port->TxStreamRemove(*streams[2]); });
    EXPECT_EQ(pvtest::CallEnd::ObjectsGone, pvtest::EndOf([this] { group->Start(); }));
    EXPECT_TRUE(action.succeeded());
    EXPECT_EQ(API::ScheduleGroupStatus::Started, group->StatusGet());
    EXPECT_EQ(std::vector<API::AbstractObject*>{streams[0]}, group->MembersGet());
}

TEST_F(ScheduleGroupTest, AnOperationCutShortBeforeTheLaterServerIsFinishedByTheSameCall)
{
    // Each operation ends during the earlier server's wait (in the servers' address order), by
    // the destruction of a member of the later server, or at the later server's refusal. The
    // later server, which still holds a member, has not taken it: the status stays. The same call
    // made again sends to the later server only, and the status moves on; a whole new round then
    // reaches both servers again.
    GroupServer& earlier = std::less<API::PacketvaneServer*>()(first.server, second.server) ? first : second;
    GroupServer& later = &earlier == &first ? second : first;
    using Operation = void (ScheduleGroup::*)();
    const struct {
        const char* command;
        Operation operation;
        std::vector<Operation> before;
        ScheduleGroupStatus from, to;
    } operations[] = {
        {"ScheduleGroup.Prepare", &ScheduleGroup::Prepare, {}, ScheduleGroupStatus::Configuration,
         ScheduleGroupStatus::Prepared},
        {"ScheduleGroup.Start", &ScheduleGroup::Start, {&ScheduleGroup::Prepare}, ScheduleGroupStatus::Prepared,
         ScheduleGroupStatus::Started},
        {"ScheduleGroup.Stop", &ScheduleGroup::Stop, {&ScheduleGroup::Prepare, &ScheduleGroup::Start},
         ScheduleGroupStatus::Started, ScheduleGroupStatus::Stopped},
    };
    for (const auto& op : operations) {
        for (const bool destroyed : {true, false}) {
            SCOPED_TRACE(std::string(op.command) + (destroyed ? ", a member destroyed" : ", the later server refuses"));
            ThreeStreams three = GroupOfThree(earlier, later);
            API::ChildObject<ScheduleGroup>& cut = three.group;
            Stream *alone = three.alone, *kept = three.kept, *doomed = three.doomed;
            for (Operation step : op.before)
                (cut.Get()->*step)();
            const std::string earlierIds = "L[I64[" + Id(alone) + "]]";
            const std::string laterIds = "L[I64[" + Ids<Stream>({kept, doomed}) + "]]";
            const std::string keptIds = destroyed ? "L[I64[" + Id(kept) + "]]" : laterIds;
            groupRequests();

            if (destroyed) {
                pvtest::ActionInWait action(earlier.fake, op.command, [&] { later.port->TxStreamRemove(*doomed); });
                EXPECT_EQ(pvtest::CallEnd::ObjectsGone, pvtest::EndOf([&] { (cut.Get()->*op.operation)(); }));
                EXPECT_TRUE(action.succeeded());
            } else {
                later.fake.fail(op.command, {"ConfigError"}, "not ready");
                EXPECT_THROW((cut.Get()->*op.operation)(), API::ConfigError);
            }
            EXPECT_EQ(op.from, cut->StatusGet());
            EXPECT_EQ(std::vector<std::string>{std::string(op.command) + " " + earlierIds}, earlier.groupRequests());
            EXPECT_EQ(destroyed ? std::vector<std::string>{} : std::vector<std::string>{std::string(op.command) + " " + laterIds},
                      later.groupRequests());

            for (GroupServer* each : {&earlier, &later}) {
                each->fake.reset(op.command);
                each->fake.reply(op.command, "L[]");
            }
            (cut.Get()->*op.operation)();
            EXPECT_EQ(op.to, cut->StatusGet());
            EXPECT_TRUE(earlier.groupRequests().empty());
            EXPECT_EQ(std::vector<std::string>{std::string(op.command) + " " + keptIds}, later.groupRequests());

            for (Operation step : op.before)
                (cut.Get()->*step)();
            (cut.Get()->*op.operation)();
            EXPECT_EQ(op.to, cut->StatusGet());
            EXPECT_EQ(op.before.size() + 1, earlier.groupRequests().size());
            EXPECT_EQ(op.before.size() + 1, later.groupRequests().size());
        }
    }
}

TEST_F(ScheduleGroupTest, AStopAfterACutShortStartStopsTheServersThatTookIt)
{
    // A Start ends once the earlier server (in the servers' address order) took it: the group
    // reads Prepared while that server runs its member. Stop stops that server alone, and the
    // group reads Stopped. A Start that no server took leaves nothing to stop: Stop is refused
    // then, as on any group that was not started.
    const std::vector<GroupServer*> order = InSendingOrder({&first, &second});
    GroupServer& earlier = *order[0];
    GroupServer& later = *order[1];
    enum class Cut { LaterRefuses, MemberDestroyed, HandlerRaises, EarlierRefuses };
    const struct {
        const char* name;
        Cut cut;
    } cuts[] = {
        {"the later server refuses", Cut::LaterRefuses},
        {"a member of the later server destroyed in the earlier server's wait", Cut::MemberDestroyed},
        {"a handler raises in the earlier server's wait", Cut::HandlerRaises},
        {"the earlier server refuses", Cut::EarlierRefuses},
    };
    for (const auto& row : cuts) {
        SCOPED_TRACE(row.name);
        ThreeStreams three = GroupOfThree(earlier, later);
        API::ChildObject<ScheduleGroup>& cut = three.group;
        Stream *alone = three.alone, *doomed = three.doomed;
        cut->Prepare();
        groupRequests();

        const auto start = [&cut] { cut->Start(); };
        switch (row.cut) {
        case Cut::LaterRefuses:
        case Cut::EarlierRefuses:
            (row.cut == Cut::LaterRefuses ? later : earlier).fake.fail("ScheduleGroup.Start", {"ConfigError"}, "not ready");
            EXPECT_THROW(start(), API::ConfigError);
            break;
        case Cut::MemberDestroyed: {
            pvtest::ActionInWait action(earlier.fake, "ScheduleGroup.Start", [&] { later.port->TxStreamRemove(*doomed); });
            EXPECT_EQ(pvtest::CallEnd::ObjectsGone, pvtest::EndOf(start));
            EXPECT_TRUE(action.succeeded());
            break;
        }
        case Cut::HandlerRaises: {
            const pvtest::EndedOnceLogged ender(earlier.fake, "ScheduleGroup.Start");
            EXPECT_EQ(pvtest::CallEnd::Interrupted, pvtest::EndOf(start));
            break;
        }
        }
        AnswerAgain(order, "ScheduleGroup.Start");
        EXPECT_EQ(ScheduleGroupStatus::Prepared, cut->StatusGet());
        groupRequests();

        if (row.cut != Cut::EarlierRefuses) {
            cut->Stop();
            EXPECT_EQ(ScheduleGroupStatus::Stopped, cut->StatusGet());
            EXPECT_EQ(std::vector<std::string>{"ScheduleGroup.Stop L[I64[" + Id(alone) + "]]"}, earlier.groupRequests());
            EXPECT_TRUE(later.groupRequests().empty());
        }
        // Nothing runs (any more): Stop is refused and sends nothing.
        pvtest::ExpectThrowMessage<ScheduleNotPrepared>([&cut] { cut->Stop(); }, kNotPrepared);
        EXPECT_EQ(row.cut == Cut::EarlierRefuses ? ScheduleGroupStatus::Prepared : ScheduleGroupStatus::Stopped,
                  cut->StatusGet());
        EXPECT_TRUE(groupRequests().empty());
    }
}

TEST_F(ScheduleGroupTest, AStopCutShortAfterACutShortStartIsFinishedByStopOrStartMadeAgain)
{
    // Three servers, one member each; the last one refuses the Start, so the first two run their
    // members. A Stop then ends once the first server took it (a handler raises in its wait), or
    // at the second server's refusal: the second server still runs, the group reads Prepared.
    // Stop made again stops the second server alone; Start made again starts the two that do not
    // run, and a Stop after it reaches all three.
    GroupServer third;
    const std::vector<GroupServer*> order = InSendingOrder({&first, &second, &third});
    for (const bool handler : {true, false}) {
        for (const bool stopAgain : {true, false}) {
            SCOPED_TRACE(std::string(handler ? "a handler raises" : "the second server refuses") +
                         (stopAgain ? ", then Stop" : ", then Start"));
            std::vector<std::string> ids;
            API::ChildObject<ScheduleGroup> cut = PreparedGroupOfStreams(order, ids);
            order[2]->fake.fail("ScheduleGroup.Start", {"ConfigError"}, "not ready");
            EXPECT_THROW(cut->Start(), API::ConfigError);
            AnswerAgain(order, "ScheduleGroup.Start");
            for (GroupServer* each : order)
                each->groupRequests();

            if (handler) {
                const pvtest::EndedOnceLogged ender(order[0]->fake, "ScheduleGroup.Stop");
                EXPECT_EQ(pvtest::CallEnd::Interrupted, pvtest::EndOf([&cut] { cut->Stop(); }));
            } else {
                order[1]->fake.fail("ScheduleGroup.Stop", {"ConfigError"}, "not ready");
                EXPECT_THROW(cut->Stop(), API::ConfigError);
            }
            AnswerAgain(order, "ScheduleGroup.Stop");
            EXPECT_EQ(ScheduleGroupStatus::Prepared, cut->StatusGet());
            EXPECT_EQ(std::vector<std::string>{"ScheduleGroup.Stop " + ids[0]}, order[0]->groupRequests());
            EXPECT_EQ(handler ? std::vector<std::string>{} : std::vector<std::string>{"ScheduleGroup.Stop " + ids[1]},
                      order[1]->groupRequests());
            EXPECT_TRUE(order[2]->groupRequests().empty());

            if (stopAgain) {
                cut->Stop();
                EXPECT_EQ(ScheduleGroupStatus::Stopped, cut->StatusGet());
                EXPECT_TRUE(order[0]->groupRequests().empty());
                EXPECT_EQ(std::vector<std::string>{"ScheduleGroup.Stop " + ids[1]}, order[1]->groupRequests());
                EXPECT_TRUE(order[2]->groupRequests().empty());
            } else {
                cut->Start();
                EXPECT_EQ(ScheduleGroupStatus::Started, cut->StatusGet());
                cut->Stop();
                EXPECT_EQ(ScheduleGroupStatus::Stopped, cut->StatusGet());
                EXPECT_EQ((std::vector<std::string>{"ScheduleGroup.Start " + ids[0], "ScheduleGroup.Stop " + ids[0]}),
                          order[0]->groupRequests());
                EXPECT_EQ(std::vector<std::string>{"ScheduleGroup.Stop " + ids[1]}, order[1]->groupRequests());
                EXPECT_EQ((std::vector<std::string>{"ScheduleGroup.Start " + ids[2], "ScheduleGroup.Stop " + ids[2]}),
                          order[2]->groupRequests());
            }
        }
    }
}

TEST_F(ScheduleGroupTest, AddingIsRefusedWhileAStartIsUnderWay)
{
    // Adding a member makes every operation start over, which would leave the server that took a
    // Start cut short running out of the group's reach: refused as while Started, although the
    // group reads Prepared. A Start that no server took leaves nothing running: adding goes through.
    const std::vector<GroupServer*> order = InSendingOrder({&first, &second});
    GroupServer& earlier = *order[0];
    GroupServer& later = *order[1];
    Stream* alone = earlier.stream();
    Stream* kept = later.stream();
    group->MembersAdd(*alone);
    group->MembersAdd(*kept);
    group->Prepare();
    later.fake.fail("ScheduleGroup.Start", {"ConfigError"}, "not ready");
    EXPECT_THROW(group->Start(), API::ConfigError);
    AnswerAgain(order, "ScheduleGroup.Start");
    groupRequests();

    Stream* newcomer = later.stream();
    pvtest::ExpectThrowMessage<ScheduleNotPrepared>([&] { group->MembersAdd(*newcomer); }, kStartRunning);
    pvtest::ExpectThrowMessage<ScheduleNotPrepared>([&] { group->MembersAdd(*pages[0]); }, kStartRunning);
    EXPECT_EQ(Listed({}, {alone, kept}), group->MembersGet());
    EXPECT_EQ(ScheduleGroupStatus::Prepared, group->StatusGet());
    group->Stop();
    EXPECT_EQ(std::vector<std::string>{"ScheduleGroup.Stop L[I64[" + Id(alone) + "]]"}, earlier.groupRequests());
    EXPECT_TRUE(later.groupRequests().empty());
    group->MembersAdd(*newcomer);
    EXPECT_EQ(ScheduleGroupStatus::Configuration, group->StatusGet());

    group->Prepare();
    earlier.fake.fail("ScheduleGroup.Start", {"ConfigError"}, "not ready");
    EXPECT_THROW(group->Start(), API::ConfigError);
    AnswerAgain(order, "ScheduleGroup.Start");
    group->MembersAdd(*pages[0]);
    EXPECT_EQ(ScheduleGroupStatus::Configuration, group->StatusGet());
}

TEST_F(ScheduleGroupTest, AFailedCallLeavesACutShortStartToStop)
{
    // One stream on each of three servers. A Start ends once the first server (in the servers'
    // address order) took it: a handler raises in its wait. Then a call fails before any server
    // took it: the first server refuses a Prepare or a Stop, the second one the Start made again.
    // Or a Prepare fails after the server that runs the Start took it: the second server refuses
    // it. The group still reads Prepared and holds the first server: Stop stops it alone. On a
    // group that every server started, a Prepare that the first server refuses leaves it Started.
    GroupServer third;
    const std::vector<GroupServer*> order = InSendingOrder({&first, &second, &third});
    using Operation = void (ScheduleGroup::*)();
    const struct {
        const char* name;
        bool cutShort;
        const char* command;
        Operation operation;
        std::size_t refusing; ///< in the sending order
        std::size_t firstSent; ///< the first server the call goes to
    } rows[] = {
        {"a Prepare refused by the server that took the Start", true, "ScheduleGroup.Prepare", &ScheduleGroup::Prepare, 0,
         0},
        {"the Start made again, refused by the next server", true, "ScheduleGroup.Start", &ScheduleGroup::Start, 1, 1},
        {"a Stop refused by the server that took the Start", true, "ScheduleGroup.Stop", &ScheduleGroup::Stop, 0, 0},
        {"a Prepare taken by the server that took the Start, refused by the next", true, "ScheduleGroup.Prepare",
         &ScheduleGroup::Prepare, 1, 0},
        {"a Prepare refused by the first server of a started group", false, "ScheduleGroup.Prepare",
         &ScheduleGroup::Prepare, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> ids;
        API::ChildObject<ScheduleGroup> cut = PreparedGroupOfStreams(order, ids);
        if (row.cutShort) {
            {
                const pvtest::EndedOnceLogged ender(order[0]->fake, "ScheduleGroup.Start");
                EXPECT_EQ(pvtest::CallEnd::Interrupted, pvtest::EndOf([&cut] { cut->Start(); }));
            }
            AnswerAgain(order, "ScheduleGroup.Start");
        } else {
            cut->Start();
        }
        const ScheduleGroupStatus before = row.cutShort ? ScheduleGroupStatus::Prepared : ScheduleGroupStatus::Started;
        EXPECT_EQ(before, cut->StatusGet());
        for (GroupServer* each : order)
            each->groupRequests();

        order[row.refusing]->fake.fail(row.command, {"ConfigError"}, "not ready");
        EXPECT_THROW((cut.Get()->*row.operation)(), API::ConfigError);
        AnswerAgain(order, row.command);
        EXPECT_EQ(before, cut->StatusGet());
        for (std::size_t i = 0; i < order.size(); ++i) {
            EXPECT_EQ(i >= row.firstSent && i <= row.refusing
                          ? std::vector<std::string>{std::string(row.command) + " " + ids[i]}
                          : std::vector<std::string>{},
                      order[i]->groupRequests());
        }

        cut->Stop();
        EXPECT_EQ(ScheduleGroupStatus::Stopped, cut->StatusGet());
        for (std::size_t i = 0; i < order.size(); ++i) {
            EXPECT_EQ(i == 0 || !row.cutShort ? std::vector<std::string>{"ScheduleGroup.Stop " + ids[i]}
                                              : std::vector<std::string>{},
                      order[i]->groupRequests());
        }
    }
}

TEST_F(ScheduleGroupTest, AddingIsRefusedUntilNoServerThatTookACutShortStartHoldsAMember)
{
    // Two streams of the earlier server, one of the later; a handler raises in the earlier
    // server's wait of the Start. While a stream of the earlier server is a member, adding is
    // refused, in words of its own; once none is (removed, cleared, or destroyed with their
    // port, the last way), adding goes through and the group starts over.
    const std::vector<GroupServer*> order = InSendingOrder({&first, &second});
    GroupServer& earlier = *order[0];
    GroupServer& later = *order[1];
    enum class Way { Removed, Cleared, PortDestroyed };
    const struct {
        const char* name;
        Way way;
    } ways[] = {
        {"removed", Way::Removed},
        {"cleared", Way::Cleared},
        {"their port destroyed", Way::PortDestroyed},
    };
    for (const auto& row : ways) {
        SCOPED_TRACE(row.name);
        API::ChildObject<ScheduleGroup> cut(new ScheduleGroup(*API::Packetvane::InstanceGet()));
        Stream* ran[] = {earlier.stream(), earlier.stream()};
        Stream* waiting = later.stream();
        for (Stream* member : {ran[0], ran[1], waiting})
            cut->MembersAdd(*member);
        cut->Prepare();
        {
            const pvtest::EndedOnceLogged ender(earlier.fake, "ScheduleGroup.Start");
            EXPECT_EQ(pvtest::CallEnd::Interrupted, pvtest::EndOf([&cut] { cut->Start(); }));
        }
        AnswerAgain(order, "ScheduleGroup.Start");
        Stream* newcomer = later.stream();
        pvtest::ExpectThrowMessage<ScheduleNotPrepared>([&] { cut->MembersAdd(*newcomer); }, kStartRunning);
        EXPECT_THROW(cut->MembersAdd(*newcomer), API::ConfigError);

        switch (row.way) {
        case Way::Removed:
            // The later server's member and one of the earlier's leave: the other still runs.
            cut->MembersRemove(*waiting);
            cut->MembersRemove(*ran[0]);
            pvtest::ExpectThrowMessage<ScheduleNotPrepared>([&] { cut->MembersAdd(*newcomer); }, kStartRunning);
            cut->MembersRemove(*ran[1]);
            break;
        case Way::Cleared:
            cut->MembersClear();
            break;
        case Way::PortDestroyed:
            earlier.server->PortDestroy(*earlier.port);
            earlier.port = nullptr;
            break;
        }
        EXPECT_EQ(ScheduleGroupStatus::Prepared, cut->StatusGet());
        EXPECT_NO_THROW(cut->MembersAdd(*newcomer));
        EXPECT_EQ(ScheduleGroupStatus::Configuration, cut->StatusGet());
        EXPECT_EQ(row.way == Way::PortDestroyed ? Listed({}, {waiting, newcomer}) : Listed({}, {newcomer}),
                  cut->MembersGet());
        // Nothing of the group runs any more: Stop is refused and sends nothing.
        earlier.groupRequests();
        later.groupRequests();
        pvtest::ExpectThrowMessage<ScheduleNotPrepared>([&cut] { cut->Stop(); }, kNotPrepared);
        EXPECT_TRUE(groupRequests().empty());
    }
}

TEST_F(ScheduleGroupTest, MembersAreListedAndCountedWithoutSchedules)
{
    addAll(*group);
    addAll(*group);  // nobody twice

    EXPECT_EQ(Listed({clients[0], clients[1]}, {streams[0], streams[1], streams[2]}),
              group->MembersGet());
    EXPECT_EQ(5, group->MembersLengthGet());
    EXPECT_EQ("5", group->GetAttributeGetters().at("Number of members")());

    // Removal by the generic form picks the member's kind; a non-member is ignored.
    API::GroupSchedulableObject& asStream = *streams[0];
    API::GroupSchedulableObject& asClient = *clients[0];
    group->MembersRemove(asStream);
    group->MembersRemove(asClient);
    group->MembersRemove(asClient);
    Stream* stranger = first.stream();
    group->MembersRemove(*stranger);
    EXPECT_EQ(3, group->MembersLengthGet());

    // The schedules still take part until the group is cleared.
    group->Prepare();
    EXPECT_EQ((std::vector<std::string>{"ScheduleGroup.Prepare L[I64[" + Id(streams[1]) + ",301]]"}), first.groupRequests());
    EXPECT_EQ((std::vector<std::string>{"ScheduleGroup.Prepare L[I64[" + Id(streams[2]) + ",211," + Ids<Schedule>({pages[1], pages[2]}) + "]]"}),
              second.groupRequests());
    group->MembersClear();
    EXPECT_TRUE(group->MembersGet().empty());
    group->Prepare();
    EXPECT_TRUE(groupRequests().empty());
}

TEST_F(ScheduleGroupTest, AddingUndoesPreparationAndIsRefusedWhileStarted)
{
    group->MembersAdd(*streams[0]);
    group->Prepare();
    group->MembersAdd(*streams[0]);  // already a member: only the status changes
    EXPECT_EQ(ScheduleGroupStatus::Configuration, group->StatusGet());
    EXPECT_EQ(1, group->MembersLengthGet());
    expectRefused(&ScheduleGroup::Start);

    group->Prepare();
    group->Start();
    pvtest::ExpectThrowMessage<ScheduleNotPrepared>([&] { group->MembersAdd(*clients[0]); }, kNotPrepared);
    pvtest::ExpectThrowMessage<ScheduleNotPrepared>([&] { group->MembersAdd(*pages[0]); }, kNotPrepared);
    EXPECT_EQ(1, group->MembersLengthGet());
    EXPECT_EQ("started", group->GetAttributeGetters().at("Status")());

    group->MembersRemove(*streams[0]);
    EXPECT_EQ(ScheduleGroupStatus::Started, group->StatusGet());
    EXPECT_EQ(0, group->MembersLengthGet());
}

TEST_F(ScheduleGroupTest, ADestroyedMemberLeavesEveryGroup)
{
    API::ChildObject<ScheduleGroup> other(new ScheduleGroup(*API::Packetvane::InstanceGet()));
    addAll(*group);
    addAll(*other);

    first.port->TxStreamRemove(*streams[0]);
    clients[1]->ScheduleRemove(*pages[2]);
    first.port->ProtocolHttpClientRemove(*clients[0]);  // and its schedule with it
    groupRequests();

    for (ScheduleGroup* each : {group.Get(), other.Get()}) {
        EXPECT_EQ(Listed({clients[1]}, {streams[1], streams[2]}), each->MembersGet());
        each->Prepare();
        each->Start();
        each->Stop();
        const std::string firstIds = "L[I64[" + Id(streams[1]) + "]]";
        const std::string secondIds = "L[I64[" + Id(streams[2]) + ",211,311]]";
        EXPECT_EQ((std::vector<std::string>{"ScheduleGroup.Prepare " + firstIds, "ScheduleGroup.Start " + firstIds,
                                            "ScheduleGroup.Stop " + firstIds}),
                  first.groupRequests());
        EXPECT_EQ((std::vector<std::string>{"ScheduleGroup.Prepare " + secondIds, "ScheduleGroup.Start " + secondIds,
                                            "ScheduleGroup.Stop " + secondIds}),
                  second.groupRequests());
    }
    group->MembersClear();
    first.port->TxStreamRemove(*streams[1]);
    second.port->TxStreamRemove(*streams[2]);
    streams.clear();
    second.port->ProtocolHttpClientRemove(*clients[1]);
    EXPECT_TRUE(other->MembersGet().empty());
}

TEST_F(ScheduleGroupTest, ADestroyedMemberLeavesTheGroupsThatHoldItAtItsDeath)
{
    // Each member finds its groups at its death, whichever way it joined and left them before.
    auto other = std::make_unique<API::ChildObject<ScheduleGroup>>(new ScheduleGroup(*API::Packetvane::InstanceGet()));
    ScheduleGroup& held = *other->Get();
    addAll(*group);
    addAll(held);
    group->MembersRemove(*streams[0]);  // left one group
    held.MembersRemove(*streams[1]);
    held.MembersAdd(*streams[1]);       // left and came back
    group->MembersClear();
    group->MembersAdd(*streams[2]);     // cleared, then back in one group
    group->MembersAdd(*clients[0]);
    group->MembersAdd(*clients[1]);
    Stream* outsider = first.stream();  // in no group

    first.port->TxStreamRemove(*streams[0]);
    first.port->TxStreamRemove(*streams[1]);
    first.port->TxStreamRemove(*outsider);
    EXPECT_EQ(Listed({clients[0], clients[1]}, {streams[2]}), group->MembersGet());
    EXPECT_EQ(Listed({clients[0], clients[1]}, {streams[2]}), held.MembersGet());

    // A group that is gone holds nothing: its members die without reaching it.
    other.reset();
    second.port->TxStreamRemove(*streams[2]);
    first.port->ProtocolHttpClientRemove(*clients[0]);
    streams.clear();
    EXPECT_EQ(Listed({clients[1]}, {}), group->MembersGet());
    groupRequests();
    group->Prepare();
    EXPECT_TRUE(first.groupRequests().empty());
    EXPECT_EQ((std::vector<std::string>{"ScheduleGroup.Prepare L[I64[211]]"}), second.groupRequests());
}

TEST_F(ScheduleGroupTest, AMemberWithoutServerStopsTheRequestsBeforeAnyIsSent)
{
    API::ChildObject<HTTPClient> detached(new DetachedClient(*first.port));
    group->MembersAdd(*streams[0]);
    group->MembersAdd(*detached);
    pvtest::ExpectThrowMessage<std::runtime_error>([&] { group->Prepare(); }, "There is no server");
    EXPECT_EQ(ScheduleGroupStatus::Configuration, group->StatusGet());
    EXPECT_TRUE(groupRequests().empty());
    group->MembersClear();
}

TEST_F(ScheduleGroupTest, AFailingServerLeavesTheStatusAsItWas)
{
    addAll(*group);
    group->Prepare();
    first.fake.fail("ScheduleGroup.Start", {"ConfigError"}, "not ready");
    second.fake.fail("ScheduleGroup.Start", {"ConfigError"}, "not ready");
    groupRequests();
    EXPECT_THROW(group->Start(), API::ConfigError);
    EXPECT_EQ(ScheduleGroupStatus::Prepared, group->StatusGet());
    // The first server in the group's order refused: the other one was not asked.
    EXPECT_EQ(1u, groupRequests().size());
}

} // namespace
