/*
 * Keeps the schedules attached to an object and passes start and stop on to each of them. Adding,
 * removing and listing go through one schedule list. On Finalize and on destruction the list is
 * emptied first, then schedules that remain as children are detached, so they no longer point to
 * this object or its server.
 */
#include "SchedulableObject.h"

#include <stdexcept>
#include <vector>

#include "Engagement.h"
#include "PacketvaneServer.h"
#include "Schedule.h"

namespace API {

SchedulableObject::SchedulableObject(AbstractObject& parent, const std::string& className)
    : AbstractObject(parent, className)
{
}

SchedulableObject::~SchedulableObject()
{
    mSchedules.Clear();
    DetachHeldElsewhere();
}

bool SchedulableObject::Initialize()
{
    return AbstractObject::Initialize();
}

bool SchedulableObject::Finalize()
{
    // This must precede the detaching: a detached schedule sends no Destroy request when it is
    // finalized.
    mSchedules.Clear();
    DetachHeldElsewhere();
    return AbstractObject::Finalize();
}

void SchedulableObject::DetachHeldElsewhere() noexcept
{
    // Called once the list is empty: every schedule still below this object is held elsewhere.
    for (MetaData* child : GetMetaDataChildren())
        if (auto* schedule = dynamic_cast<Schedule*>(child))
            schedule->Detach();
}

Schedule* SchedulableObject::addSchedule(Schedule* schedule)
{
    return mSchedules.Add(schedule);
}

void SchedulableObject::ScheduleStart()
{
    // The object is used until the last schedule has started: none of its schedules goes
    // meanwhile.
    const Detail::Engagement starting(*this);
    const std::vector<Schedule*> schedules = mSchedules.Get();
    // All schedules are admitted before the first starts, so a refusal here starts none. A Start
    // that throws later leaves the earlier schedules started and the rest untouched.
    Detail::Engagement::AdmitEach(schedules);
    for (Schedule* schedule : schedules)
        schedule->Start();
}

void SchedulableObject::ScheduleStop()
{
    const Detail::Engagement stopping(*this); // see ScheduleStart
    const std::vector<Schedule*> schedules = mSchedules.Get();
    Detail::Engagement::AdmitEach(schedules);
    for (Schedule* schedule : schedules)
        schedule->Stop();
}

void SchedulableObject::ScheduleRemove(Schedule& schedule)
{
    mSchedules.Remove(schedule);
}

void SchedulableObject::ScheduleRemoveAll()
{
    mSchedules.RemoveAll();
}

std::vector<Schedule*> SchedulableObject::ScheduleGet()
{
    return mSchedules.Get();
}

// Returns the nearest server above this object, or throws when there is none. The Schedule
// constructor calls this, so a schedule cannot be made for an object outside a server's tree.
PacketvaneServer* SchedulableObject::ServerGet()
{
    for (AbstractObject* ancestor = ParentGet(); ancestor != nullptr; ancestor = ancestor->ParentGet())
        if (auto* server = dynamic_cast<PacketvaneServer*>(ancestor))
            return server;
    throw std::runtime_error("There is no server");
}

} // namespace API
