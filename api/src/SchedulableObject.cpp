#include "SchedulableObject.h"

#include <stdexcept>

#include "PacketvaneServer.h"
#include "Schedule.h"

namespace API {

SchedulableObject::SchedulableObject(AbstractObject& parent, const std::string& className)
    : AbstractObject(parent, className)
{
}

SchedulableObject::~SchedulableObject() = default;

bool SchedulableObject::Initialize()
{
    return AbstractObject::Initialize();
}

bool SchedulableObject::Finalize()
{
    mSchedules.Clear();
    return AbstractObject::Finalize();
}

Schedule* SchedulableObject::addSchedule(Schedule* schedule)
{
    return mSchedules.Add(schedule);
}

void SchedulableObject::ScheduleStart()
{
    for (Schedule* schedule : mSchedules.Get())
        schedule->Start();
}

void SchedulableObject::ScheduleStop()
{
    for (Schedule* schedule : mSchedules.Get())
        schedule->Stop();
}

void SchedulableObject::ScheduleRemove(Schedule& schedule)
{
    mSchedules.Remove(schedule);
}

void SchedulableObject::ScheduleRemoveAll()
{
    mSchedules.Clear();
}

std::vector<Schedule*> SchedulableObject::ScheduleGet()
{
    return mSchedules.Get();
}

PacketvaneServer* SchedulableObject::ServerGet()
{
    for (AbstractObject* ancestor = ParentGet(); ancestor != nullptr; ancestor = ancestor->ParentGet())
        if (auto* server = dynamic_cast<PacketvaneServer*>(ancestor))
            return server;
    throw std::runtime_error("There is no server");
}

} // namespace API
