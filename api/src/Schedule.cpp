/*
 * Holds a schedule's initial wait and sends its requests to the server. The owner and its server
 * are stored at construction, and Detach clears both once the owner goes. From then on requests
 * throw instead of using a dead connection, while the stored wait stays readable.
 */
#include "Schedule.h"

#include <stdexcept>

#include "Client.h"
#include "Duration.h"
#include "SchedulableObject.h"
#include "ScheduleRequests.h"
#include "SendThenKeep.h"

namespace API {

namespace ScheduleRequests = Korvanta::Communication::Schedule;

// The identifier is kept by the concrete schedule's client object (see ScheduleHelper), whose getters
// the requests use.
Schedule::Schedule(SchedulableObject& owner, const Korvanta::RPC::RemoteId& /*remoteId*/, const std::string& className)
    : AbstractObject(owner, className), mOwner(&owner), mServer(owner.ServerGet())
{
}

Schedule::~Schedule()
{
    ForgetScheduleGroup();
}

bool Schedule::Initialize()
{
    RegisterAttribute("InitialTimeToWait", [this] { return Duration(mInitialTimeToWait); });
    return AbstractObject::Initialize();
}

bool Schedule::Finalize()
{
    // A detached schedule skips the Destroy request, as its server may be gone, but still
    // finalizes its base.
    if (!IsDetached())
        send_cleanup<ScheduleRequests::Destroy>();
    return AbstractObject::Finalize();
}

SchedulableObject& Schedule::GetSchedulableObject()
{
    RequireOwner();
    return *mOwner;
}

const SchedulableObject& Schedule::GetSchedulableObject() const
{
    RequireOwner();
    return *mOwner;
}

PacketvaneServer* Schedule::ServerGet() const
{
    // Throws after detachment instead of returning null. A schedule group looks up its members'
    // servers here before sending, so a detached member makes the group's operation fail with
    // nothing sent.
    RequireOwner();
    return mServer;
}

void Schedule::Detach() noexcept
{
    // Both pointers are cleared together, because IsDetached tests only the owner.
    mOwner = nullptr;
    mServer = nullptr;
}

bool Schedule::IsDetached() const noexcept
{
    return mOwner == nullptr;
}

void Schedule::RequireOwner() const
{
    // Its requests would go through the connection of a server that may be gone as well.
    if (IsDetached())
        throw std::runtime_error("Schedule: its owner has been destroyed");
}

int64_t Schedule::InitialTimeToWaitGet() const
{
    return mInitialTimeToWait;
}

void Schedule::InitialTimeToWaitSet(int64_t nanoseconds)
{
    RequireOwner();
    // The field takes the new value only once the request went out, so a failed send keeps the old
    // one.
    Detail::SendThenKeep(*this, mInitialTimeToWait, nanoseconds,
                         [&] { send<ScheduleRequests::SetInitialTimeToWait>(static_cast<long long>(nanoseconds)); });
}

void Schedule::Prepare()
{
    RequireOwner();
    send<ScheduleRequests::Prepare>();
}

void Schedule::Start()
{
    RequireOwner();
    send<ScheduleRequests::Start>();
}

void Schedule::Stop()
{
    RequireOwner();
    send<ScheduleRequests::Stop>();
}

} // namespace API
