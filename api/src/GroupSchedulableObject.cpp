#include "GroupSchedulableObject.h"

#include "Engagement.h"
#include "MetaData.h"
#include "ScheduleGroup.h"

namespace API {

GroupSchedulableObject::~GroupSchedulableObject()
{
    // A member that dies leaves every group, so no group ever reaches a destroyed object.
    ScheduleGroup::MemberDestroyed(*this);
}

void GroupSchedulableObject::SetScheduleGroup(ScheduleGroup& group)
{
    // The link is only kept, and the group's requests follow it: admitted before anything
    // changes, so that a refused call keeps nothing.
    admit();
    if (mScheduleGroup == &group)
        return;
    if (mScheduleGroup != nullptr)
        mScheduleGroup->MembersRemove(*this); // which also clears the link
    mScheduleGroup = &group;
}

void GroupSchedulableObject::UnsetScheduleGroup()
{
    admit();
    ForgetScheduleGroup();
}

void GroupSchedulableObject::admit() const
{
    if (const auto* node = dynamic_cast<const MetaData*>(this))
        Detail::Engagement::Admit(*node);
}

} // namespace API
