/*
 * Represents a version 1 listener session that the server has already created: MLDProtocol sends
 * the creation request and the constructor receives the resulting identifier. Listening starts or
 * stops at once through ListeningStart and ListeningStop, or by way of the schedule objects that
 * createSchedule makes.
 */
#include "MLDv1MulticastListenerSession.h"

#include "MLDv1StartListening.h"
#include "MLDv1StopListening.h"
#include "MulticastRequests.h"
#include "ScheduleFactory.h"

namespace API {

namespace MLDRequests = Korvanta::Communication::MLD;

MLDv1MulticastListenerSession::MLDv1MulticastListenerSession(MLDProtocol& protocol, const Korvanta::RPC::RemoteId& id,
                                                             Korvanta::IPv6Address address)
    : MLDMulticastListenerSession(protocol, id, MLDRequests::Version::MLDv1, address)
{
}

MLDv1MulticastListenerSession::~MLDv1MulticastListenerSession() = default;

bool MLDv1MulticastListenerSession::Initialize()
{
    return MLDMulticastListenerSession::Initialize();
}

bool MLDv1MulticastListenerSession::Finalize()
{
    return MLDMulticastListenerSession::Finalize();
}

void MLDv1MulticastListenerSession::ListeningStart()
{
    send<MLDRequests::StartListening>();
}

void MLDv1MulticastListenerSession::ListeningStop()
{
    send<MLDRequests::StopListening>();
}

Schedule* MLDv1MulticastListenerSession::createSchedule(const std::type_info& type)
{
    // The requested type selects one of the two listed classes; a new kind of version 1 schedule
    // has to be added to this list.
    return Detail::MakeSchedule<MLDv1StartListening, MLDv1StopListening>(*this, type, "MLDv1MulticastListenerSession");
}

} // namespace API
