/*
 * Creates a start schedule on the server through the session and gives its identifier to
 * ScheduleHelper, which supplies the remaining behaviour.
 */
#include "MLDv1StartListening.h"

#include "MLDv1MulticastListenerSession.h"
#include "MulticastRequests.h"

namespace API {

MLDv1StartListening::MLDv1StartListening(MLDv1MulticastListenerSession& session)
    : ScheduleHelper<MLDv1StartListening>(session, session.send<Korvanta::Communication::MLD::CreateStartSchedule>(),
                                          "MLDv1StartListening")
{
}

MLDv1StartListening::~MLDv1StartListening() = default;

} // namespace API
