/*
 * Holds the latest cumulative counters of a multi-session HTTP test, seen from its client or its
 * server. Create builds the object for one side and fetches at once, so a new snapshot already has
 * counters. Single refreshes go through RefreshImpl and bulk replies through AcceptResult, and
 * both end in setResult, which stores the counters and stamps them with the local clock.
 */
#include "HTTPMultiResultSnapshot.h"

#include <chrono>
#include <typeinfo>

#include "DataSize.h"
#include "HTTPMultiClient.h"
#include "HTTPMultiClock.h"
#include "HTTPMultiCounterAttributes.h"
#include "HTTPMultiCounters.h"
#include "HTTPMultiRequests.h"
#include "HTTPMultiServer.h"
#include "HTTPMultiSideResult.h"
#include "RefreshFunctions.h"

namespace API {

namespace ClientRequest = Korvanta::Communication::HTTP::MultiClient;
namespace ServerRequest = Korvanta::Communication::HTTP::MultiServer;

// Returns the clock by reference, so a caller can put another function in its place and later
// setResult calls use that one. The default gives nanoseconds since the system clock's epoch.
std::function<int64_t()>& Detail::HttpMultiClock()
{
    static std::function<int64_t()> clock = [] {
        return static_cast<int64_t>(
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
                .count());
    };
    return clock;
}

namespace {

using HTTPMultiResultSnapshot_Client =
    Detail::HTTPMultiSideResult<HTTPMultiResultSnapshot, ClientRequest::GetCumulativeSnapshot>;
using HTTPMultiResultSnapshot_Server =
    Detail::HTTPMultiSideResult<HTTPMultiResultSnapshot, ServerRequest::GetCumulativeSnapshot>;

/// A new snapshot of the owner, fetched once, with its bulk refresh registered.
template <class Snapshot, class Owner>
HTTPMultiResultSnapshot* Make(Owner& owner)
{
    // Owned by the unique_ptr during the fetch, so an exception from RefreshImpl destroys the
    // half-made snapshot.
    std::unique_ptr<Snapshot> made(new Snapshot(owner));
    made->RefreshImpl();
    // Comes after the fetch, so a snapshot whose first request throws registers nothing.
    Detail::RegisterRefreshFunction(typeid(Snapshot), &Snapshot::RefreshObjects);
    return made.release();
}

} // namespace

// Exactly one of the two owner pointers is set, and RefreshImpl picks the request by testing the
// client pointer.
class HTTPMultiResultSnapshot::Impl
{
public:
    Impl(HTTPMultiClient* clientOwner, HTTPMultiServer* serverOwner) : client(clientOwner), server(serverOwner) {}

    HTTPMultiClient* client;
    HTTPMultiServer* server;
    Detail::HTTPMultiCounters counters;
    int64_t refreshTimestamp = 0;
};

HTTPMultiResultSnapshot* HTTPMultiResultSnapshot::Create(HTTPMultiClient& client)
{
    return Make<HTTPMultiResultSnapshot_Client>(client);
}

HTTPMultiResultSnapshot* HTTPMultiResultSnapshot::Create(HTTPMultiServer& server)
{
    return Make<HTTPMultiResultSnapshot_Server>(server);
}

HTTPMultiResultSnapshot::HTTPMultiResultSnapshot(HTTPMultiClient& client)
    : AbstractRefreshableResult(client, "HTTPMultiResultSnapshot"),
      AbstractClientObject(client.getClient(), client.getRemoteId()),
      mImpl(new Impl(&client, nullptr))
{
}

HTTPMultiResultSnapshot::HTTPMultiResultSnapshot(HTTPMultiServer& server)
    : AbstractRefreshableResult(server, "HTTPMultiResultSnapshot"),
      AbstractClientObject(server.getClient(), server.getRemoteId()),
      mImpl(new Impl(nullptr, &server))
{
}

HTTPMultiResultSnapshot::~HTTPMultiResultSnapshot() = default;

bool HTTPMultiResultSnapshot::Initialize()
{
    PV_HTTP_MULTI_REGISTER_ATTRIBUTES(HTTPMultiResultSnapshot);
    return AbstractObject::Initialize();
}

bool HTTPMultiResultSnapshot::Finalize()
{
    return AbstractObject::Finalize();
}

void HTTPMultiResultSnapshot::RefreshImpl()
{
    // A send that throws never reaches setResult, so the previous counters and timestamp stay
    // together.
    if (mImpl->client != nullptr)
        setResult(send<ClientRequest::GetCumulativeSnapshot>());
    else
        setResult(send<ServerRequest::GetCumulativeSnapshot>());
}

void HTTPMultiResultSnapshot::setResult(const Counters& counters)
{
    mImpl->counters.Store(counters);
    mImpl->refreshTimestamp = Detail::HttpMultiClock()();
}

int64_t HTTPMultiResultSnapshot::RefreshTimestampGet() const
{
    return mImpl->refreshTimestamp;
}

// Gives a reference to the live counters, not a copy: a later refresh changes what the caller sees
// through it.
const Detail::HTTPMultiCounters& HTTPMultiResultSnapshot::CountersGet() const noexcept
{
    return mImpl->counters;
}

} // namespace API
