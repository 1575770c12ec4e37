#pragma once

#include "ScheduleHelper.h"

namespace API {

class HTTPClient;

/// The server-side schedule that starts an HTTP client's request after the schedule's initial time
/// to wait. Made by the client when its start type becomes scheduled (HTTPClient::createSchedule)
/// and owned by it; destroying it destroys the schedule on the server ("Schedule.Destroy", not
/// waited for). Used from the interpreter's threads, one call at a time.
class HTTPScheduleRequestPage : public ScheduleHelper<HTTPScheduleRequestPage>
{
public:
    /// Creates the schedule on the server ("HTTP.Client.CreatePageRequestSchedule" with the
    /// client's identifier). Blocks on the server; throws its remote and connection errors, and no
    /// object comes into being.
    explicit HTTPScheduleRequestPage(HTTPClient& client);
    /// Sends nothing; does not throw.
    ~HTTPScheduleRequestPage() override;

    /// Registers "InitialTimeToWait". Does not block; may throw std::bad_alloc.
    bool Initialize() override;
    /// Destroys the schedule on the server (not waited for). Does not throw.
    bool Finalize() override;

    /// The client the schedule starts. Does not block; does not throw.
    HTTPClient& ClientGet() const;

private:
    HTTPClient& mClient;
};

} // namespace API
