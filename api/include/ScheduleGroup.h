#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "AbstractObject.h"
#include "Proxy.h"
#include "ScheduleGroupStatus.h"

namespace Korvanta {
namespace RPC {
class RemoteIdGetter;
} // namespace RPC
} // namespace Korvanta

namespace API {

class GroupSchedulableObject;
class HTTPClient;
class Packetvane;
class PacketvanePort;
class PacketvaneServer;
class Schedule;
class Stream;

/// Transmit streams, HTTP clients and schedules, possibly of several traffic servers, that are
/// prepared, started and stopped together: one group request per server with that server's
/// members. The group only refers to its members (each at most once); they stay owned by their
/// parents, and a member that is destroyed leaves every group. Groups are created and owned by
/// the root. Used from the interpreter's threads, one call at a time.
class ScheduleGroup : public AbstractObject, public proxy::Proxiable<ScheduleGroup>
{
public:
    /// An empty group under the root, in status Configuration. Does not block; may throw
    /// std::bad_alloc.
    explicit ScheduleGroup(Packetvane& root);
    /// Clears the group link of every member still held. Does not throw.
    ~ScheduleGroup() override;

    /// Registers "Number of members" and "Status". Does not block; may throw std::bad_alloc.
    bool Initialize() override;
    /// Clears every member's group link and drops the members (the status stays). Does not block;
    /// does not throw.
    bool Finalize() override;

    /// Adds the member (once; adding it again changes nothing but the status) and sets the status
    /// to Configuration; an operation cut short (see Prepare()) starts over at every server. The
    /// member's own group link is not set. Sends nothing; does not block.
    /// Throws PrivateExceptions::ScheduleNotPrepared while the group is Started; the same class,
    /// with the code "ScheduleAlreadyRunning" and a message that names the cut-short Start, while a
    /// server that runs a Start cut short (see Start(); the group reads Prepared then) still holds
    /// a member, so that the group does not lose that server (nothing changes then; once none
    /// holds a member, the member is added and the group forgets them); std::bad_alloc.
    void MembersAdd(Schedule& schedule);
    // The two below are templates only so that they are compiled where the member's class is
    // complete; call them without template arguments.
    template <class Client = HTTPClient>
    void MembersAdd(HTTPClient& client)
    {
        Client& member = client;
        addMember(Kind::HTTPClient, &client, Describe(member, [&member] { return member.ServerGet(); }));
    }
    template <class Transmit = Stream>
    void MembersAdd(Stream& stream)
    {
        Transmit& member = stream;
        addMember(Kind::Stream, &stream, Describe(member, [&member] { return PortServer(member.PortGet()); }));
    }

    /// Removes the member and clears its group link; a non-member is ignored. The status stays.
    /// Does not block; throws ReentrantCall when the call on the group, or on the member, is
    /// refused (while a request of the group waits, say; nothing changes then).
    void MembersRemove(Schedule& schedule);
    void MembersRemove(HTTPClient& client);
    void MembersRemove(Stream& stream);
    /// The same for whichever kind the object is a member as (HTTP client, schedule, stream);
    /// an object that is none of the group's members is ignored.
    void MembersRemove(GroupSchedulableObject& object);

    /// Clears the group link of every member (streams, then HTTP clients, then schedules) and
    /// drops them all; the status stays. Does not block; throws ReentrantCall when refused (while
    /// a request of the group waits, say; nothing changes then).
    void MembersClear();

    /// The member HTTP clients, then the member streams, each in address order (schedules are not
    /// listed). Does not block; may throw std::bad_alloc.
    std::vector<AbstractObject*> MembersGet() const;
    /// The number of entries MembersGet() returns. Does not block; does not throw.
    int64_t MembersLengthGet() const noexcept;

    /// Sends "ScheduleGroup.Prepare" to each server of the members, in the order of the servers'
    /// addresses, with that server's identifiers (streams, then HTTP clients, then schedules, each
    /// kind in address order), waiting for each answer; then the status is Prepared. Nothing is
    /// sent for an empty group. Blocks on the servers. Throws std::runtime_error "There is no
    /// server" for a member without a traffic server (before anything is sent), the first remote
    /// or connection error (the servers before have acted, the later ones get nothing), and
    /// Korvanta::RPC::WaitInterruption::Interrupted when the installed check ended a wait (that
    /// server's request went out and counts as taken, the later ones get nothing).
    /// A call cut short so, while the group lives, leaves the status as it was unless every server
    /// that still holds members took the request (a member destroyed meanwhile has left); the
    /// group remembers the servers that took it, and the same operation called again sends only
    /// to the others (nothing to send: the status changes at once). Another operation that some
    /// server took (but for a Stop after a Start cut short, see Stop()), or adding a member, starts
    /// over; removing members does not. A call that no server took (the first server it sent to
    /// refused it) changes neither the status nor what the group remembers.
    void Prepare();
    /// The same with "ScheduleGroup.Start"; the status becomes Started once every server of the
    /// members took it. Throws PrivateExceptions::ScheduleNotPrepared unless the group is Prepared
    /// (nothing is sent), and as Prepare().
    /// A Start cut short after some servers took it leaves the status Prepared while those
    /// servers run their members: Start made again starts the others, Stop stops those servers
    /// (see Stop()), and adding a member is refused while one of them holds a member. A failed
    /// call that no server took (a Prepare refused by the first server, say) leaves all this.
    void Start();
    /// The same with "ScheduleGroup.Stop"; the status becomes Stopped once every server of the
    /// members took it. Throws PrivateExceptions::ScheduleNotPrepared unless the group is Started
    /// or servers run a Start cut short (nothing is sent), and as Prepare().
    /// After a Start cut short, Stop goes only to the servers that took that Start, and the status
    /// becomes Stopped once each of them that still holds members took it (a server whose wait
    /// was ended took it: a Stop ended in the wait of the last of them is complete). Such a Stop
    /// that ends while some of them have not taken it leaves the status Prepared, and the servers
    /// that took the Start but not the Stop run on: Stop made again stops them, Start made again
    /// starts every server but them.
    void Stop();

    /// The status. Does not block; does not throw.
    ScheduleGroupStatus StatusGet() const noexcept;

    /// Takes the object out of every group that holds it, without touching the object. Called by
    /// the destructor of every group-schedulable object, so that no group keeps a destroyed
    /// member. Does not block; does not throw.
    static void MemberDestroyed(GroupSchedulableObject& object) noexcept;

private:
    enum class Kind { Schedule, HTTPClient, Stream };

    /// How the group reaches one member.
    struct Member {
        GroupSchedulableObject* link;
        AbstractObject* object;
        const Korvanta::RPC::RemoteIdGetter* identity;
        std::function<PacketvaneServer*()> server;
    };

    template <class T, class FindServer>
    static Member Describe(T& member, FindServer findServer)
    {
        return Member{&member, &member, &member, std::move(findServer)};
    }

    /// The traffic server of a stream's port.
    static PacketvaneServer* PortServer(PacketvanePort* port);

    void addMember(Kind kind, const void* address, Member member);
    void removeMember(Kind kind, const void* address);
    /// Sends Request to the servers that have not taken it yet, then sets the status to
    /// `reaching` (see Prepare()); a Stop while servers run a Start cut short goes to them alone.
    template <class Request>
    void sendToServers(ScheduleGroupStatus reaching);

    class Impl;
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
