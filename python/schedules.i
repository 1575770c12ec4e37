/* Server-side schedules, the objects that own them, and schedule groups, which prepare, start and
 * stop their members together across servers. Schedules are made by their owners and groups by
 * the root; the two delete functions never destroy an object that the library tree holds. */

%{
#include "GroupSchedulableObject.h"
#include "PacketvaneServer.h"
#include "SchedulableObject.h"
#include "Schedule.h"
#include "ScheduleGroup.h"
#include "ScheduleGroupStatus.h"
#include "Stream.h"
%}

PV_DOC(API::Schedule::InitialTimeToWaitGet, "Returns the time the schedule waits after its start before it acts.

:returns: nanoseconds (int).")
PV_DOC(API::Schedule::InitialTimeToWaitSet, "Sets the time the schedule waits after its start before it acts. Blocks until the server has
taken it.

:param nanoseconds: the time to wait.
:type nanoseconds: int

Example::

    schedule.InitialTimeToWaitSet(2 * ToNanoseconds(TimeUnit_Seconds))")
PV_DOC(API::Schedule::Prepare, "Prepares the schedule on its server, so that a start acts at once.")
PV_DOC(API::Schedule::Start, "Starts the schedule on its server.")
PV_DOC(API::Schedule::Stop, "Stops the schedule on its server.")

PV_DOC(API::GroupSchedulableObject::SetScheduleGroup, "Records the schedule group the object belongs to, leaving the group it belonged to before. It
does not add the object to the group's members (see ``ScheduleGroup.MembersAdd``).

:param group: the group.
:type group: ScheduleGroup")
PV_DOC(API::GroupSchedulableObject::UnsetScheduleGroup, "Forgets the schedule group the object belongs to, without changing the group.")

PV_DOC(API::ScheduleGroup::MembersGet, "Returns the member HTTP clients and streams of the group (schedules are not listed).

:returns: the members (tuple of AbstractObject).")
PV_DOC(API::ScheduleGroup::MembersLengthGet, "Returns the number of members that ``MembersGet`` lists.

:returns: the count (int).")
PV_DOC(API::ScheduleGroup::MembersAdd, "Adds a member to the group (once; adding it again changes nothing) and returns the group to
the configuration status.

:param member: the member.
:type member: Schedule or Stream
:raises ConfigError: while the group is started, or while a server that took a Start cut short
    still holds a member (then with the message \"ScheduleGroup is already running, can't add a
    scheduleObject\" and the reason as its info).

Example::

    group = PV().ScheduleGroupCreate()
    group.MembersAdd(schedule)
    group.Prepare()
    group.Start()")
PV_DOC(API::ScheduleGroup::MembersRemove, "Removes a member from the group and clears its group link; an object that is no member is
ignored.

:param member: the member.
:type member: Schedule")
PV_DOC(API::ScheduleGroup::MembersClear, "Removes every member from the group.")
PV_DOC(API::ScheduleGroup::Prepare, "Prepares the members on their servers, one request per server. Blocks until every server has
answered.")
PV_DOC(API::ScheduleGroup::Start, "Starts the prepared members on their servers, one request per server. Blocks until every
server has answered. A Start cut short (Ctrl-C, say) after some servers took it leaves the group
prepared while those servers run: Start again starts the others, Stop stops those servers. A
Prepare, Start or Stop that no server took (the first server refused it) leaves this as it was.

:raises ConfigError: unless the group is prepared.")
PV_DOC(API::ScheduleGroup::Stop, "Stops the started members on their servers, one request per server. Blocks until every
server has answered. After a Start cut short, it stops only the servers that took that Start;
cut short itself before each of them took it, it leaves the others for Stop (or Start) again.

:raises ConfigError: unless the group is started or servers run a Start that was cut short.")
PV_DOC(API::ScheduleGroup::StatusGet, "Returns the status of the group.

:returns: a ``ScheduleGroupStatus_*`` constant (int).

Example::

    ConvertScheduleGroupStatusToString(group.StatusGet())   # 'configure'")

/* The members of a group come back as a tuple of API objects. */
%typemap(out, noblock=1) std::vector< API::AbstractObject * > MembersGet {
  PythonBinding::FollowElements(&$1);
  %set_output(swig::from(static_cast< std::vector< API::AbstractObject * > >($1)));
}

namespace API {

class ScheduleGroup;
class HTTPClient;
class Stream;

%nodefaultctor Schedule;
%nodefaultdtor Schedule;
class Schedule : public API::AbstractObject
{
public:
    int64_t InitialTimeToWaitGet() const;
    void InitialTimeToWaitSet(int64_t nanoseconds);
    void Prepare();
    void Start();
    void Stop();
};

/* Destroyed without the guard; an object that the library tree holds is left alone. */
%noexception SchedulableObject::~SchedulableObject;
%nodefaultctor SchedulableObject;
class SchedulableObject : public API::AbstractObject
{
public:
    virtual ~SchedulableObject();
    virtual void ScheduleStart();
    virtual void ScheduleStop();
    virtual void ScheduleRemove(API::Schedule &schedule);
    virtual void ScheduleRemoveAll();
    virtual std::vector< API::Schedule * > ScheduleGet();
    virtual API::PacketvaneServer *ServerGet();
};

/* The base of a port's layer-2.5 entries (VLAN tags and PPPoE clients), which the port owns. */
%nodefaultctor Layer25Configuration;
%nodefaultdtor Layer25Configuration;
class Layer25Configuration : public API::AbstractObject
{
};

/* Every group-schedulable object (a schedule, a stream, an HTTP client) belongs to the library
 * tree: the delete function destroys none. */
%typemap(check, noblock=1, fragment="PvReleaseOwnedObject,PvCheckHeld") API::GroupSchedulableObject *self {
  PV_HELD_CHECK
  if (PV_IS_DESTRUCTOR)
    $1 = 0;
}
%noexception GroupSchedulableObject::~GroupSchedulableObject;
%nodefaultctor GroupSchedulableObject;
class GroupSchedulableObject
{
public:
    virtual ~GroupSchedulableObject();
    void SetScheduleGroup(API::ScheduleGroup &group);
    void UnsetScheduleGroup();
};

%nodefaultctor ScheduleGroup;
%nodefaultdtor ScheduleGroup;
class ScheduleGroup : public API::AbstractObject
{
public:
    std::vector< API::AbstractObject * > MembersGet() const;
    int64_t MembersLengthGet() const;
    void MembersAdd(API::Schedule &member);
    void MembersAdd(API::HTTPClient &member);
    void MembersAdd(API::Stream &member);
    void MembersRemove(API::Schedule &member);
    void MembersRemove(API::HTTPClient &member);
    void MembersRemove(API::Stream &member);
    void MembersRemove(API::GroupSchedulableObject &member);
    void MembersClear();
    void Prepare();
    void Start();
    void Stop();
    API::ScheduleGroupStatus StatusGet() const;
};

std::string ConvertScheduleGroupStatusToString(API::ScheduleGroupStatus status);

}
