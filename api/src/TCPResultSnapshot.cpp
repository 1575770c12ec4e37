/*
 * Holds the latest cumulative TCP counters of a session together with the time of their refresh.
 * RefreshImpl requests a snapshot and AcceptResult overwrites the previous one, so no earlier
 * values are kept. The attributes registered in Initialize read the counters through callbacks and
 * therefore follow each refresh. The constructor already performs one refresh, so a finished
 * object has been filled from a reply.
 */
#include "TCPResultSnapshot.h"

#include <typeinfo>
#include <utility>

#include "RefreshFunctions.h"
#include "ResultDataType.h"
#include "TCPCounters.h"
#include "TCPSessionInfo.h"

namespace API {

namespace TCPSessionInfoRequests = Korvanta::Communication::TCP::SessionInfo;
using TCPSessionCounterId = TCPSessionInfoRequests::CounterId;

class TCPResultSnapshot::Impl
{
public:
    explicit Impl(TCPSessionInfo& owner) : sessionInfo(owner) {}

    // Built anew on each call, so the rates are worked out from the counters held at that moment.
    Detail::TCPCounters read() const { return Detail::TCPCounters(counters); }

    TCPSessionInfo& sessionInfo;
    Counters counters;
    int64_t refreshTimestamp = 0;
};

TCPResultSnapshot::TCPResultSnapshot(TCPSessionInfo& sessionInfo)
    : AbstractRefreshableResult(sessionInfo, "TCPResultSnapshot")
{
    Detail::RegisterRefreshFunction(typeid(TCPResultSnapshot), &RefreshObjects);
    mImpl.reset(new Impl(sessionInfo));
    // Must follow the creation of mImpl, which supplies the session and receives the reply. If the
    // request throws, the construction fails.
    RefreshImpl();
}

TCPResultSnapshot::~TCPResultSnapshot() = default;

bool TCPResultSnapshot::Initialize()
{
    const auto& attributes = Detail::TCPSampleAttributes();
    auto read = [this]() -> const Counters& { return mImpl->counters; };
    const TCPResultSnapshot& self = *this;
    // The shared table is split after its first five entries so that three attributes of the
    // snapshot's own can sit between the parts. With a table of 12, entries 0 to 4 come first,
    // then the three, then entries 5 to 11. The table must hold at least five entries.
    Detail::RegisterTCPAttributes(*this, attributes.begin(), attributes.begin() + 5, read);
    RegisterAttribute("Cumulative/Interval", [] { return ResultDataType::Cumulative; });
    RegisterAttribute("Rx.ByteCount.Rate", [&self] {
        return self.mImpl->read().Rate(TCPSessionCounterId::RxHeaderBytes, TCPSessionCounterId::RxPayloadBytes,
                                       TCPSessionCounterId::TimeLastReceived);
    });
    RegisterAttribute("Tx.ByteCount.Rate", [&self] {
        return self.mImpl->read().Rate(TCPSessionCounterId::TxHeaderBytes, TCPSessionCounterId::TxPayloadBytes,
                                       TCPSessionCounterId::TimeLastSent);
    });
    Detail::RegisterTCPAttributes(*this, attributes.begin() + 5, attributes.end(), read);
    return AbstractObject::Initialize();
}

bool TCPResultSnapshot::Finalize()
{
    return AbstractObject::Finalize();
}

void TCPResultSnapshot::RefreshImpl()
{
    AcceptResult(mImpl->sessionInfo.send<TCPSessionInfoRequests::GetCumulativeSnapshot>());
}

int64_t TCPResultSnapshot::RefreshTimestampGet() const
{
    return mImpl->refreshTimestamp;
}

void TCPResultSnapshot::update(Counters counters)
{
    // Leaves refreshTimestamp unchanged, unlike AcceptResult, which sets both.
    mImpl->counters = std::move(counters);
}

const TCPResultSnapshot::Counters& TCPResultSnapshot::CountersGet() const noexcept
{
    return mImpl->counters;
}

void TCPResultSnapshot::AppendToBatch(Batch& batch)
{
    mImpl->sessionInfo.append_to(batch);
}

void TCPResultSnapshot::AcceptResult(const TCPSessionInfoRequests::Snapshot& reply)
{
    mImpl->refreshTimestamp = std::get<0>(reply);
    // The reply is const, so the counters are copied, and they replace the former set entirely.
    mImpl->counters = std::get<1>(reply);
}

} // namespace API
