/*
 * Creates a stop schedule on the server through the session and gives its identifier to
 * ScheduleHelper, which supplies the remaining behaviour.
 */
#include "MLDv1StopListening.h"

#include "MLDv1MulticastListenerSession.h"
#include "MulticastRequests.h"

namespace API {

MLDv1StopListening::MLDv1StopListening(MLDv1MulticastListenerSession& session)
    : ScheduleHelper<MLDv1StopListening>(session, session.send<Korvanta::Communication::MLD::CreateStopSchedule>(),
                                         "MLDv1StopListening")
{
}

MLDv1StopListening::~MLDv1StopListening() = default;

} // namespace API
