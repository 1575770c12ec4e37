#pragma once

namespace API {

class ScheduleGroup;

/// The link from a schedule, a stream or an HTTP client to the schedule group it belongs to;
/// none at construction.
class GroupSchedulableObject
{
public:
    /// No group. Does not block; does not throw.
    GroupSchedulableObject() noexcept = default;
    GroupSchedulableObject(const GroupSchedulableObject&) = delete;
    GroupSchedulableObject& operator=(const GroupSchedulableObject&) = delete;
    /// Leaves every schedule group it is a member of. Does not block; does not throw.
    virtual ~GroupSchedulableObject();

    /// Records the group. When the object belongs to another group, it first leaves that group's
    /// members; the same group again changes nothing. Does not add the object to the group's
    /// members (that is ScheduleGroup::MembersAdd). Does not block; throws ReentrantCall when the
    /// call on the object is refused (see AbstractObject), or leaving the other group is (see
    /// ScheduleGroup::MembersRemove); nothing changes then.
    void SetScheduleGroup(ScheduleGroup& group);

    /// Forgets the group without touching it. Does not block; throws ReentrantCall when the call
    /// on the object is refused (see AbstractObject; the group stays recorded then).
    void UnsetScheduleGroup();

protected:
    /// Forgets the group without admission: for the group that drops the member (its own call
    /// was admitted) and for the object's death. Does not block; does not throw.
    void ForgetScheduleGroup() noexcept { mScheduleGroup = nullptr; }

private:
    friend class ScheduleGroup;

    /// Refuses a call on the object that a waiting call rules out (see AbstractObject); an object
    /// of no tree is not refused. Does not block; throws ReentrantCall, std::bad_alloc.
    void admit() const;

    ScheduleGroup* mScheduleGroup = nullptr;
};

} // namespace API
