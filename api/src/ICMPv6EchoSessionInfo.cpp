/*
 * Holds the last reading of an ICMPv6 echo session's counters. The session's handle carries every
 * request, since the counters have no server object of their own. RefreshImpl fetches directly,
 * while AppendToBatch and AcceptResult are the two halves of a batched refresh; both routes fill
 * the cache that the getters read.
 */
#include "ICMPv6EchoSessionInfo.h"

#include <typeinfo>

#include "EchoSupport.h"
#include "ICMPv6EchoSession.h"
#include "RefreshFunctions.h"

namespace API {

namespace ICMPv6Requests = Korvanta::Communication::ICMPv6;

class ICMPv6EchoSessionInfo::Impl
{
public:
    explicit Impl(ICMPv6EchoSession& owner) : session(owner) {}

    ICMPv6EchoSession& session;
    Detail::EchoCounters cache;
};

ICMPv6EchoSessionInfo::ICMPv6EchoSessionInfo(ICMPv6EchoSession& session)
    : AbstractRefreshableResult(session, "ICMPv6EchoSessionInfo"), mImpl(new Impl(session))
{
    // Lets a refresh of several objects find RefreshObjects by this class's type.
    Detail::RegisterRefreshFunction(typeid(ICMPv6EchoSessionInfo), &RefreshObjects);
    // Gives the getters real numbers from the start. It runs last because it writes to the cache
    // inside mImpl.
    RefreshImpl();
}

ICMPv6EchoSessionInfo::~ICMPv6EchoSessionInfo() = default;

bool ICMPv6EchoSessionInfo::Initialize()
{
    // Getters are registered, not values, so an attribute read later shows the latest reading.
    RegisterAttribute("TxEchoRequests", &ICMPv6EchoSessionInfo::TxEchoRequestsGet);
    RegisterAttribute("TxEchoReplies", &ICMPv6EchoSessionInfo::TxEchoRepliesGet);
    RegisterAttribute("RxEchoRequests", &ICMPv6EchoSessionInfo::RxEchoRequestsGet);
    RegisterAttribute("RxEchoReplies", &ICMPv6EchoSessionInfo::RxEchoRepliesGet);
    return AbstractObject::Initialize();
}

// Sends nothing: the session's own Finalize removes what the server holds.
bool ICMPv6EchoSessionInfo::Finalize()
{
    return AbstractObject::Finalize();
}

void ICMPv6EchoSessionInfo::RefreshImpl()
{
    // The snapshot request comes with the older GetStats, which the message ties to servers before
    // 2.3.
    mImpl->cache.refresh<ICMPv6Requests::SessionInfo::GetCumulativeSnapshot, ICMPv6Requests::GetStats>(
        mImpl->session,
        "Using a pre 2.3.x call command to update the ICMPv6 session statistics.  Please update your server.");
}

long long ICMPv6EchoSessionInfo::TxEchoRequestsGet() const
{
    return mImpl->cache.counters.txEchoRequests;
}

long long ICMPv6EchoSessionInfo::TxEchoRepliesGet() const
{
    return mImpl->cache.counters.txEchoReplies;
}

long long ICMPv6EchoSessionInfo::RxEchoRequestsGet() const
{
    return mImpl->cache.counters.rxEchoRequests;
}

long long ICMPv6EchoSessionInfo::RxEchoRepliesGet() const
{
    return mImpl->cache.counters.rxEchoReplies;
}

long long ICMPv6EchoSessionInfo::RefreshTimestampGet() const
{
    return mImpl->cache.timestamp;
}

void ICMPv6EchoSessionInfo::AppendToBatch(Batch& batch)
{
    // The readings are the session's: it sends for them.
    mImpl->session.append_to(batch);
}

// The reply answers a request that the session put in the batch, yet it is stored here, where the
// getters look.
void ICMPv6EchoSessionInfo::AcceptResult(const ICMPv6Requests::ICMPv6Result& result)
{
    mImpl->cache.accept(result);
}

} // namespace API
