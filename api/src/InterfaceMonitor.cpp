/*
 * Drives a monitor created on an interface: starting and stopping it, filtering and enabling each
 * direction, and setting how it samples. Setters send the request first and then record the value
 * locally. Filters and enabled flags are read back from that record alone, while the sampling
 * values can also be asked from the server. The snapshot and history results are children made on
 * demand, and Start and ResultClear empty those that exist before sending their request. All of
 * this state sits in Impl, reached through impl().
 */
#include "InterfaceMonitor.h"

#include <optional>
#include <stdexcept>

#include "AskedOnce.h"
#include "ChildObject.h"
#include "CreatedOnSlot.h"
#include "Engagement.h"
#include "Exception.h"
#include "HeldChild.h"
#include "InterfaceMonitorRequests.h"
#include "InterfaceMonitorResultHistory.h"
#include "InterfaceMonitorResultSnapshot.h"
#include "LazyChild.h"
#include "PacketvaneInterface.h"
#include "ReleaseChildrenOf.h"

namespace API {

namespace InterfaceMonitorRequests = Korvanta::Communication::InterfaceMonitor;

class InterfaceMonitor::Impl
{
public:
    ChildObject<InterfaceMonitorResultSnapshot> snapshot;
    ChildObject<InterfaceMonitorResultHistory> history;
    std::string rxFilter;
    std::string txFilter;
    // Both directions count as enabled until a setter says otherwise; the getters return this
    // without asking the server.
    bool rxEnabled = true;
    bool txEnabled = true;
    // Empty means that the value has been neither set nor asked for yet, which no number could
    // express as clearly.
    mutable std::optional<int64_t> samplingInterval;
    mutable std::optional<int64_t> bufferLength;
};

InterfaceMonitor::InterfaceMonitor(PacketvaneInterface& slot)
    : AbstractObject(slot, "InterfaceMonitor"),
      Korvanta::RPC::ClientObject<InterfaceMonitor>(slot.getClient(), Detail::CreatedOnSlot<InterfaceMonitorRequests::Create>(slot, "InterfaceMonitor")),
      mSlot(slot),
      mImpl(new Impl)
{
}

InterfaceMonitor::~InterfaceMonitor()
{
    // Destroys the results while the monitor's other members and its bases still exist.
    mImpl.reset();
}

// Turns any use without state into a std::logic_error instead of a null dereference; methods that
// need the state should go through here and not through mImpl.
InterfaceMonitor::Impl& InterfaceMonitor::impl() const
{
    if (!mImpl)
        throw std::logic_error("InterfaceMonitor used after Finalize()");
    return *mImpl;
}

bool InterfaceMonitor::Initialize()
{
    const InterfaceMonitor& self = *this;
    RegisterAttribute("Rx.Filter", &InterfaceMonitor::RxFilterGet);
    RegisterAttribute("Tx.Filter", &InterfaceMonitor::TxFilterGet);
    RegisterAttribute("Rx.Enabled", &InterfaceMonitor::RxEnabledGet);
    RegisterAttribute("Tx.Enabled", &InterfaceMonitor::TxEnabledGet);
    // These two getters may send a request when nothing is stored yet, unlike the four above. The
    // lambdas refer to the monitor itself, so they must not be called once it is gone.
    RegisterAttribute("Sampling.Interval", [&self] { return self.SamplingIntervalDurationGet(); });
    RegisterAttribute("Sampling.BufferLength", [&self] { return self.SamplingBufferLengthGet(); });
    return AbstractObject::Initialize();
}

bool InterfaceMonitor::Finalize()
{
    // Lists the history before the snapshot, the reverse of their declaration in Impl.
    Detail::ReleaseChildrenOf(mImpl, &Impl::history, &Impl::snapshot);
    return AbstractObject::Finalize();
}

void InterfaceMonitor::Start()
{
    // The results below are cleared before the request goes: a refresh of theirs that waits
    // refuses the call first.
    Impl& state = impl();
    Detail::Engagement::AdmitChanging(*this, {Detail::HeldChild(state.snapshot), Detail::HeldChild(state.history)});
    // A result nobody has asked for is null here and is skipped, not created. After ResultGet
    // alone, the snapshot is cleared and the history is left out.
    if (InterfaceMonitorResultSnapshot* snapshot = Detail::HeldChild(state.snapshot))
        snapshot->Clear();
    if (InterfaceMonitorResultHistory* history = Detail::HeldChild(state.history))
        history->Clear();
    send_no_return<InterfaceMonitorRequests::Start>();
}

void InterfaceMonitor::Stop()
{
    send_no_return<InterfaceMonitorRequests::Stop>();
}

void InterfaceMonitor::FilterSet(const std::string& bpf)
{
    // One request covers both directions, so both records follow it. If the send throws, they keep
    // their old texts, as in the other setters.
    send_no_return<InterfaceMonitorRequests::SetFilter>(bpf);
    Impl& state = impl();
    state.rxFilter = bpf;
    state.txFilter = bpf;
}

void InterfaceMonitor::RxFilterSet(const std::string& bpf)
{
    send_no_return<InterfaceMonitorRequests::SetRxFilter>(bpf);
    impl().rxFilter = bpf;
}

void InterfaceMonitor::TxFilterSet(const std::string& bpf)
{
    send_no_return<InterfaceMonitorRequests::SetTxFilter>(bpf);
    impl().txFilter = bpf;
}

std::string InterfaceMonitor::RxFilterGet() const
{
    return impl().rxFilter;
}

std::string InterfaceMonitor::TxFilterGet() const
{
    return impl().txFilter;
}

void InterfaceMonitor::RxEnabledSet(bool enabled)
{
    send_no_return<InterfaceMonitorRequests::SetRxEnabled>(enabled);
    impl().rxEnabled = enabled;
}

void InterfaceMonitor::TxEnabledSet(bool enabled)
{
    send_no_return<InterfaceMonitorRequests::SetTxEnabled>(enabled);
    impl().txEnabled = enabled;
}

bool InterfaceMonitor::RxEnabledGet() const
{
    return impl().rxEnabled;
}

bool InterfaceMonitor::TxEnabledGet() const
{
    return impl().txEnabled;
}

void InterfaceMonitor::SamplingIntervalDurationSet(int64_t nanoseconds)
{
    // The cast is needed where int64_t is long, a type distinct from long long even at equal
    // width.
    send_no_return<InterfaceMonitorRequests::SetIntervalDuration>(static_cast<long long>(nanoseconds));
    impl().samplingInterval = nanoseconds;
}

int64_t InterfaceMonitor::SamplingIntervalDurationGet() const
{
    // The lambda is the query for an interval not stored yet. The braces around the reply make a
    // narrowing conversion a compile error.
    return Detail::AskedOnce(impl().samplingInterval, [this] { return int64_t{send<InterfaceMonitorRequests::GetIntervalDuration>()}; });
}

void InterfaceMonitor::SamplingBufferLengthSet(int64_t length)
{
    send_no_return<InterfaceMonitorRequests::SetIntervalBufferLength>(static_cast<long long>(length));
    impl().bufferLength = length;
}

int64_t InterfaceMonitor::SamplingBufferLengthGet() const
{
    return Detail::AskedOnce(impl().bufferLength, [this] { return int64_t{send<InterfaceMonitorRequests::GetIntervalBufferLength>()}; });
}

InterfaceMonitorResultSnapshot* InterfaceMonitor::ResultGet()
{
    // The child stays owned by the monitor, so callers must not delete the pointer or keep it past
    // Finalize.
    return Detail::LazyChild(impl().snapshot, *this);
}

InterfaceMonitorResultHistory* InterfaceMonitor::ResultHistoryGet()
{
    return Detail::LazyChild(impl().history, *this);
}

// Empties the results in place instead of releasing them, so pointers handed out earlier by
// ResultGet and ResultHistoryGet still refer to the same objects.
void InterfaceMonitor::ResultClear()
{
    // The results below are cleared before the request goes: a refresh of theirs that waits
    // refuses the call first.
    Impl& state = impl();
    Detail::Engagement::AdmitChanging(*this, {Detail::HeldChild(state.snapshot), Detail::HeldChild(state.history)});
    if (InterfaceMonitorResultHistory* history = Detail::HeldChild(state.history))
        history->Clear();
    if (InterfaceMonitorResultSnapshot* snapshot = Detail::HeldChild(state.snapshot))
        snapshot->Clear();
    send_no_return<InterfaceMonitorRequests::ClearCounters>();
}

PacketvaneInterface* InterfaceMonitor::GetPacketvaneInterface()
{
    // Never null, since the slot is held by reference.
    return &mSlot;
}

} // namespace API
