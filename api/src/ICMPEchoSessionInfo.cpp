/*
 * Holds the last reading of an ICMPv4 echo session's counters. It has no object of its own on the
 * server: both a direct refresh and a batched one go out through the session's handle. Either way
 * the answer lands in one cache, which the getters read without sending anything.
 */
#include "ICMPEchoSessionInfo.h"

#include <typeinfo>

#include "EchoSupport.h"
#include "ICMPEchoSession.h"
#include "RefreshFunctions.h"

namespace API {

namespace ICMPv4Requests = Korvanta::Communication::ICMPv4;

class ICMPEchoSessionInfo::Impl
{
public:
    explicit Impl(ICMPEchoSession& owner) : session(owner) {}

    ICMPEchoSession& session;
    Detail::EchoCounters cache;
};

ICMPEchoSessionInfo::ICMPEchoSessionInfo(ICMPEchoSession& session)
    : AbstractRefreshableResult(session, "ICMPEchoSessionInfo"), mImpl(new Impl(session))
{
    // Registered under the type, so that objects of this class can be refreshed together through
    // RefreshObjects.
    Detail::RegisterRefreshFunction(typeid(ICMPEchoSessionInfo), &RefreshObjects);
    // Needs mImpl, which the initialiser list has already set. If the reading throws, the object
    // is never built, and there is nothing on the server to undo.
    RefreshImpl();
}

ICMPEchoSessionInfo::~ICMPEchoSessionInfo() = default;

bool ICMPEchoSessionInfo::Initialize()
{
    RegisterAttribute("TxEchoRequests", &ICMPEchoSessionInfo::TxEchoRequestsGet);
    RegisterAttribute("TxEchoReplies", &ICMPEchoSessionInfo::TxEchoRepliesGet);
    RegisterAttribute("RxEchoRequests", &ICMPEchoSessionInfo::RxEchoRequestsGet);
    RegisterAttribute("RxEchoReplies", &ICMPEchoSessionInfo::RxEchoRepliesGet);
    return AbstractObject::Initialize();
}

// No destroy request is needed, as the counters belong to the session.
bool ICMPEchoSessionInfo::Finalize()
{
    return AbstractObject::Finalize();
}

void ICMPEchoSessionInfo::RefreshImpl()
{
    // Two requests are named, the cumulative snapshot and the older GetStats, which the message
    // ties to servers before 2.3.
    mImpl->cache.refresh<ICMPv4Requests::SessionInfo::GetCumulativeSnapshot, ICMPv4Requests::GetStats>(
        mImpl->session,
        "Using a pre 2.3.x call command to update the ICMPv4 session statistics.  Please update your server.");
}

long long ICMPEchoSessionInfo::TxEchoRequestsGet() const
{
    return mImpl->cache.counters.txEchoRequests;
}

long long ICMPEchoSessionInfo::TxEchoRepliesGet() const
{
    return mImpl->cache.counters.txEchoReplies;
}

long long ICMPEchoSessionInfo::RxEchoRequestsGet() const
{
    return mImpl->cache.counters.rxEchoRequests;
}

long long ICMPEchoSessionInfo::RxEchoRepliesGet() const
{
    return mImpl->cache.counters.rxEchoReplies;
}

long long ICMPEchoSessionInfo::RefreshTimestampGet() const
{
    return mImpl->cache.timestamp;
}

void ICMPEchoSessionInfo::AppendToBatch(Batch& batch)
{
    // The readings are the session's: it sends for them.
    mImpl->session.append_to(batch);
}

// Takes the reply to a batched request into the same cache RefreshImpl fills, so getters need not
// know which way a reading came.
void ICMPEchoSessionInfo::AcceptResult(const ICMPv4Requests::ICMPv4Result& result)
{
    mImpl->cache.accept(result);
}

} // namespace API
