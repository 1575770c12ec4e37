#pragma once

#include "ScheduleHelper.h"

namespace API {

class MLDv1MulticastListenerSession;

/// A schedule that stops listening on the address of an MLD version 1 listener session when it runs, mirrored on the
/// server. Scripts make it for a session and own it; if the session goes first, the schedule is detached (see
/// Schedule). Used from one thread at a time.
class MLDv1StopListening : public ScheduleHelper<MLDv1StopListening>
{
public:
    /// Creates the schedule on the server ("MLD.CreateStopSchedule" with the session's identifier), object name
    /// "MLDv1StopListening". Blocks on the server; throws its remote and connection errors, and no schedule comes
    /// into being then.
    explicit MLDv1StopListening(MLDv1MulticastListenerSession& session);
    /// Sends nothing (a schedule never finalised stays on the server); does not throw.
    ~MLDv1StopListening() override;
};

} // namespace API
