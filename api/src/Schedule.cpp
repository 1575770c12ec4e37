#include "Schedule.h"

#include "Client.h"
#include "Duration.h"
#include "SchedulableObject.h"
#include "ScheduleRequests.h"
#include "SendRequest.h"

namespace API {

namespace Request = Korvanta::Communication::Schedule;

Schedule::Schedule(SchedulableObject& owner, const Korvanta::RPC::RemoteId& remoteId, const std::string& className)
    : AbstractObject(owner, className), mOwner(owner), mServer(owner.ServerGet()), mRemoteId(remoteId)
{
}

Schedule::~Schedule()
{
    UnsetScheduleGroup();
}

bool Schedule::Initialize()
{
    RegisterAttribute("InitialTimeToWait", [this] { return Duration(mInitialTimeToWait); });
    return AbstractObject::Initialize();
}

bool Schedule::Finalize()
{
    getClient().send_no_return<Request::Destroy>(mRemoteId);
    return AbstractObject::Finalize();
}

SchedulableObject& Schedule::GetSchedulableObject()
{
    return mOwner;
}

const SchedulableObject& Schedule::GetSchedulableObject() const
{
    return mOwner;
}

PacketvaneServer* Schedule::ServerGet() const
{
    return mServer;
}

int64_t Schedule::InitialTimeToWaitGet() const
{
    return mInitialTimeToWait;
}

void Schedule::InitialTimeToWaitSet(int64_t nanoseconds)
{
    Detail::SendRequest<Request::SetInitialTimeToWait>(getClient(), mRemoteId, static_cast<long long>(nanoseconds));
    mInitialTimeToWait = nanoseconds;
}

void Schedule::Prepare()
{
    Detail::SendRequest<Request::Prepare>(getClient(), mRemoteId);
}

void Schedule::Start()
{
    Detail::SendRequest<Request::Start>(getClient(), mRemoteId);
}

void Schedule::Stop()
{
    Detail::SendRequest<Request::Stop>(getClient(), mRemoteId);
}

} // namespace API
