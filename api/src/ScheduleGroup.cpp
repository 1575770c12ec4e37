#include "ScheduleGroup.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <map>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Client.h"
#include "DelegateSender.h"
#include "Engagement.h"
#include "Exception.h"
#include "GroupSchedulableObject.h"
#include "Packetvane.h"
#include "PacketvanePort.h"
#include "PacketvaneServer.h"
#include "RemoteIdGetter.h"
#include "Schedule.h"
#include "ScheduleGroupRequests.h"
#include "WaitEndedAfterSending.h"
#include "WaitInterruption.h"

namespace API {

namespace ScheduleGroupRequests = Korvanta::Communication::ScheduleGroup;

class ScheduleGroup::Impl
{
public:
    /// One kind's members, by the member's address.
    using Members = std::map<const void*, Member>;

    Members& members(Kind kind)
    {
        switch (kind) {
        case Kind::Schedule:
            return schedules;
        case Kind::HTTPClient:
            return httpClients;
        case Kind::Stream:
            break;
        }
        return streams;
    }

    /// One entry of a member in a group.
    struct Holding {
        ScheduleGroup* group;
        Kind kind;
        const void* address;
    };
    using Holdings = std::unordered_map<const GroupSchedulableObject*, std::vector<Holding>>;

    /// The entries of every member in every group, by member, so that a member finds its groups
    /// without a walk over the members of all groups, and an object in no group finds nothing.
    /// Never destroyed: members may still die while the process exits.
    static Holdings& holdings()
    {
        static auto* held = new Holdings();
        return *held;
    }

    /// Records the entry of `link` under `address` in `group`. May throw std::bad_alloc.
    static void hold(const GroupSchedulableObject* link, ScheduleGroup* group, Kind kind, const void* address)
    {
        holdings()[link].push_back(Holding{group, kind, address});
    }

    /// Forgets that entry. Does not throw.
    static void release(const GroupSchedulableObject* link, const ScheduleGroup* group, Kind kind,
                        const void* address) noexcept
    {
        const auto found = holdings().find(link);
        if (found == holdings().end())
            return;
        std::vector<Holding>& entries = found->second;
        for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
            if (entry->group == group && entry->kind == kind && entry->address == address) {
                entries.erase(entry);
                break;
            }
        }
        if (entries.empty())
            holdings().erase(found);
    }

    /// Clears the group link of every member, kind by kind in the given order (which names every
    /// kind), then drops them.
    void clear(const ScheduleGroup* group, std::initializer_list<Kind> order) noexcept
    {
        for (Kind kind : order) {
            for (auto& entry : members(kind)) {
                entry.second.link->ForgetScheduleGroup();
                release(entry.second.link, group, kind, entry.first);
            }
        }
        schedules.clear();
        httpClients.clear();
        streams.clear();
    }

    Members schedules;
    Members httpClients;
    Members streams;
    ScheduleGroupStatus status = ScheduleGroupStatus::Configuration;
    /// The operation (by the status it leads to) whose last call ended before every server of
    /// the members took it, and the servers that took it then: the same operation made again
    /// sends only to the others. Empty while no operation is cut short; emptied when one
    /// completes and when a member is added; a call that no server took leaves it as it was, and
    /// so does a Prepare cut short while a Start is under way (its servers still run). A
    /// member that leaves the group changes nothing: a server that took the operation for its
    /// members holds it for those that stay.
    /// The servers of a Start so run their members while the group reads Prepared: a Stop goes
    /// to them alone, and each that takes it leaves the record (which stays the Start's);
    /// adding a member, which would lose them, is refused while one of them holds a member.
    ScheduleGroupStatus underWay = ScheduleGroupStatus::Configuration;
    std::vector<const PacketvaneServer*> reached;

    /// Whether servers run a Start cut short (see `underWay`). Does not throw.
    bool startUnderWay() const noexcept
    {
        return underWay == ScheduleGroupStatus::Started && !reached.empty();
    }

    /// Whether a server that runs a Start cut short still holds a member: adding a member would
    /// leave that server running out of the group's reach. A member whose server cannot be found
    /// is not counted (the group cannot reach it either). Does not throw.
    bool startRunsMembers() const noexcept
    {
        if (!startUnderWay())
            return false;
        for (const Members* kind : {&streams, &httpClients, &schedules}) {
            for (const auto& entry : *kind) {
                try {
                    const PacketvaneServer* server = entry.second.server();
                    if (std::find(reached.begin(), reached.end(), server) != reached.end())
                        return true;
                } catch (...) {
                }
            }
        }
        return false;
    }
};

namespace {

/// The refusal of a member added while servers run a Start cut short. Its message is the one of
/// a group that runs, with the reason and the way out as its info.
PrivateExceptions::ScheduleNotPrepared StartRunningRefusal()
{
    PrivateExceptions::ScheduleNotPrepared refusal(
        "MembersAdd is refused while servers that took a Start cut short hold members of the group; Stop stops them");
    refusal.setPrivateName("ScheduleAlreadyRunning");
    return refusal;
}

} // namespace

