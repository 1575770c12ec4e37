#include "ScheduleGroup.h"

#include <initializer_list>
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
#include "SendThenKeep.h"

namespace API {

namespace Request = Korvanta::Communication::ScheduleGroup;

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
};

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
    // Set also when a handler's destruction ended a wait after the requests went out, so that
    // the status tells what the servers took.
    Detail::SendThenKeep(*this, mImpl->status, ScheduleGroupStatus::Prepared,
                         [this] { sendToServers<Request::Prepare>(); });
}

void ScheduleGroup::Start()
{
    if (mImpl->status != ScheduleGroupStatus::Prepared)
        throw PrivateExceptions::ScheduleNotPrepared();
    Detail::SendThenKeep(*this, mImpl->status, ScheduleGroupStatus::Started,
                         [this] { sendToServers<Request::Start>(); });
}

void ScheduleGroup::Stop()
{
    if (mImpl->status != ScheduleGroupStatus::Started)
        throw PrivateExceptions::ScheduleNotPrepared();
    Detail::SendThenKeep(*this, mImpl->status, ScheduleGroupStatus::Stopped,
                         [this] { sendToServers<Request::Stop>(); });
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
void ScheduleGroup::sendToServers()
{
    // Every member's server is looked up, and every member admitted, before anything is sent: a
    // refusal reaches none of the servers. The requests work on the members: each member stays
    // engaged until the last answer, the group by each request of its own.
    std::map<PacketvaneServer*, std::vector<Korvanta::RPC::RemoteId>> byServer;
    Detail::Engagement::Several working(mImpl->streams.size() + mImpl->httpClients.size() + mImpl->schedules.size());
    for (const Impl::Members* kind : {&mImpl->streams, &mImpl->httpClients, &mImpl->schedules}) {
        for (const auto& entry : *kind) {
            PacketvaneServer* server = entry.second.server();
            if (server == nullptr)
                throw std::runtime_error("There is no server");
            working.Add(*entry.second.object);
            byServer[server].push_back(entry.second.identity->getRemoteId());
        }
    }
    Detail::Engagement::Admit(*this);
    // Each server's request goes out as the group's own.
    for (const auto& group : byServer)
        Detail::DelegateSender(*this, group.first->getClient(), Korvanta::RPC::RemoteId()).send<Request>(group.second);
}

} // namespace API
