#pragma once

#include <string>

#include "ClientObject.h"
#include "Proxy.h"
#include "SchedulableObject.h"
#include "Schedule.h"

namespace API {

/// Base of every concrete schedule T: adds the client object (the owner's client and the
/// schedule's identifier) and the script-side handles to Schedule.
template <class T>
class ScheduleHelper : public Schedule, public Korvanta::RPC::ClientObject<T>, public proxy::Proxiable<T>
{
public:
    /// See Schedule. Sends nothing; throws as Schedule's constructor.
    ScheduleHelper(SchedulableObject& owner, const Korvanta::RPC::RemoteId& remoteId, const std::string& className)
        : Schedule(owner, remoteId, className), Korvanta::RPC::ClientObject<T>(owner.getClient(), remoteId)
    {
    }
};

} // namespace API
