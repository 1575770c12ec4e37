#include "HTTPScheduleRequestPage.h"

#include "HTTPClient.h"
#include "HTTPRequests.h"

namespace API {

namespace {

/// Creates the schedule on the server, for the client, and returns its identifier.
Korvanta::RPC::RemoteId CreateHTTPScheduleRequestPageOnServer(HTTPClient& client)
{
    return client.send<Korvanta::Communication::HTTP::Client::CreatePageRequestSchedule>();
}

} // namespace

HTTPScheduleRequestPage::HTTPScheduleRequestPage(HTTPClient& client)
    : ScheduleHelper(client, CreateHTTPScheduleRequestPageOnServer(client), "HTTPRequestPage"), mClient(client)
{
}

HTTPScheduleRequestPage::~HTTPScheduleRequestPage() = default;

bool HTTPScheduleRequestPage::Initialize()
{
    return Schedule::Initialize();
}

bool HTTPScheduleRequestPage::Finalize()
{
    return Schedule::Finalize();
}

HTTPClient& HTTPScheduleRequestPage::ClientGet() const
{
    return mClient;
}

} // namespace API
