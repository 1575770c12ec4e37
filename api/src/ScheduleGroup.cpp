#include "ScheduleGroup.h"

#include <initializer_list>
#include <map>
#include <set>
#include <stdexcept>
#include <utility>

#include "Client.h"
#include "Exception.h"
#include "GroupSchedulableObject.h"
#include "Packetvane.h"
#include "PacketvanePort.h"
#include "PacketvaneServer.h"
#include "RemoteIdGetter.h"
#include "Schedule.h"
#include "ScheduleGroupRequests.h"

namespace API {

namespace Request = Korvanta::Communication::ScheduleGroup;

namespace {

/// Every group alive, so that a destroyed member can leave all of them. Never destroyed: members
/// may still die while the process exits.
std::set<ScheduleGroup*>& LiveGroups()
{
    static auto* groups = new std::set<ScheduleGroup*>();
    return *groups;
}

} // namespace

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

    /// Clears the group link of every member, kind by kind in the given order, then drops them.
    void clear(std::initializer_list<Kind> order) noexcept
    {
        for (Kind kind : order) {
            for (auto& entry : members(kind))
                entry.second.link->UnsetScheduleGroup();
        }
        schedules.clear();
        httpClients.clear();
        streams.clear();
    }

    /// Erases the entries of the object, whatever their kind.
    void forget(const GroupSchedulableObject* object) noexcept
    {
        for (Members* kind : {&schedules, &httpClients, &streams}) {
            for (auto entry = kind->begin(); entry != kind->end();) {
                if (entry->second.link == object) {
                    entry = kind->erase(entry);
                } else {
                    ++entry;
                }
            }
        }
    }

    Members schedules;
    Members httpClients;
    Members streams;
    ScheduleGroupStatus status = ScheduleGroupStatus::Configuration;
};

ScheduleGroup::ScheduleGroup(Packetvane& root) : AbstractObject(root, "ScheduleGroup"), mImpl(std::make_unique<Impl>())
{
    LiveGroups().insert(this);
}

ScheduleGroup::~ScheduleGroup()
{
    LiveGroups().erase(this);
    mImpl->clear({Kind::Schedule, Kind::HTTPClient, Kind::Stream});
}

bool ScheduleGroup::Initialize()
{
    RegisterAttribute("Number of members", &ScheduleGroup::MembersLengthGet);
    RegisterAttribute("Status", [this] { return ConvertScheduleGroupStatusToString(StatusGet()); });
    return AbstractObject::Initialize();
}

bool ScheduleGroup::Finalize()
{
    mImpl->clear({Kind::Schedule, Kind::HTTPClient, Kind::Stream});
    return AbstractObject::Finalize();
}

void ScheduleGroup::MembersAdd(Schedule& schedule)
{
    addMember(Kind::Schedule, &schedule, Describe(schedule, [&schedule] { return schedule.ServerGet(); }));
}

void ScheduleGroup::MembersRemove(Schedule& schedule) noexcept
{
    removeMember(Kind::Schedule, &schedule);
}

void ScheduleGroup::MembersRemove(HTTPClient& client) noexcept
{
    removeMember(Kind::HTTPClient, &client);
}

void ScheduleGroup::MembersRemove(Stream& stream) noexcept
{
    removeMember(Kind::Stream, &stream);
}

void ScheduleGroup::MembersRemove(GroupSchedulableObject& object) noexcept
{
    // An object is a member of one kind at most: look for it as each kind in turn.
    for (Kind kind : {Kind::HTTPClient, Kind::Schedule, Kind::Stream}) {
        for (const auto& entry : mImpl->members(kind)) {
            if (entry.second.link == &object) {
                removeMember(kind, entry.first);
                return;
            }
        }
    }
}

void ScheduleGroup::MembersClear() noexcept
{
    mImpl->clear({Kind::Stream, Kind::HTTPClient, Kind::Schedule});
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
    sendToServers<Request::Prepare>();
    mImpl->status = ScheduleGroupStatus::Prepared;
}

void ScheduleGroup::Start()
{
    if (mImpl->status != ScheduleGroupStatus::Prepared)
        throw PrivateExceptions::ScheduleNotPrepared();
    sendToServers<Request::Start>();
    mImpl->status = ScheduleGroupStatus::Started;
}

void ScheduleGroup::Stop()
{
    if (mImpl->status != ScheduleGroupStatus::Started)
        throw PrivateExceptions::ScheduleNotPrepared();
    sendToServers<Request::Stop>();
    mImpl->status = ScheduleGroupStatus::Stopped;
}

ScheduleGroupStatus ScheduleGroup::StatusGet() const noexcept
{
    return mImpl->status;
}

void ScheduleGroup::MemberDestroyed(GroupSchedulableObject& object) noexcept
{
    for (ScheduleGroup* group : LiveGroups())
        group->mImpl->forget(&object);
}

PacketvaneServer* ScheduleGroup::PortServer(PacketvanePort* port)
{
    if (port == nullptr)
        throw std::runtime_error("There is no server");
    return port->ServerGet();
}

void ScheduleGroup::addMember(Kind kind, const void* address, Member member)
{
    if (mImpl->status == ScheduleGroupStatus::Started)
        throw PrivateExceptions::ScheduleNotPrepared();
    mImpl->members(kind).emplace(address, std::move(member));
    mImpl->status = ScheduleGroupStatus::Configuration;
}

void ScheduleGroup::removeMember(Kind kind, const void* address) noexcept
{
    Impl::Members& members = mImpl->members(kind);
    const auto found = members.find(address);
    if (found == members.end())
        return;
    GroupSchedulableObject* link = found->second.link;
    members.erase(found);
    link->UnsetScheduleGroup();
}

template <class Request>
void ScheduleGroup::sendToServers()
{
    // Every member's server is looked up before anything is sent.
    std::map<PacketvaneServer*, std::vector<Korvanta::RPC::RemoteId>> byServer;
    for (const Impl::Members* kind : {&mImpl->streams, &mImpl->httpClients, &mImpl->schedules}) {
        for (const auto& entry : *kind) {
            PacketvaneServer* server = entry.second.server();
            if (server == nullptr)
                throw std::runtime_error("There is no server");
            byServer[server].push_back(entry.second.identity->getRemoteId());
        }
    }
    for (const auto& group : byServer)
        group.first->getClient().send<Request>(group.second);
}

} // namespace API