ScheduleGroup::ScheduleGroup(Packetvane& root) : AbstractObject(root, "ScheduleGroup"), mImpl(std::make_unique<Impl>())
{
}

ScheduleGroup::~ScheduleGroup()
{
    mImpl->clear(this, {Kind::Schedule, Kind::HTTPClient, Kind::Stream});
}

bool ScheduleGroup::Initialize()
{
    RegisterAttribute("Number of members", &ScheduleGroup::MembersLengthGet);
    RegisterAttribute("Status", [this] { return ConvertScheduleGroupStatusToString(StatusGet()); });
    return AbstractObject::Initialize();
}

bool ScheduleGroup::Finalize()
{
    mImpl->clear(this, {Kind::Schedule, Kind::HTTPClient, Kind::Stream});
    return AbstractObject::Finalize();
}

void ScheduleGroup::MembersAdd(Schedule& schedule)
{
    addMember(Kind::Schedule, &schedule, Describe(schedule, [&schedule] { return schedule.ServerGet(); }));
}

void ScheduleGroup::MembersRemove(Schedule& schedule)
{
    removeMember(Kind::Schedule, &schedule);
}

void ScheduleGroup::MembersRemove(HTTPClient& client)
{
    removeMember(Kind::HTTPClient, &client);
}

void ScheduleGroup::MembersRemove(Stream& stream)
{
    removeMember(Kind::Stream, &stream);
}

void ScheduleGroup::MembersRemove(GroupSchedulableObject& object)
{
    // Admitted as the removal of a member of a given kind is, even for an object that is none.
    Detail::Engagement::Admit(*this);
    // An object is a member of one kind at most: look for it as each kind in turn.
    const auto found = Impl::holdings().find(&object);
    if (found == Impl::holdings().end())
        return;
    for (Kind kind : {Kind::HTTPClient, Kind::Schedule, Kind::Stream}) {
        for (const Impl::Holding& entry : found->second) {
            if (entry.group == this && entry.kind == kind) {
                removeMember(kind, entry.address);
                return;
            }
        }
    }
}

void ScheduleGroup::MembersClear()
{
    // The group's waiting requests work on the members: admitted before any member goes.
    Detail::Engagement::Admit(*this);
    mImpl->clear(this, {Kind::Stream, Kind::HTTPClient, Kind::Schedule});
}

std::vector<AbstractObject*> ScheduleGroup::MembersGet() const
{
    std::vector<AbstractObject*> members;
    members.reserve(mImpl->httpClients.size() + mImpl->streams.size());
    for (const Impl::Members* kind : {&mImpl->httpClients, &mImpl->streams}) {
        for (const auto& entry : *kind)
            members.push_back(entry.second.object);
    }
    return members;
}

int64_t ScheduleGroup::MembersLengthGet() const noexcept
{
    return static_cast<int64_t>(mImpl->httpClients.size() + mImpl->streams.size());
}

void ScheduleGroup::Prepare()
{
    sendToServers<ScheduleGroupRequests::Prepare>(ScheduleGroupStatus::Prepared);
}

void ScheduleGroup::Start()
{
    if (mImpl->status != ScheduleGroupStatus::Prepared)
        throw PrivateExceptions::ScheduleNotPrepared();
    sendToServers<ScheduleGroupRequests::Start>(ScheduleGroupStatus::Started);
}

void ScheduleGroup::Stop()
{
    if (mImpl->status != ScheduleGroupStatus::Started && !mImpl->startUnderWay())
        throw PrivateExceptions::ScheduleNotPrepared();
    sendToServers<ScheduleGroupRequests::Stop>(ScheduleGroupStatus::Stopped);
}

ScheduleGroupStatus ScheduleGroup::StatusGet() const noexcept
{
    return mImpl->status;
}

void ScheduleGroup::MemberDestroyed(GroupSchedulableObject& object) noexcept
{
    Impl::Holdings& holdings = Impl::holdings();
    const auto found = holdings.find(&object);
    if (found == holdings.end())
        return;
    for (const Impl::Holding& entry : found->second)
        entry.group->mImpl->members(entry.kind).erase(entry.address);
    holdings.erase(found);
}

PacketvaneServer* ScheduleGroup::PortServer(PacketvanePort* port)
{
    if (port == nullptr)
        throw std::runtime_error("There is no server");
    return port->ServerGet();
}

void ScheduleGroup::addMember(Kind kind, const void* address, Member member)
{
    Detail::Engagement::Admit(*this);
    if (mImpl->status == ScheduleGroupStatus::Started)
        throw PrivateExceptions::ScheduleNotPrepared();
    if (mImpl->startRunsMembers())
        throw StartRunningRefusal();
    GroupSchedulableObject* link = member.link;
    Impl::Members& members = mImpl->members(kind);
    const auto added = members.emplace(address, std::move(member));
    if (added.second) {
        try {
            Impl::hold(link, this, kind, address);
        } catch (...) {
            members.erase(added.first);
            throw;
        }
    }
    mImpl->status = ScheduleGroupStatus::Configuration;
    // The member's server has not taken what the others took: every operation starts over.
    mImpl->reached.clear();
}

