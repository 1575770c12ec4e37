#pragma once

#include "ScheduleHelper.h"

namespace API {

class MLDv1MulticastListenerSession;

/// A schedule that starts listening on the address of an MLD version 1 listener session when it runs, mirrored on the
/// server. Scripts make it for a session and own it; if the session goes first, the schedule is detached (see
/// Schedule). Used from one thread at a time.
class MLDv1StartListening : public ScheduleHelper<MLDv1StartListening>
{
public:
    /// Creates the schedule on the server ("MLD.CreateStartSchedule" with the session's identifier), object name
    /// "MLDv1StartListening". Blocks on the server; throws its remote and connection errors, and no schedule comes
    /// into being then.
    explicit MLDv1StartListening(MLDv1MulticastListenerSession& session);
    /// Sends nothing (a schedule never finalised stays on the server); does not throw.
    ~MLDv1StartListening() override;
};

} // namespace API
