#include "HTTPMultiResultHistory.h"

#include <typeinfo>

#include "ChildObjects.h"
#include "Exception.h"
#include "HTTPMultiClient.h"
#include "HTTPMultiRequests.h"
#include "HTTPMultiServer.h"
#include "HTTPMultiSideResult.h"
#include "RefreshFunctions.h"

namespace API {

namespace ClientRequest = Korvanta::Communication::HTTP::MultiClient;
namespace ServerRequest = Korvanta::Communication::HTTP::MultiServer;

namespace {

using HTTPMultiResultHistory_Client = Detail::HTTPMultiSideResult<HTTPMultiResultHistory, ClientRequest::GetHistory>;
using HTTPMultiResultHistory_Server = Detail::HTTPMultiSideResult<HTTPMultiResultHistory, ServerRequest::GetHistory>;

template <class History, class Owner>
HTTPMultiResultHistory* Make(Owner& owner)
{
    HTTPMultiResultHistory* made = new History(owner);
    Detail::RegisterRefreshFunction(typeid(History), &History::RefreshObjects);
    return made;
}

/// One list of samples, oldest first: owns them, appends without comparing.
class SampleList
{
public:
    void Append(HTTPMultiResultData* sample) { index.push_back(samples.Add(sample)); }

    HTTPMultiResultData* ByIndex(std::size_t i) const
    {
        if (i >= index.size())
            throw PrivateExceptions::OutOfRange();
        return index[i];
    }

    HTTPMultiResultData* ByTime(int64_t timestamp) const
    {
        for (HTTPMultiResultData* sample : index) {
            if (sample->TimestampGet() == timestamp)
                return sample;
        }
        throw PrivateExceptions::OutOfRange();
    }

    HTTPMultiResultData* Latest() const
    {
        if (index.empty())
            throw PrivateExceptions::OutOfRange();
        return index.back();
    }

    void Clear() noexcept
    {
        index.clear();
        samples.Clear();
    }

    std::vector<HTTPMultiResultData*> index;
    ChildObjects<HTTPMultiResultData> samples;
};

} // namespace

class HTTPMultiResultHistory::Impl
{
public:
    Impl(HTTPMultiServer* serverOwner, HTTPMultiClient* clientOwner) : server(serverOwner), client(clientOwner) {}

    HTTPMultiServer* server;
    HTTPMultiClient* client;
    // Destroyed interval samples first, then the cumulative ones.
    SampleList cumulative;
    SampleList interval;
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

void HTTPMultiResultHistory::RefreshImpl()
{
    if (mImpl->client != nullptr)
        setResult(send<ClientRequest::GetHistory>());
    else
        setResult(send<ServerRequest::GetHistory>());
}

void HTTPMultiResultHistory::setResult(const History& history)
{
    mImpl->refreshTimestamp = history.timestamp;
    for (const ClientRequest::Counters& counters : history.cumulativeSamples)
        mImpl->cumulative.Append(new HTTPMultiResultData(*this, counters));
    for (const ClientRequest::Counters& counters : history.intervalSamples)
        mImpl->interval.Append(new HTTPMultiResultData(*this, counters));
}

std::vector<HTTPMultiResultData*> HTTPMultiResultHistory::CumulativeGet() const
{
    return mImpl->cumulative.index;
}

std::vector<HTTPMultiResultData*> HTTPMultiResultHistory::IntervalGet() const
{
    return mImpl->interval.index;
}

std::size_t HTTPMultiResultHistory::CumulativeLengthGet() const
{
    return mImpl->cumulative.index.size();
}

std::size_t HTTPMultiResultHistory::IntervalLengthGet() const
{
    return mImpl->interval.index.size();
}

HTTPMultiResultData* HTTPMultiResultHistory::CumulativeGetByIndex(std::size_t index) const
{
    return mImpl->cumulative.ByIndex(index);
}

HTTPMultiResultData* HTTPMultiResultHistory::IntervalGetByIndex(std::size_t index) const
{
    return mImpl->interval.ByIndex(index);
}

HTTPMultiResultData* HTTPMultiResultHistory::CumulativeGetByTime(int64_t timestamp) const
{
    return mImpl->cumulative.ByTime(timestamp);
}

HTTPMultiResultData* HTTPMultiResultHistory::IntervalGetByTime(int64_t timestamp) const
{
    return mImpl->interval.ByTime(timestamp);
}

HTTPMultiResultData* HTTPMultiResultHistory::CumulativeLatestGet() const
{
    return mImpl->cumulative.Latest();
}

HTTPMultiResultData* HTTPMultiResultHistory::IntervalLatestGet() const
{
    return mImpl->interval.Latest();
}

void HTTPMultiResultHistory::Clear() noexcept
{
    mImpl->cumulative.Clear();
    mImpl->interval.Clear();
}

int64_t HTTPMultiResultHistory::RefreshTimestampGet() const
{
    return mImpl->refreshTimestamp;
}

} // namespace API
