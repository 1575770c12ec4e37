#include "GroupSchedulableObject.h"

#include "ScheduleGroup.h"

namespace API {

GroupSchedulableObject::~GroupSchedulableObject()
{
    // A member that dies leaves every group, so no group ever reaches a destroyed object.
    ScheduleGroup::MemberDestroyed(*this);
}

void GroupSchedulableObject::SetScheduleGroup(ScheduleGroup& group)
{
    if (mScheduleGroup == &group)
        return;
    if (mScheduleGroup != nullptr)
        mScheduleGroup->MembersRemove(*this); // which also clears the link
    mScheduleGroup = &group;
}

void GroupSchedulableObject::UnsetScheduleGroup() noexcept
{
    mScheduleGroup = nullptr;
}

} // namespace API
