/*
 * Keeps the counters of one multicast listener session as last read from the server. The
 * constructor creates the server's counters object through the session and takes a first reading.
 * RefreshImpl later asks for a new snapshot and passes it to AcceptResult, which stores it in the
 * cache. The getters, and the attributes that Initialize binds to them, answer from that cache and
 * send no request of their own. Finalize destroys the server's object.
 */
#include "MLDMulticastListenerSessionInfo.h"

#include <typeinfo>

#include "MLDMulticastListenerSession.h"
#include "MulticastRequests.h"
#include "MulticastSupport.h"
#include "RefreshFunctions.h"

namespace API {

namespace MLDRequests = Korvanta::Communication::MLD;
using MLDSessionCounterId = Korvanta::Communication::MLD::SessionInfo::CounterId;

class MLDMulticastListenerSessionInfo::Impl
{
public:
    explicit Impl(MLDMulticastListenerSession& owningObject) : owner(owningObject) {}

    // A reference, not ownership: the session has to outlive this object.
    MLDMulticastListenerSession& owner;
    Detail::CounterCache<MLDSessionCounterId> counters;
};

MLDMulticastListenerSessionInfo::MLDMulticastListenerSessionInfo(MLDMulticastListenerSession& owner)
    : AbstractRefreshableResult(owner, "MLDMulticastListenerSessionInfo"),
      Korvanta::RPC::ClientObject<MLDMulticastListenerSessionInfo>(
          owner.getClient(), owner.send<MLDRequests::SessionInfo::CreateSessionInfo>())
{
    // Each construction registers the same pair again: this class's type_info and RefreshObjects.
    Detail::RegisterRefreshFunction(typeid(MLDMulticastListenerSessionInfo), &RefreshObjects);
    // Must come before the first reading, which writes through mImpl in AcceptResult.
    mImpl.reset(new Impl(owner));
    // An exception leaving a constructor skips the destructor, so the Destroy request is supplied
    // here for a first reading that fails.
    Detail::FirstReadingOrDestroy<MLDRequests::SessionInfo::Destroy>(*this, [this] { RefreshImpl(); });
}

MLDMulticastListenerSessionInfo::~MLDMulticastListenerSessionInfo() = default;

bool MLDMulticastListenerSessionInfo::Initialize()
{
    // When the base class answers false, no attribute is registered.
    if (!AbstractObject::Initialize())
        return false;
    RegisterAttribute("Refresh timestamp", &MLDMulticastListenerSessionInfo::RefreshTimestampGet);
    RegisterAttribute("Rx", &MLDMulticastListenerSessionInfo::RxGet);
    RegisterAttribute("RxListenerQueries", &MLDMulticastListenerSessionInfo::RxListenerQueriesGet);
    RegisterAttribute("RxVersion1ListenerReports", &MLDMulticastListenerSessionInfo::RxVersion1ListenerReportsGet);
    RegisterAttribute("Tx", &MLDMulticastListenerSessionInfo::TxGet);
    RegisterAttribute("TxVersion1ListenerDones", &MLDMulticastListenerSessionInfo::TxVersion1ListenerDonesGet);
    RegisterAttribute("TxVersion1ListenerReports", &MLDMulticastListenerSessionInfo::TxVersion1ListenerReportsGet);
    RegisterAttribute("TxVersion2ListenerReports", &MLDMulticastListenerSessionInfo::TxVersion2ListenerReportsGet);
    return true;
}

bool MLDMulticastListenerSessionInfo::Finalize()
{
    // Goes out before the base class finalizes; if send throws, AbstractObject::Finalize is not
    // reached.
    send<MLDRequests::SessionInfo::Destroy>();
    return AbstractObject::Finalize();
}

void MLDMulticastListenerSessionInfo::RefreshImpl()
{
    // One request supplies all the counters, so the values the getters return belong to the same
    // snapshot until the next refresh.
    AcceptResult(send<Korvanta::Communication::MLD::SessionInfo::GetCumulativeSnapshot>());
}

long long MLDMulticastListenerSessionInfo::RxGet() const
{
    return mImpl->counters.get(MLDSessionCounterId::Rx);
}

long long MLDMulticastListenerSessionInfo::RxListenerQueriesGet() const
{
    return mImpl->counters.get(MLDSessionCounterId::RxListenerQueries);
}

long long MLDMulticastListenerSessionInfo::RxVersion1ListenerReportsGet() const
{
    return mImpl->counters.get(MLDSessionCounterId::RxVersion1ListenerReports);
}

long long MLDMulticastListenerSessionInfo::TxGet() const
{
    return mImpl->counters.get(MLDSessionCounterId::Tx);
}

long long MLDMulticastListenerSessionInfo::TxVersion1ListenerReportsGet() const
{
    return mImpl->counters.get(MLDSessionCounterId::TxVersion1ListenerReports);
}

long long MLDMulticastListenerSessionInfo::TxVersion1ListenerDonesGet() const
{
    return mImpl->counters.get(MLDSessionCounterId::TxVersion1ListenerDones);
}

long long MLDMulticastListenerSessionInfo::TxVersion2ListenerReportsGet() const
{
    return mImpl->counters.get(MLDSessionCounterId::TxVersion2ListenerReports);
}

long long MLDMulticastListenerSessionInfo::RefreshTimestampGet() const
{
    return mImpl->counters.timestamp();
}

MLDMulticastListenerSession& MLDMulticastListenerSessionInfo::GetMLDMulticastListenerSession() const
{
    // The owner is held by reference, so this const method can still hand out a session that may
    // be modified.
    return mImpl->owner;
}

void MLDMulticastListenerSessionInfo::AppendToBatch(Batch& batch)
{
    append_to(batch);
}

void MLDMulticastListenerSessionInfo::AcceptResult(const Korvanta::Communication::MLD::SessionInfo::Result& result)
{
    mImpl->counters.accept(result);
}

} // namespace API
