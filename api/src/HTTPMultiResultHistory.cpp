/*
 * Keeps the history of a multi-session client or server as two growing lists of samples, one
 * cumulative and one per interval. Create() makes the variant for the owner's side, and
 * Initialize() triggers the first refresh. RefreshImpl() requests the history from that side and
 * passes the reply to setResult(), which appends a sample object for each received counter set.
 * The getters read only these local lists and send nothing.
 */
#include "HTTPMultiResultHistory.h"

#include <typeinfo>

#include "Exception.h"
#include "HTTPMultiClient.h"
#include "HTTPMultiRequests.h"
#include "HTTPMultiServer.h"
#include "HTTPMultiSideResult.h"
#include "RefreshFunctions.h"
#include "ResultSampleList.h"

namespace API {

namespace ClientRequest = Korvanta::Communication::HTTP::MultiClient;
namespace ServerRequest = Korvanta::Communication::HTTP::MultiServer;

namespace {

using HTTPMultiResultHistory_Client = Detail::HTTPMultiSideResult<HTTPMultiResultHistory, ClientRequest::GetHistory>;
using HTTPMultiResultHistory_Server = Detail::HTTPMultiSideResult<HTTPMultiResultHistory, ServerRequest::GetHistory>;

// Registers the refresh function under the concrete side type, so client and server histories each
// get their own entry. The object is returned before its Initialize() has run; the holder that
// adopts it does that.
template <class History, class Owner>
HTTPMultiResultHistory* Make(Owner& owner)
{
    HTTPMultiResultHistory* made = new History(owner);
    Detail::RegisterRefreshFunction(typeid(History), &History::RefreshObjects);
    return made;
}

using SampleList = ResultSampleList<HTTPMultiResultData>;

} // namespace

class HTTPMultiResultHistory::Impl
{
public:
    // Exactly one of the two pointers is set by the constructors below, and neither owner is
    // deleted here.
    Impl(HTTPMultiServer* serverOwner, HTTPMultiClient* clientOwner) : server(serverOwner), client(clientOwner) {}

    HTTPMultiServer* server;
    HTTPMultiClient* client;
    // Destroyed interval samples first, then the cumulative ones. Each list appends every
    // received sample without comparing.
    SampleList cumulative;
    SampleList interval;
    // Stays 0 until the first reply is stored.
    int64_t refreshTimestamp = 0;
};

HTTPMultiResultHistory* HTTPMultiResultHistory::Create(HTTPMultiClient& client)
{
    return Make<HTTPMultiResultHistory_Client>(client);
}

HTTPMultiResultHistory* HTTPMultiResultHistory::Create(HTTPMultiServer& server)
{
    return Make<HTTPMultiResultHistory_Server>(server);
}

// The history has no remote identity of its own: it uses the client's connection and remote id, so
// GetHistory is addressed to that client.
HTTPMultiResultHistory::HTTPMultiResultHistory(HTTPMultiClient& client)
    : AbstractRefreshableResult(client, "HTTPMultiResultHistory"),
      AbstractClientObject(client.getClient(), client.getRemoteId()),
      mImpl(new Impl(nullptr, &client))
{
}

HTTPMultiResultHistory::HTTPMultiResultHistory(HTTPMultiServer& server)
    : AbstractRefreshableResult(server, "HTTPMultiResultHistory"),
      AbstractClientObject(server.getClient(), server.getRemoteId()),
      mImpl(new Impl(&server, nullptr))
{
}

HTTPMultiResultHistory::~HTTPMultiResultHistory() = default;

// Refreshes before the base initialization, so a new history already holds the first reply. If
// Refresh() throws, the base step is not reached.
bool HTTPMultiResultHistory::Initialize()
{
    RegisterAttribute("RefreshTimestamp", &HTTPMultiResultHistory::RefreshTimestampGet);
    Refresh();
    return AbstractObject::Initialize();
}

bool HTTPMultiResultHistory::Finalize()
{
    return AbstractObject::Finalize();
}

// The client pointer selects the request. Both requests return the same History type, so one
// setResult() serves both sides.
void HTTPMultiResultHistory::RefreshImpl()
{
    if (mImpl->client != nullptr)
        setResult(send<ClientRequest::GetHistory>());
    else
        setResult(send<ServerRequest::GetHistory>());
}

// Replaces the timestamp but adds to the lists: two replies with 2 interval samples each leave 4,
// even if they are equal. Samples already held keep their objects and their counters.
void HTTPMultiResultHistory::setResult(const History& history)
{
    mImpl->refreshTimestamp = history.timestamp;
    for (const ClientRequest::Counters& counters : history.cumulativeSamples)
        mImpl->cumulative.Append([&] { return new HTTPMultiResultData(*this, counters); });
    for (const ClientRequest::Counters& counters : history.intervalSamples)
        mImpl->interval.Append([&] { return new HTTPMultiResultData(*this, counters); });
}

// The vector is the caller's own, but its elements point to the history's samples and are not
// copies.
std::vector<HTTPMultiResultData*> HTTPMultiResultHistory::CumulativeGet() const
{
    return mImpl->cumulative.Get();
}

std::vector<HTTPMultiResultData*> HTTPMultiResultHistory::IntervalGet() const
{
    return mImpl->interval.Get();
}

std::size_t HTTPMultiResultHistory::CumulativeLengthGet() const
{
    return mImpl->cumulative.LengthGet();
}

std::size_t HTTPMultiResultHistory::IntervalLengthGet() const
{
    return mImpl->interval.LengthGet();
}

// The index is not checked here; it is passed on as given to the list's lookup.
HTTPMultiResultData* HTTPMultiResultHistory::CumulativeGetByIndex(std::size_t index) const
{
    return Detail::WithoutValue([this, index] { return mImpl->cumulative.GetByIndex(index); });
}

HTTPMultiResultData* HTTPMultiResultHistory::IntervalGetByIndex(std::size_t index) const
{
    return Detail::WithoutValue([this, index] { return mImpl->interval.GetByIndex(index); });
}

// Searches the cumulative samples only; interval samples have their own lookup.
HTTPMultiResultData* HTTPMultiResultHistory::CumulativeGetByTime(int64_t timestamp) const
{
    return Detail::WithoutValue([this, timestamp] { return mImpl->cumulative.GetByTime(timestamp); });
}

HTTPMultiResultData* HTTPMultiResultHistory::IntervalGetByTime(int64_t timestamp) const
{
    return Detail::WithoutValue([this, timestamp] { return mImpl->interval.GetByTime(timestamp); });
}

HTTPMultiResultData* HTTPMultiResultHistory::CumulativeLatestGet() const
{
    return mImpl->cumulative.LatestGet();
}

HTTPMultiResultData* HTTPMultiResultHistory::IntervalLatestGet() const
{
    return mImpl->interval.LatestGet();
}

// Acts on the local lists alone. Nothing is sent to the server, and the refresh timestamp stays:
// after a reply stamped 5000 it still reads 5000.
void HTTPMultiResultHistory::Clear() noexcept
{
    mImpl->cumulative.Clear();
    mImpl->interval.Clear();
}

// The time carried in the latest reply, not the local time at which it arrived.
int64_t HTTPMultiResultHistory::RefreshTimestampGet() const
{
    return mImpl->refreshTimestamp;
}

} // namespace API
