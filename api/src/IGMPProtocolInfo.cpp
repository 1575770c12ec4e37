/*
 * Mirrors the IGMP counters of one protocol in a local cache and exposes them as attributes.
 * Construction creates a counterpart object through the owner's client and takes a first reading.
 * After that, RefreshImpl fetches a cumulative snapshot and AcceptResult stores it, the one place
 * here that writes the cache. The getters read the cache alone, so their values move when a result
 * is accepted and not in between. Finalize sends the request that destroys the counterpart.
 */
#include "IGMPProtocolInfo.h"

#include <typeinfo>

#include "IGMPProtocol.h"
#include "MulticastRequests.h"
#include "MulticastSupport.h"
#include "RefreshFunctions.h"

namespace API {

namespace IGMPRequests = Korvanta::Communication::IGMP;
using IGMPProtocolCounterId = Korvanta::Communication::IGMP::ProtocolInfo::CounterId;

// Keeps the owner by reference, so the protocol has to outlive this object.
class IGMPProtocolInfo::Impl
{
public:
    explicit Impl(IGMPProtocol& owningObject) : owner(owningObject) {}

    IGMPProtocol& owner;
    Detail::CounterCache<IGMPProtocolCounterId> counters;
};

// The Create request runs while the bases are being initialised, because the client base needs the
// identifier it returns.
IGMPProtocolInfo::IGMPProtocolInfo(IGMPProtocol& owner)
    : AbstractRefreshableResult(owner, "IGMPProtocolInfo"),
      Korvanta::RPC::ClientObject<IGMPProtocolInfo>(owner.getClient(), owner.send<IGMPRequests::ProtocolInfo::Create>())
{
    Detail::RegisterRefreshFunction(typeid(IGMPProtocolInfo), &RefreshObjects);
    // Has to come before the first reading: RefreshImpl ends in AcceptResult, which writes through
    // mImpl.
    mImpl.reset(new Impl(owner));
    // C++ runs no destructor for an object whose constructor throws, so the Destroy request is
    // handed over together with the reading, for the case that the reading fails.
    Detail::FirstReadingOrDestroy<IGMPRequests::ProtocolInfo::Destroy>(*this, [this] { RefreshImpl(); });
}

IGMPProtocolInfo::~IGMPProtocolInfo() = default;

bool IGMPProtocolInfo::Initialize()
{
    // When the base refuses, the method stops here and no attribute is registered.
    if (!AbstractObject::Initialize())
        return false;
    RegisterAttribute("Refresh timestamp", &IGMPProtocolInfo::RefreshTimestampGet);
    RegisterAttribute("Rx", &IGMPProtocolInfo::RxGet);
    RegisterAttribute("RxQueries", &IGMPProtocolInfo::RxQueriesGet);
    RegisterAttribute("RxReports", &IGMPProtocolInfo::RxReportsGet);
    RegisterAttribute("RxVersion1Queries", &IGMPProtocolInfo::RxVersion1QueriesGet);
    RegisterAttribute("RxVersion1Reports", &IGMPProtocolInfo::RxVersion1ReportsGet);
    RegisterAttribute("RxVersion2Queries", &IGMPProtocolInfo::RxVersion2QueriesGet);
    RegisterAttribute("RxVersion2Reports", &IGMPProtocolInfo::RxVersion2ReportsGet);
    RegisterAttribute("RxVersion2Leaves", &IGMPProtocolInfo::RxVersion2LeavesGet);
    RegisterAttribute("RxVersion3Queries", &IGMPProtocolInfo::RxVersion3QueriesGet);
    RegisterAttribute("RxVersion3Reports", &IGMPProtocolInfo::RxVersion3ReportsGet);
    RegisterAttribute("Tx", &IGMPProtocolInfo::TxGet);
    RegisterAttribute("TxReports", &IGMPProtocolInfo::TxReportsGet);
    RegisterAttribute("TxVersion1Reports", &IGMPProtocolInfo::TxVersion1ReportsGet);
    RegisterAttribute("TxVersion2Reports", &IGMPProtocolInfo::TxVersion2ReportsGet);
    RegisterAttribute("TxVersion2Leaves", &IGMPProtocolInfo::TxVersion2LeavesGet);
    RegisterAttribute("TxVersion3Reports", &IGMPProtocolInfo::TxVersion3ReportsGet);
    return true;
}

bool IGMPProtocolInfo::Finalize()
{
    // Goes out before the base is finalized, while this object can still address its counterpart.
    send<IGMPRequests::ProtocolInfo::Destroy>();
    return AbstractObject::Finalize();
}

void IGMPProtocolInfo::RefreshImpl()
{
    // Waits for the snapshot, since its result is the argument of AcceptResult.
    AcceptResult(send<Korvanta::Communication::IGMP::ProtocolInfo::GetCumulativeSnapshot>());
}

// Like the counter getters below, looks up one identifier in the cache and sends no request. RxGet
// followed by RxQueriesGet therefore reads the same snapshot unless a result is accepted between
// the two calls.
long long IGMPProtocolInfo::RxGet() const
{
    return mImpl->counters.get(IGMPProtocolCounterId::Rx);
}

long long IGMPProtocolInfo::RxQueriesGet() const
{
    return mImpl->counters.get(IGMPProtocolCounterId::RxQueries);
}

long long IGMPProtocolInfo::RxReportsGet() const
{
    return mImpl->counters.get(IGMPProtocolCounterId::RxReports);
}

long long IGMPProtocolInfo::RxVersion1QueriesGet() const
{
    return mImpl->counters.get(IGMPProtocolCounterId::RxVersion1Queries);
}

long long IGMPProtocolInfo::RxVersion1ReportsGet() const
{
    return mImpl->counters.get(IGMPProtocolCounterId::RxVersion1Reports);
}

long long IGMPProtocolInfo::RxVersion2QueriesGet() const
{
    return mImpl->counters.get(IGMPProtocolCounterId::RxVersion2Queries);
}

long long IGMPProtocolInfo::RxVersion2ReportsGet() const
{
    return mImpl->counters.get(IGMPProtocolCounterId::RxVersion2Reports);
}

long long IGMPProtocolInfo::RxVersion2LeavesGet() const
{
    return mImpl->counters.get(IGMPProtocolCounterId::RxVersion2Leaves);
}

long long IGMPProtocolInfo::RxVersion3QueriesGet() const
{
    return mImpl->counters.get(IGMPProtocolCounterId::RxVersion3Queries);
}

long long IGMPProtocolInfo::RxVersion3ReportsGet() const
{
    return mImpl->counters.get(IGMPProtocolCounterId::RxVersion3Reports);
}

long long IGMPProtocolInfo::TxGet() const
{
    return mImpl->counters.get(IGMPProtocolCounterId::Tx);
}

long long IGMPProtocolInfo::TxReportsGet() const
{
    return mImpl->counters.get(IGMPProtocolCounterId::TxReports);
}

long long IGMPProtocolInfo::TxVersion1ReportsGet() const
{
    return mImpl->counters.get(IGMPProtocolCounterId::TxVersion1Reports);
}

long long IGMPProtocolInfo::TxVersion2ReportsGet() const
{
    return mImpl->counters.get(IGMPProtocolCounterId::TxVersion2Reports);
}

long long IGMPProtocolInfo::TxVersion2LeavesGet() const
{
    return mImpl->counters.get(IGMPProtocolCounterId::TxVersion2Leaves);
}

long long IGMPProtocolInfo::TxVersion3ReportsGet() const
{
    return mImpl->counters.get(IGMPProtocolCounterId::TxVersion3Reports);
}

// Comes from the same cache as the counters and, like them, needs no request.
long long IGMPProtocolInfo::RefreshTimestampGet() const
{
    return mImpl->counters.timestamp();
}

// Hands out a mutable owner even from a const object, as Impl holds a plain reference.
IGMPProtocol& IGMPProtocolInfo::GetIGMPProtocol() const
{
    return mImpl->owner;
}

void IGMPProtocolInfo::AppendToBatch(Batch& batch)
{
    append_to(batch);
}

void IGMPProtocolInfo::AcceptResult(const Korvanta::Communication::IGMP::ProtocolInfo::Result& result)
{
    mImpl->counters.accept(result);
}

} // namespace API
