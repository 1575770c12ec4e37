#include "Schedule.h"

#include "Client.h"
#include "Duration.h"
#include "SchedulableObject.h"
#include "ScheduleRequests.h"

namespace API {

namespace Request = Korvanta::Communication::Schedule;

// The identifier is kept by the concrete schedule's client object (see ScheduleHelper), whose getters
// the requests use.
Schedule::Schedule(SchedulableObject& owner, const Korvanta::RPC::RemoteId& /*remoteId*/, const std::string& className)
    : AbstractObject(owner, className), mOwner(owner), mServer(owner.ServerGet())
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
    send_no_return<Request::Destroy>();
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
    send<Request::SetInitialTimeToWait>(static_cast<long long>(nanoseconds));
    mInitialTimeToWait = nanoseconds;
}

void Schedule::Prepare()
{
    send<Request::Prepare>();
}

void Schedule::Start()
{
    send<Request::Start>();
}

void Schedule::Stop()
{
    send<Request::Stop>();
}

} // namespace API
