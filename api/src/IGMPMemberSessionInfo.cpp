/*
 * Holds the last counter reading of an IGMP member session. Unlike the echo counters, it is a
 * server object of its own, created through the session and destroyed in Finalize. A direct
 * refresh and a batched one both end in AcceptResult, which fills the cache that the getters look
 * up by counter id.
 */
#include "IGMPMemberSessionInfo.h"

#include <typeinfo>

#include "IGMPMemberSession.h"
#include "MulticastRequests.h"
#include "MulticastSupport.h"
#include "RefreshFunctions.h"

namespace API {

namespace IGMPRequests = Korvanta::Communication::IGMP;
using IGMPSessionCounterId = Korvanta::Communication::IGMP::SessionInfo::CounterId;

class IGMPMemberSessionInfo::Impl
{
public:
    explicit Impl(IGMPMemberSession& owningObject) : owner(owningObject) {}

    IGMPMemberSession& owner;
    Detail::CounterCache<IGMPSessionCounterId> counters;
};

// CreateMemberInfo is sent by the owner, but the id it returns becomes this object's own, and
// later requests use that one.
IGMPMemberSessionInfo::IGMPMemberSessionInfo(IGMPMemberSession& owner)
    : AbstractRefreshableResult(owner, "IGMPMemberSessionInfo"),
      Korvanta::RPC::ClientObject<IGMPMemberSessionInfo>(owner.getClient(),
                                                         owner.send<IGMPRequests::SessionInfo::CreateMemberInfo>())
{
    Detail::RegisterRefreshFunction(typeid(IGMPMemberSessionInfo), &RefreshObjects);
    // Must come before the first reading, which stores its result through mImpl.
    mImpl.reset(new Impl(owner));
    // The server object exists by now, but if the reading throws, neither the destructor nor
    // Finalize of this object will run. Naming the Destroy request lets the helper remove it.
    Detail::FirstReadingOrDestroy<IGMPRequests::SessionInfo::Destroy>(*this, [this] { RefreshImpl(); });
}

IGMPMemberSessionInfo::~IGMPMemberSessionInfo() = default;

bool IGMPMemberSessionInfo::Initialize()
{
    // Attributes are registered only after the base has succeeded; otherwise the failure is passed
    // on.
    if (!AbstractObject::Initialize())
        return false;
    RegisterAttribute("Refresh timestamp", &IGMPMemberSessionInfo::RefreshTimestampGet);
    RegisterAttribute("Rx", &IGMPMemberSessionInfo::RxGet);
    RegisterAttribute("RxQueries", &IGMPMemberSessionInfo::RxQueriesGet);
    RegisterAttribute("RxVersion1Reports", &IGMPMemberSessionInfo::RxVersion1ReportsGet);
    RegisterAttribute("RxVersion2Reports", &IGMPMemberSessionInfo::RxVersion2ReportsGet);
    RegisterAttribute("Tx", &IGMPMemberSessionInfo::TxGet);
    RegisterAttribute("TxVersion1Reports", &IGMPMemberSessionInfo::TxVersion1ReportsGet);
    RegisterAttribute("TxVersion2Reports", &IGMPMemberSessionInfo::TxVersion2ReportsGet);
    RegisterAttribute("TxVersion2Leaves", &IGMPMemberSessionInfo::TxVersion2LeavesGet);
    RegisterAttribute("TxVersion3Reports", &IGMPMemberSessionInfo::TxVersion3ReportsGet);
    return true;
}

bool IGMPMemberSessionInfo::Finalize()
{
    // Uses the id created in the constructor, which is why the session releases this object before
    // destroying itself.
    send<IGMPRequests::SessionInfo::Destroy>();
    return AbstractObject::Finalize();
}

void IGMPMemberSessionInfo::RefreshImpl()
{
    // Waits for the snapshot and passes it to AcceptResult, so direct and batched readings are
    // stored by the same code.
    AcceptResult(send<Korvanta::Communication::IGMP::SessionInfo::GetCumulativeSnapshot>());
}

// Like the other counter getters, answers from the last accepted result and sends nothing.
long long IGMPMemberSessionInfo::RxGet() const
{
    return mImpl->counters.get(IGMPSessionCounterId::Rx);
}

long long IGMPMemberSessionInfo::RxQueriesGet() const
{
    return mImpl->counters.get(IGMPSessionCounterId::RxQueries);
}

long long IGMPMemberSessionInfo::RxVersion1ReportsGet() const
{
    return mImpl->counters.get(IGMPSessionCounterId::RxVersion1Reports);
}

long long IGMPMemberSessionInfo::RxVersion2ReportsGet() const
{
    return mImpl->counters.get(IGMPSessionCounterId::RxVersion2Reports);
}

long long IGMPMemberSessionInfo::TxGet() const
{
    return mImpl->counters.get(IGMPSessionCounterId::Tx);
}

long long IGMPMemberSessionInfo::TxVersion1ReportsGet() const
{
    return mImpl->counters.get(IGMPSessionCounterId::TxVersion1Reports);
}

long long IGMPMemberSessionInfo::TxVersion2ReportsGet() const
{
    return mImpl->counters.get(IGMPSessionCounterId::TxVersion2Reports);
}

// Only version 2 has a leave counter: version 1 has no leave message, and version 3 hosts leave by
// sending a report.
long long IGMPMemberSessionInfo::TxVersion2LeavesGet() const
{
    return mImpl->counters.get(IGMPSessionCounterId::TxVersion2Leaves);
}

long long IGMPMemberSessionInfo::TxVersion3ReportsGet() const
{
    return mImpl->counters.get(IGMPSessionCounterId::TxVersion3Reports);
}

long long IGMPMemberSessionInfo::RefreshTimestampGet() const
{
    return mImpl->counters.timestamp();
}

IGMPMemberSession& IGMPMemberSessionInfo::GetIGMPMemberSession() const
{
    return mImpl->owner;
}

void IGMPMemberSessionInfo::AppendToBatch(Batch& batch)
{
    // Queued under this object's own id, whereas the echo counters queue through their session.
    append_to(batch);
}

void IGMPMemberSessionInfo::AcceptResult(const Korvanta::Communication::IGMP::SessionInfo::Result& result)
{
    mImpl->counters.accept(result);
}

} // namespace API
