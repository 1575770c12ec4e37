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

/// The handle of one server-side schedule, owned by the object it acts for. The schedule exists on
/// the server before this object is made; Finalize() destroys it there. The concrete schedule
/// supplies the client and identifier getters (see ScheduleHelper). Used from the interpreter's
/// threads, one call at a time.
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
    /// ignored). Does not throw.
    bool Finalize() override;

    /// The owner. Do not block; do not throw.
    SchedulableObject& GetSchedulableObject();
    const SchedulableObject& GetSchedulableObject() const;
    /// The traffic server found above the owner at construction. Does not block; does not throw.
    PacketvaneServer* ServerGet() const;

    /// The cached initial time to wait, in nanoseconds. Does not block; does not throw.
    int64_t InitialTimeToWaitGet() const;
    /// Sets the initial time to wait on the server ("Schedule.SetInitialTimeToWait") and caches it
    /// once the server accepted it. Blocks on the server; throws its remote and connection errors
    /// (the cache is then unchanged).
    void InitialTimeToWaitSet(int64_t nanoseconds);

    /// "Schedule.Prepare", "Schedule.Start", "Schedule.Stop". Block on the server; throw its
    /// remote and connection errors.
    void Prepare();
    void Start();
    void Stop();

private:
    SchedulableObject& mOwner;
    PacketvaneServer* mServer;
    int64_t mInitialTimeToWait = 0;
};

} // namespace API