void ScheduleGroup::removeMember(Kind kind, const void* address)
{
    // The group and the member are admitted before the member goes: a group's waiting request
    // works on its members.
    Detail::Engagement::Admit(*this);
    Impl::Members& members = mImpl->members(kind);
    const auto found = members.find(address);
    if (found == members.end())
        return;
    Detail::Engagement::Admit(*found->second.object);
    GroupSchedulableObject* link = found->second.link;
    members.erase(found);
    Impl::release(link, this, kind, address);
    link->ForgetScheduleGroup();
}

template <class Request>
void ScheduleGroup::sendToServers(ScheduleGroupStatus reaching)
{
    // The group is engaged for the whole call: a wait that ends with the group gone leaves what
    // it holds alone.
    const Detail::Engagement sending(*this);
    // The record this call leaves when it is cut short. The servers that took this operation in
    // a call of it that ended early get nothing again; a Stop while servers run a Start cut short
    // goes to those servers alone, and each that takes it leaves the Start's record.
    const bool ending = reaching == ScheduleGroupStatus::Stopped && mImpl->startUnderWay();
    std::vector<const PacketvaneServer*> record;
    if (mImpl->underWay == reaching || ending)
        record = mImpl->reached;
    const auto recorded = [&record](const PacketvaneServer* server) {
        return std::find(record.begin(), record.end(), server) != record.end();
    };
    // Notes that the server took the request. Does not throw (the record has room).
    const auto took = [&](const PacketvaneServer* server) noexcept {
        if (ending)
            record.erase(std::find(record.begin(), record.end(), server));
        else
            record.push_back(server);
    };

    // Every member's server is looked up, and every member to be sent admitted, before anything
    // is sent: a refusal reaches none of the servers. The requests work on those members: each
    // stays engaged until the last answer, the group by each request of its own.
    struct Share {
        std::vector<Korvanta::RPC::RemoteId> ids;
        std::vector<std::pair<Kind, const void*>> members;
    };
    std::map<PacketvaneServer*, Share> byServer;
    Detail::Engagement::Several working(mImpl->streams.size() + mImpl->httpClients.size() + mImpl->schedules.size());
    for (Kind kind : {Kind::Stream, Kind::HTTPClient, Kind::Schedule}) {
        for (const auto& entry : mImpl->members(kind)) {
            PacketvaneServer* server = entry.second.server();
            if (server == nullptr)
                throw std::runtime_error("There is no server");
            if (recorded(server) != ending)
                continue;
            working.Add(*entry.second.object);
            Share& share = byServer[server];
            share.ids.push_back(entry.second.identity->getRemoteId());
            share.members.emplace_back(kind, entry.first);
        }
    }
    record.reserve(record.size() + byServer.size());

    // Keeps what the servers hold when the call ends, the servers from `rest` on not having taken
    // the operation (none when it completes): the status it leads to once none of those holds
    // a member still (a member destroyed meanwhile has left the group), the record otherwise (a
    // Stop that ends a Start leaves that Start under way; a Prepare cut short while a Start is
    // under way leaves the Start's record, whose servers still run). The group's members are
    // looked up by address only: a new object at the address of one destroyed meanwhile cannot
    // have joined, since the group is engaged.
    const bool startKept = reaching == ScheduleGroupStatus::Prepared && mImpl->startUnderWay();
    const auto keep = [&](auto rest) noexcept {
        for (; rest != byServer.end(); ++rest) {
            for (const auto& member : rest->second.members) {
                if (mImpl->members(member.first).count(member.second) != 0) {
                    if (startKept)
                        return;
                    if (!ending)
                        mImpl->underWay = reaching;
                    mImpl->reached = std::move(record);
                    return;
                }
            }
        }
        mImpl->status = reaching;
        mImpl->underWay = ScheduleGroupStatus::Configuration;
        mImpl->reached.clear();
    };
    auto next = byServer.begin();
    try {
        // Each server's request goes out as the group's own.
        for (; next != byServer.end(); ++next) {
            Detail::DelegateSender(*this, next->first->getClient(), Korvanta::RPC::RemoteId())
                .send<Request>(next->second.ids);
            took(next->first);
        }
    } catch (...) {
        // A wait that ended early (the installed check, a deadline) came after that server's
        // request went out: the server took it too.
        if (Detail::WaitEndedAfterSending()) {
            if (sending.Lives()) {
                took(next->first);
                keep(std::next(next));
            }
            throw;
        }
        // A call that no server took (its first server refused it) leaves the status and the
        // record as they were: the servers that run a Start cut short stay the group's to stop.
        if (sending.Lives() && next != byServer.begin())
            keep(next);
        throw;
    }
    keep(byServer.end());
}

} // namespace API
