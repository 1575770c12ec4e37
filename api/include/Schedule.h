#pragma once

#include <cstdint>
#include <string>

#include "AbstractObject.h"
#include "GroupSchedulableObject.h"
#include "RemoteId.h"
#include "RequestSender.h"

namespace API {

class PacketvaneServer;
class SchedulableObject;

/// The handle of one server-side schedule, owned by the object it acts for, or by whoever made it
/// for that object. The schedule exists on the server before this object is made; Finalize()
/// destroys it there. A schedule held outside its owner is detached when the owner goes: from
/// then on every operation that needs the owner (or its server) throws instead of reaching it.
/// The concrete schedule supplies the client and identifier getters (see ScheduleHelper). Used
/// from the interpreter's threads, one call at a time.
class Schedule : public AbstractObject,
                 public GroupSchedulableObject,
                 public virtual Korvanta::RPC::RequestSender
{
public:
    /// The handle of the server-side schedule `remoteId` of the owner, with an initial time to
    /// wait of 0. Sends nothing. Does not block. Throws std::runtime_error "There is no server"
    /// when no traffic server is above the owner.
    Schedule(SchedulableObject& owner, const Korvanta::RPC::RemoteId& remoteId, const std::string& className);
    /// Forgets the schedule group without touching it. Does not throw.
    ~Schedule() override;

    /// Registers "InitialTimeToWait". Does not block; may throw std::bad_alloc.
    bool Initialize() override;
    /// Destroys the schedule on the server ("Schedule.Destroy", not waited for; failures are
    /// ignored); a detached schedule sends nothing. Does not throw.
    bool Finalize() override;

    /// The owner. Do not block. Throw std::runtime_error "Schedule: its owner has been destroyed"
    /// once detached.
    SchedulableObject& GetSchedulableObject();
    const SchedulableObject& GetSchedulableObject() const;
    /// The traffic server found above the owner at construction. Does not block. Throws as
    /// GetSchedulableObject() once detached.
    PacketvaneServer* ServerGet() const;

    /// Forgets the owner, which is going: see the class comment. Called by the owner. Does not
    /// block; does not throw.
    void Detach() noexcept;
    /// Whether the owner has gone. Does not block; does not throw.
    bool IsDetached() const noexcept;

    /// The cached initial time to wait, in nanoseconds. Does not block; does not throw.
    int64_t InitialTimeToWaitGet() const;
    /// Sets the initial time to wait on the server ("Schedule.SetInitialTimeToWait") and caches it
    /// once the server accepted it. Blocks on the server; throws its remote and connection errors
    /// (the cache is then unchanged), and as GetSchedulableObject() once detached (nothing sent).
    void InitialTimeToWaitSet(int64_t nanoseconds);

    /// "Schedule.Prepare", "Schedule.Start", "Schedule.Stop". Block on the server; throw its
    /// remote and connection errors, and as GetSchedulableObject() once detached (nothing sent).
    void Prepare();
    void Start();
    void Stop();

protected:
    /// Throws as GetSchedulableObject() once detached. Does not block.
    void RequireOwner() const;

private:
    SchedulableObject* mOwner;
    PacketvaneServer* mServer;
    int64_t mInitialTimeToWait = 0;
};

} // namespace API
