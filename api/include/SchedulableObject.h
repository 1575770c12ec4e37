#pragma once

#include <string>
#include <typeinfo>
#include <vector>

#include "AbstractObject.h"
#include "ChildObjects.h"
#include "ClientGetter.h"

namespace API {

class PacketvaneServer;
class Schedule;

/// An object on whose behalf a traffic server runs timed actions (schedules): owns them in order
/// of addition and starts, stops, lists and removes them. The concrete class supplies the client
/// (ClientGetter) through its client-object base and creates its kinds of schedule. Used from the
/// interpreter's threads, one call at a time.
class SchedulableObject : public AbstractObject, public virtual Korvanta::RPC::ClientGetter
{
public:
    /// No schedules. Does not block; may throw std::bad_alloc.
    SchedulableObject(AbstractObject& parent, const std::string& className);
    /// Releases the schedules still held, last added first, and detaches the schedules made for
    /// this object that others hold (Schedule::Detach). Does not throw.
    ~SchedulableObject() override;

    /// Nothing of its own. Does not block; does not throw.
    bool Initialize() override;
    /// Removes every schedule (destroying each on the server without waiting), last added first,
    /// and detaches the schedules made for this object that others hold. Does not throw.
    bool Finalize() override;

    /// Start() (Stop()) of each schedule in order of addition, ending at the first failure. Block
    /// on the server; throw the first failure.
    virtual void ScheduleStart();
    virtual void ScheduleStop();
    /// Finalises (destroying it on the server without waiting) and deletes the schedule if this
    /// object holds it; otherwise does nothing. Does not throw.
    virtual void ScheduleRemove(Schedule& schedule);
    /// Removes every schedule, last added first. Does not throw.
    virtual void ScheduleRemoveAll();
    /// The schedules in order of addition (the object keeps ownership). Does not block; may throw
    /// std::bad_alloc.
    virtual std::vector<Schedule*> ScheduleGet();
    /// The nearest traffic server above this object. Does not block. Throws std::runtime_error
    /// "There is no server" when there is none.
    virtual PacketvaneServer* ServerGet();
    /// A new schedule of the concrete type named by `type`, created on the server and added.
    /// Blocks on the server; throws std::runtime_error for a type the object does not know.
    virtual Schedule* createSchedule(const std::type_info& type) = 0;

protected:
    /// Takes ownership of the schedule (running its Initialize()) and appends it; returns it.
    /// Throws what Initialize() throws (the schedule is then gone).
    Schedule* addSchedule(Schedule* schedule);

private:
    /// Detaches the schedules still below this object once the list is empty.
    void DetachHeldElsewhere() noexcept;

    ChildObjects<Schedule> mSchedules;
};

} // namespace API
