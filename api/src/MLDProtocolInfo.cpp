/*
 * Holds the protocol-wide MLD counters and hands them out from a local cache. MLDProtocol provides
 * the object through ProtocolInfoGet; the constructor creates the matching server object and takes
 * a first reading. Each RefreshImpl fetches a cumulative snapshot that AcceptResult puts in the
 * cache, where the getters and the registered attributes find it. Finalize destroys the server's
 * object, then lets the base class finish.
 */
#include "MLDProtocolInfo.h"

#include <typeinfo>

#include "MLDProtocol.h"
#include "MulticastRequests.h"
#include "MulticastSupport.h"
#include "RefreshFunctions.h"

namespace API {

namespace MLDRequests = Korvanta::Communication::MLD;
using MLDProtocolCounterId = Korvanta::Communication::MLD::ProtocolInfo::CounterId;

// Built in the constructor's body, after the base classes, so nothing that runs during their
// construction may use mImpl.
class MLDProtocolInfo::Impl
{
public:
    explicit Impl(MLDProtocol& owningObject) : owner(owningObject) {}

    MLDProtocol& owner;
    Detail::CounterCache<MLDProtocolCounterId> counters;
};

MLDProtocolInfo::MLDProtocolInfo(MLDProtocol& owner)
    : AbstractRefreshableResult(owner, "MLDProtocolInfo"),
      Korvanta::RPC::ClientObject<MLDProtocolInfo>(owner.getClient(), owner.send<MLDRequests::ProtocolInfo::Create>())
{
    Detail::RegisterRefreshFunction(typeid(MLDProtocolInfo), &RefreshObjects);
    // The reading below ends in AcceptResult, which dereferences mImpl, so these two steps cannot
    // change places.
    mImpl.reset(new Impl(owner));
    // The server's object already exists at this point. If the reading throws, no destructor of
    // this class will run, hence the Destroy request given along with it.
    Detail::FirstReadingOrDestroy<MLDRequests::ProtocolInfo::Destroy>(*this, [this] { RefreshImpl(); });
}

MLDProtocolInfo::~MLDProtocolInfo() = default;

bool MLDProtocolInfo::Initialize()
{
    if (!AbstractObject::Initialize())
        return false;
    // A counter gets its attribute only through a line here, which binds a name to a getter that
    // looks up one MLDProtocolCounterId. "TxListenerReports", for example, leads to
    // TxListenerReportsGet and from there to MLDProtocolCounterId::TxListenerReports.
    RegisterAttribute("Refresh timestamp", &MLDProtocolInfo::RefreshTimestampGet);
    RegisterAttribute("Rx", &MLDProtocolInfo::RxGet);
    RegisterAttribute("RxListenerQueries", &MLDProtocolInfo::RxListenerQueriesGet);
    RegisterAttribute("RxListenerReports", &MLDProtocolInfo::RxListenerReportsGet);
    RegisterAttribute("RxVersion1ListenerQueries", &MLDProtocolInfo::RxVersion1ListenerQueriesGet);
    RegisterAttribute("RxVersion1ListenerReports", &MLDProtocolInfo::RxVersion1ListenerReportsGet);
    RegisterAttribute("RxVersion1ListenerDones", &MLDProtocolInfo::RxVersion1ListenerDonesGet);
    RegisterAttribute("RxVersion2ListenerQueries", &MLDProtocolInfo::RxVersion2ListenerQueriesGet);
    RegisterAttribute("RxVersion2ListenerReports", &MLDProtocolInfo::RxVersion2ListenerReportsGet);
    RegisterAttribute("Tx", &MLDProtocolInfo::TxGet);
    RegisterAttribute("TxListenerReports", &MLDProtocolInfo::TxListenerReportsGet);
    RegisterAttribute("TxVersion1ListenerDones", &MLDProtocolInfo::TxVersion1ListenerDonesGet);
    RegisterAttribute("TxVersion1ListenerReports", &MLDProtocolInfo::TxVersion1ListenerReportsGet);
    RegisterAttribute("TxVersion2ListenerReports", &MLDProtocolInfo::TxVersion2ListenerReportsGet);
    return true;
}

bool MLDProtocolInfo::Finalize()
{
    // Needs the connection and the remote identifier, so it precedes the base class's teardown.
    send<MLDRequests::ProtocolInfo::Destroy>();
    return AbstractObject::Finalize();
}

void MLDProtocolInfo::RefreshImpl()
{
    // If send throws, AcceptResult is not called and the cache keeps the previous reading.
    AcceptResult(send<Korvanta::Communication::MLD::ProtocolInfo::GetCumulativeSnapshot>());
}

long long MLDProtocolInfo::RxGet() const
{
    return mImpl->counters.get(MLDProtocolCounterId::Rx);
}

long long MLDProtocolInfo::RxListenerQueriesGet() const
{
    return mImpl->counters.get(MLDProtocolCounterId::RxListenerQueries);
}

long long MLDProtocolInfo::RxListenerReportsGet() const
{
    // Read under its own identifier, not added up from the version 1 and version 2 report
    // counters.
    return mImpl->counters.get(MLDProtocolCounterId::RxListenerReports);
}

long long MLDProtocolInfo::RxVersion1ListenerQueriesGet() const
{
    return mImpl->counters.get(MLDProtocolCounterId::RxVersion1ListenerQueries);
}

long long MLDProtocolInfo::RxVersion1ListenerReportsGet() const
{
    return mImpl->counters.get(MLDProtocolCounterId::RxVersion1ListenerReports);
}

long long MLDProtocolInfo::RxVersion1ListenerDonesGet() const
{
    return mImpl->counters.get(MLDProtocolCounterId::RxVersion1ListenerDones);
}

long long MLDProtocolInfo::RxVersion2ListenerQueriesGet() const
{
    return mImpl->counters.get(MLDProtocolCounterId::RxVersion2ListenerQueries);
}

long long MLDProtocolInfo::RxVersion2ListenerReportsGet() const
{
    return mImpl->counters.get(MLDProtocolCounterId::RxVersion2ListenerReports);
}

long long MLDProtocolInfo::TxGet() const
{
    return mImpl->counters.get(MLDProtocolCounterId::Tx);
}

long long MLDProtocolInfo::TxListenerReportsGet() const
{
    // As for received reports, this is a separate counter and not a sum made here.
    return mImpl->counters.get(MLDProtocolCounterId::TxListenerReports);
}

long long MLDProtocolInfo::TxVersion1ListenerReportsGet() const
{
    return mImpl->counters.get(MLDProtocolCounterId::TxVersion1ListenerReports);
}

long long MLDProtocolInfo::TxVersion1ListenerDonesGet() const
{
    return mImpl->counters.get(MLDProtocolCounterId::TxVersion1ListenerDones);
}

long long MLDProtocolInfo::TxVersion2ListenerReportsGet() const
{
    return mImpl->counters.get(MLDProtocolCounterId::TxVersion2ListenerReports);
}

long long MLDProtocolInfo::RefreshTimestampGet() const
{
    // Describes the cached reading, not the moment of this call.
    return mImpl->counters.timestamp();
}

MLDProtocol& MLDProtocolInfo::GetMLDProtocol() const
{
    return mImpl->owner;
}

void MLDProtocolInfo::AppendToBatch(Batch& batch)
{
    append_to(batch);
}

void MLDProtocolInfo::AcceptResult(const Korvanta::Communication::MLD::ProtocolInfo::Result& result)
{
    mImpl->counters.accept(result);
}

} // namespace API
