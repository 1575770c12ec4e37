/*
 * Drives one mobile device through the hub: a constructor attaches to a remote device or creates
 * one, and later calls send requests to it. The private state holds the child objects, the
 * capability list and one reply slot each for prepare, start, stop and result. The Async form of
 * these operations sends without waiting for the reply; the blocking form joins a pending request
 * or sends one, then waits up to a limit derived from heartbeat intervals. Finalize releases the
 * children before it has the remote device destroyed.
 */
#include "WirelessEndpoint.h"

#include <stdexcept>
#include <utility>

#include "Capability.h"
#include "CapabilityRecords.h"
#include "CapabilityValue.h"
#include "ChildObject.h"
#include "ChildObjects.h"
#include "Client.h"
#include "DeviceInfo.h"
#include "DelegateSender.h"
#include "Engagement.h"
#include "Exception.h"
#include "FirstReadingOrDestroy.h"
#include "HTTPClientMobile.h"
#include "HostUtils.h"
#include "InvalidEnumException.h"
#include "LatencyBasicMobile.h"
#include "LatencyDistributionMobile.h"
#include "MobileDeviceRequests.h"
#include "OutstandingReply.h"
#include "ReleaseChildrenOf.h"
#include "ScenarioWait.h"
#include "TriggerBasicMobile.h"
#include "StreamMobile.h"
#include "Trystwell.h"

namespace API {

namespace MobileDeviceRequests = Korvanta::Communication::MobileDevice;
using Korvanta::Communication::CapabilityType;

namespace {

// Runs while the base classes are being initialized, when the endpoint cannot send yet, so the hub
// sends it. The returned id is the one that the endpoint's own requests are then addressed to.
Korvanta::RPC::RemoteId CreateWirelessEndpointOnHub(Trystwell& hub, const std::string& identifier)
{
    return hub.send<MobileDeviceRequests::Create>(identifier, IdentifyUser());
}

// Needed only when attaching to an existing device; the creating constructor is given the
// identifier by its caller.
std::string IdentifierOnHub(Trystwell& hub, const Korvanta::RPC::RemoteId& id)
{
    // The endpoint is not built yet: the hub asks for it.
    return Detail::DelegateSender(hub, hub.getClient(), id).send<MobileDeviceRequests::DeviceIdGet>();
}

} // namespace

/// The endpoint's private state. Members go in reverse order: the pending scenario replies
/// first, then the capabilities, then the objects on the device (each list last created first).
class WirelessEndpoint::Impl
{
public:
    // Runs while the endpoint's mImpl is still null, since it is set only after this constructor
    // returns. Code reached from here must use `self` or `endpoint` directly: a call that goes
    // through WirelessEndpoint::impl() would throw std::logic_error. Sending already works, as the
    // endpoint's base classes are complete by then.
    Impl(Trystwell& owner, std::string identifier, WirelessEndpoint& self)
        : hub(owner), deviceIdentifier(std::move(identifier)), endpoint(self)
    {
        // The device information reads the device's network before the capabilities are asked.
        deviceInfo = ChildObject<DeviceInfo>(new DeviceInfo(self));
        initializeCapabilities();
    }

    /// Fills the default list and refreshes it from the hub, unless the list holds anything.
    void initializeCapabilities();
    /// Updates the entries of the types the hub reports, appends those of new types. Sends
    /// nothing when the hub lacks "MobileDevice.CapabilitiesGet".
    void refreshCapabilities();

    /// Sends Req unless a reply of its kind is pending.
    template <class Req>
    void sendUnlessPending(Detail::OutstandingReply<typename Req::result_type>& reply)
    {
        reply.StartUnlessPending([this] { return endpoint.send_async<Req>(); });
    }

    /// Sends Req unless a reply of its kind is pending, then waits for that reply up to the wait
    /// limit; ResponseTimeout carrying `operation` when it does not come in time.
    template <class Req>
    typename Req::result_type await(Detail::OutstandingReply<typename Req::result_type>& reply, const char* operation)
    {
        sendUnlessPending<Req>(reply);
        // An override replaces the computed limit altogether, and the heartbeat intervals are then
        // not asked for. Without one, those requests go out after Req itself, and the deadline
        // counts from the moment they are answered, not from the sending of Req.
        const std::optional<std::chrono::milliseconds>& limit = Detail::ScenarioWaitOverride();
        const int64_t milliseconds = limit ? limit->count() : calculateResponseTimeout();
        if (!reply.WaitUntil(Detail::ScenarioDeadline(std::chrono::steady_clock::now(), milliseconds)))
            throw ResponseTimeout(operation);
        // Reached only when the reply came in time. On a timeout the slot is left uncollected, and
        // nothing here discards the reply.
        return reply.Collect();
    }

    /// The wait limit in milliseconds, from the heartbeat intervals asked of the hub.
    int64_t calculateResponseTimeout() const
    {
        // The second interval is 0 on a hub that lacks the request for it, so
        // ScenarioResponseTimeout has to accept 0 there.
        const int64_t heartbeat = endpoint.send<MobileDeviceRequests::GetHeartbeatInterval>();
        return Detail::ScenarioResponseTimeout(heartbeat, endpoint.ScenarioHeartbeatIntervalGet());
    }

    // Held by reference, like `endpoint` below: the hub must outlive this state.
    Trystwell& hub;
    std::string deviceIdentifier;
    // The objects that run on the device take their places here, each kind in a list of its own
    // in this order: HTTP clients, triggers, basic latency, latency histograms, streams.
    ChildObjects<HTTPClientMobile> httpClients;
    ChildObjects<TriggerBasicMobile> triggers;
    ChildObjects<LatencyBasicMobile> latencyBasics;
    ChildObjects<LatencyDistributionMobile> latencyDistributions;
    ChildObjects<StreamMobile> streams;
    ChildObjects<Capability> capabilities;
    // Declared after the lists, so it is destroyed before them. Finalize names the same members in
    // the same reverse order; a new list belongs in both places.
    ChildObject<DeviceInfo> deviceInfo;
    WirelessEndpoint& endpoint;
    // One slot for each kind of request, so that a prepare and a stop, for instance, can be
    // pending side by side while a second prepare is not sent. Only the start reply carries a
    // value.
    Detail::OutstandingReply<void> prepareReply;
    Detail::OutstandingReply<long long> startReply;
    Detail::OutstandingReply<void> stopReply;
    Detail::OutstandingReply<void> resultReply;
};

// The getters call this as well as the constructor, so the size check makes repeated calls cheap.
// Once the list is filled, newer values come only through refreshCapabilities.
void WirelessEndpoint::Impl::initializeCapabilities()
{
    if (capabilities.Size() != 0)
        return;
    using Flag = Korvanta::Communication::Capability<bool>;
    using Number = Korvanta::Communication::Capability<long long>;
    // Generic because the flag and number records are different types; both become a Capability
    // with the endpoint as its parent.
    const auto add = [this](const auto& record) { capabilities.Add(new Capability(&endpoint, record)); };
    // On a hub that cannot report capabilities these defaults stand as they are: only IPv4 and
    // HttpRequestDuration start out true.
    add(Flag(CapabilityType::IPv4, true, "1.0.0"));
    add(Flag(CapabilityType::IPv6, false, "1.1.0"));
    // A number, not a flag: the default 0 reads as unsupported in CapabilityIsSupported, which
    // asks for more than 0.
    add(Number(CapabilityType::VlanStacking, 0, "1.0.0"));
    add(Flag(CapabilityType::TxLatency, false, "1.1.0"));
    add(Flag(CapabilityType::RxLatencyBasic, false, "1.1.0"));
    add(Flag(CapabilityType::RxLatencyDistribution, false, "1.1.0"));
    add(Flag(CapabilityType::RxLatencyDistributionOverTime, false, "2.20.0"));
    add(Flag(CapabilityType::TxOutOfSequence, false, "2.14.0"));
    add(Flag(CapabilityType::RxOutOfSequenceBasic, false, "2.14.0"));
    add(Flag(CapabilityType::ScenarioStop, false, "2.18.0"));
    add(Flag(CapabilityType::ScenarioLiveResultUpdates, false, "2.21.0"));
    add(Flag(CapabilityType::HttpRequestDuration, true, "2.0.0"));
    add(Flag(CapabilityType::HttpRequestSize, false, "2.22.0"));
    add(Flag(CapabilityType::HttpRequestUri, false, "2.0.0"));
    add(Flag(CapabilityType::TcpL4S, false, "2.22.0"));
    // Has to follow the defaults: the refresh updates entries it finds by type, while `add`
    // appends without looking. In the other order a reported type would be listed twice.
    refreshCapabilities();
}

void WirelessEndpoint::Impl::refreshCapabilities()
{
    if (!endpoint.getClient().hasCommand<MobileDeviceRequests::CapabilitiesGet>())
        return;
    // The whole answer is in hand before the list is touched, so a failed request leaves the
    // entries as they were.
    const Korvanta::Communication::CapabilityList reported = endpoint.send<MobileDeviceRequests::CapabilitiesGet>();
    const auto merge = [this](const auto& records) {
        for (const auto& record : records) {
            Capability* known = nullptr;
            // The list is fetched anew for each record, so a type appended by an earlier record is
            // found by a later one and updated, not added twice.
            for (Capability* capability : capabilities.Get()) {
                if (capability->TypeGet() == record.type) {
                    known = capability;
                    break;
                }
            }
            // Updating in place keeps the Capability object, so pointers that callers got from
            // CapabilityListGet see the new value.
            if (known != nullptr)
                known->Update(record);
            else
                capabilities.Add(new Capability(&endpoint, record));
        }
    };
    // Entries are matched by type alone across the three lists. Should a type come in more than
    // one of them, the last merge decides: a text would replace a flag.
    merge(reported.flags);
    merge(reported.numbers);
    merge(reported.texts);
}

// Attaches to a device that the hub already has. If the first reading fails here, the exception
// passes on and no Destroy is sent, unlike in the creating constructor.
WirelessEndpoint::WirelessEndpoint(Trystwell& hub, const Korvanta::RPC::RemoteId& id)
    : AbstractObject(hub, "WirelessEndpoint"), Korvanta::RPC::ClientObject<WirelessEndpoint>(hub.getClient(), id)
{
    mImpl.reset(new Impl(hub, IdentifierOnHub(hub, id), *this));
}

// The identifier is used twice: the base initializer sends it to the hub, and only then does the
// body move it into the private state. Moving it any earlier would leave the creation request
// without a reliable value.
WirelessEndpoint::WirelessEndpoint(Trystwell& hub, std::string identifier)
    : AbstractObject(hub, "WirelessEndpoint"),
      Korvanta::RPC::ClientObject<WirelessEndpoint>(hub.getClient(), CreateWirelessEndpointOnHub(hub, identifier))
{
    // The device the hub made for it is destroyed again when the reading of its capabilities is
    // cut short.
    Detail::FirstReadingOrDestroy<MobileDeviceRequests::Destroy>(
        *this, [&] { mImpl.reset(new Impl(hub, std::move(identifier), *this)); }, Detail::DestroyedOn::CutShort);
}

WirelessEndpoint::~WirelessEndpoint()
{
    // Empties mImpl before the children are destroyed, so that a call coming back through impl()
    // during their destruction finds null instead of a state half torn down.
    std::unique_ptr<Impl> state = std::move(mImpl);
}

// The gate to the private state. It hands out a mutable Impl even from const methods, which lets
// CapabilityListGet fill the list. Methods that merely send a request do not pass through here and
// so do not throw this std::logic_error.
WirelessEndpoint::Impl& WirelessEndpoint::impl() const
{
    if (!mImpl)
        throw std::logic_error("WirelessEndpoint used after Finalize()");
    return *mImpl;
}

// Registers getters, not values. DeviceIdentifierGet answers from the private state; the others
// send a request, except that ScenarioHeartbeatIntervalGet returns 0 when the hub lacks it.
bool WirelessEndpoint::Initialize()
{
    RegisterAttribute("AppVersion", &WirelessEndpoint::AppVersionGet);
    RegisterAttribute("DeviceID", &WirelessEndpoint::DeviceIdentifierGet);
    RegisterAttribute("HeatbeatCount", &WirelessEndpoint::HeartbeatCountGet);
    RegisterAttribute("HeartBeatInterval", &WirelessEndpoint::HeartbeatIntervalGet);
    RegisterAttribute("ScenarioHeartBeatInterval", &WirelessEndpoint::ScenarioHeartbeatIntervalGet);
    RegisterAttribute("ScenarioDuration", &WirelessEndpoint::ScenarioDurationGet);
    RegisterAttribute("HeartbeatMaxFailCount", &WirelessEndpoint::HeartbeatMaxFailcountGet);
    RegisterAttribute("HeartbeatTimestampLast", &WirelessEndpoint::HeartbeatTimestampLastGet);
    RegisterAttribute("Locked", &WirelessEndpoint::LockGet);
    RegisterAttribute("LockOwner", &WirelessEndpoint::LockOwnerGet);
    RegisterAttribute("State", &WirelessEndpoint::StatusGet);
    return AbstractObject::Initialize();
}

bool WirelessEndpoint::Finalize()
{
    // Children go first, while the remote device that they run on still exists; the Destroy
    // request follows.
    Detail::ReleaseChildrenOf(mImpl, &Impl::deviceInfo, &Impl::capabilities, &Impl::streams,
                              &Impl::latencyDistributions, &Impl::latencyBasics, &Impl::triggers, &Impl::httpClients);
    send_cleanup<MobileDeviceRequests::Destroy>();
    return AbstractObject::Finalize();
}

// Only the capabilities are read again. The device identifier stays as first learnt, and settings
// such as the lock or heartbeat are asked of the hub at each call.
void WirelessEndpoint::RefreshImpl()
{
    impl().refreshCapabilities();
}

std::string WirelessEndpoint::DeviceIdentifierGet() const
{
    return impl().deviceIdentifier;
}

std::string WirelessEndpoint::AppVersionGet() const
{
    return send<MobileDeviceRequests::AppVersionGet>();
}

Trystwell* WirelessEndpoint::TrystwellGet()
{
    return &impl().hub;
}

const Trystwell* WirelessEndpoint::TrystwellGet() const
{
    return &impl().hub;
}

DeviceInfo* WirelessEndpoint::DeviceInfoGet() const
{
    return impl().deviceInfo.Get();
}

// The five kinds of device objects follow one pattern: Add builds the object with this endpoint as
// parent and enters it in its list, Get lists them and Remove takes one out.
HTTPClientMobile* WirelessEndpoint::ProtocolHttpClientAdd()
{
    return impl().httpClients.Add(new HTTPClientMobile(*this));
}

// Returns a separate vector, which does not follow later additions or removals.
std::vector<HTTPClientMobile*> WirelessEndpoint::ProtocolHttpClientGet()
{
    return impl().httpClients.Get();
}

void WirelessEndpoint::ProtocolHttpClientRemove(HTTPClientMobile& client)
{
    impl().httpClients.Remove(client);
}

std::vector<Capability*> WirelessEndpoint::CapabilityListGet() const
{
    impl().initializeCapabilities();
    return impl().capabilities.Get();
}

// Compares names exactly and returns the first match. An unknown name throws UnsupportedConfig,
// which CapabilityIsSupported turns into false.
Capability* WirelessEndpoint::CapabilityGetByName(const std::string& name) const
{
    impl().initializeCapabilities();
    for (Capability* capability : impl().capabilities.Get()) {
        if (capability->NameGet() == name)
            return capability;
    }
    throw PrivateExceptions::UnsupportedConfig("Capability " + name + " is not available!");
}

// Reduces a value of any kind to yes or no: a flag as it is, a number when above 0, a text when
// not empty. A VlanStacking of 2 gives true and 0 gives false. Errors other than
// UnsupportedConfig, such as a failed request, still reach the caller.
bool WirelessEndpoint::CapabilityIsSupported(const std::string& name) const
{
    Capability* capability = nullptr;
    try {
        capability = CapabilityGetByName(name);
    } catch (const PrivateExceptions::UnsupportedConfig&) {
        return false;
    }
    const CapabilityValue& value = capability->ValueGet();
    switch (value.TypeGet()) {
    case CapabilityValue::Type::BOOLEAN:
        return value.BooleanGet();
    case CapabilityValue::Type::INTEGER:
        return value.IntegerGet() > 0;
    case CapabilityValue::Type::STRING:
        return !value.StringGet().empty();
    }
    return false;
}

void WirelessEndpoint::Lock(bool lock) const
{
    send<MobileDeviceRequests::Lock>(lock);
}

bool WirelessEndpoint::LockTry(bool lock, bool expected) const
{
    return send<MobileDeviceRequests::TryLock>(lock, expected);
}

bool WirelessEndpoint::LockGet() const
{
    return send<MobileDeviceRequests::LockGet>();
}

std::string WirelessEndpoint::LockOwnerGet() const
{
    return send<MobileDeviceRequests::LockOwnerGet>();
}

bool WirelessEndpoint::LockIsOwner() const
{
    return send<MobileDeviceRequests::LockIsOwner>();
}

DeviceStatus WirelessEndpoint::StatusGet() const
{
    // The hub answers with a plain number. The cast does not check it, so a number that matches no
    // case falls out of the switch and throws.
    const auto state = static_cast<MobileDeviceRequests::DeviceState>(send<MobileDeviceRequests::StateGet>());
    switch (state) {
    case MobileDeviceRequests::DeviceState::Unavailable:
        return DeviceStatus::Unavailable;
    case MobileDeviceRequests::DeviceState::Available:
        return DeviceStatus::Available;
    case MobileDeviceRequests::DeviceState::Reserved:
        return DeviceStatus::Reserved;
    case MobileDeviceRequests::DeviceState::Running:
        return DeviceStatus::Running;
    case MobileDeviceRequests::DeviceState::Starting:
        return DeviceStatus::Starting;
    }
    throw InvalidEnumerator(state);
}

int64_t WirelessEndpoint::HeartbeatIntervalGet() const
{
    return send<MobileDeviceRequests::GetHeartbeatInterval>();
}

void WirelessEndpoint::HeartbeatIntervalSet(int64_t interval)
{
    send<MobileDeviceRequests::SetHeartbeatInterval>(interval);
}

int64_t WirelessEndpoint::HeartbeatMaxFailcountGet() const
{
    return send<MobileDeviceRequests::GetHeartbeatMaxFailCount>();
}

void WirelessEndpoint::HeartbeatMaxFailcountSet(int64_t count)
{
    send<MobileDeviceRequests::SetHeartbeatMaxFailCount>(count);
}

int64_t WirelessEndpoint::HeartbeatCountGet() const
{
    return send<MobileDeviceRequests::GetHeartbeatCount>();
}

int64_t WirelessEndpoint::HeartbeatTimestampLastGet() const
{
    return send<MobileDeviceRequests::GetHeartbeatLastTimestamp>();
}

std::string WirelessEndpoint::LogGet() const
{
    return send<MobileDeviceRequests::LogGet>();
}

void WirelessEndpoint::LogClear() const
{
    send<MobileDeviceRequests::LogClear>();
}

LogLevel WirelessEndpoint::LogLevelGet() const
{
    // Handled like the state in StatusGet: a number without a matching case ends in
    // InvalidEnumerator.
    const auto level = static_cast<MobileDeviceRequests::LogLevel>(send<MobileDeviceRequests::LogLevelGet>());
    switch (level) {
    case MobileDeviceRequests::LogLevel::Debug:
        return LogLevel::Debug;
    case MobileDeviceRequests::LogLevel::Info:
        return LogLevel::Info;
    case MobileDeviceRequests::LogLevel::Warning:
        return LogLevel::Warning;
    case MobileDeviceRequests::LogLevel::Error:
        return LogLevel::Error;
    case MobileDeviceRequests::LogLevel::Critical:
        return LogLevel::Critical;
    }
    throw InvalidEnumerator(level);
}

void WirelessEndpoint::LogLevelSet(LogLevel level) const
{
    // Debug and every value outside the enumeration travel as the lowest level.
    const int number = static_cast<int>(level);
    // 1 travels as 200 and 4 as 500, while 0, 5 or -1 travel as 100. This rests on the numeric
    // values of LogLevel, so reordering that enumeration would change what is sent.
    send<MobileDeviceRequests::LogLevelSet>(number >= 1 && number <= 4 ? 100 + 100 * number : 100);
}

TriggerBasicMobile* WirelessEndpoint::RxTriggerBasicAdd()
{
    return impl().triggers.Add(new TriggerBasicMobile(*this));
}

std::vector<TriggerBasicMobile*> WirelessEndpoint::RxTriggerBasicGet()
{
    return impl().triggers.Get();
}

void WirelessEndpoint::RxTriggerBasicRemove(TriggerBasicMobile& trigger)
{
    impl().triggers.Remove(trigger);
}

LatencyBasicMobile* WirelessEndpoint::RxLatencyBasicAdd()
{
    return impl().latencyBasics.Add(new LatencyBasicMobile(*this));
}

std::vector<LatencyBasicMobile*> WirelessEndpoint::RxLatencyBasicGet()
{
    return impl().latencyBasics.Get();
}

void WirelessEndpoint::RxLatencyBasicRemove(LatencyBasicMobile& analyser)
{
    impl().latencyBasics.Remove(analyser);
}

LatencyDistributionMobile* WirelessEndpoint::RxLatencyDistributionAdd()
{
    return impl().latencyDistributions.Add(new LatencyDistributionMobile(*this));
}

std::vector<LatencyDistributionMobile*> WirelessEndpoint::RxLatencyDistributionGet()
{
    return impl().latencyDistributions.Get();
}

void WirelessEndpoint::RxLatencyDistributionRemove(LatencyDistributionMobile& distribution)
{
    impl().latencyDistributions.Remove(distribution);
}

StreamMobile* WirelessEndpoint::TxStreamAdd()
{
    return impl().streams.Add(new StreamMobile(*this));
}

std::vector<StreamMobile*> WirelessEndpoint::TxStreamGet()
{
    return impl().streams.Get();
}

void WirelessEndpoint::TxStreamRemove(StreamMobile& stream)
{
    impl().streams.Remove(stream);
}

// After PrepareAsync this waits for the reply already pending instead of sending a second request.
// Start and ResultGet work the same way with their Async forms.
void WirelessEndpoint::Prepare()
{
    impl().await<MobileDeviceRequests::Prepare>(impl().prepareReply, "WirelessEndpoint::Prepare");
}

void WirelessEndpoint::PrepareAsync()
{
    impl().sendUnlessPending<MobileDeviceRequests::Prepare>(impl().prepareReply);
}

int64_t WirelessEndpoint::Start()
{
    return impl().await<MobileDeviceRequests::Start>(impl().startReply, "WirelessEndpoint::Start");
}

// The number that the hub answers with is not returned here; it is left in startReply for a later
// Start to collect.
void WirelessEndpoint::StartAsync()
{
    impl().sendUnlessPending<MobileDeviceRequests::Start>(impl().startReply);
}

void WirelessEndpoint::Stop()
{
    // Goes first for its feature check: on a hub without the Stop request this throws before
    // anything is sent or waited for. The await below then uses the same stopReply slot.
    StopAsync();
    impl().await<MobileDeviceRequests::Stop>(impl().stopReply, "WirelessEndpoint::Stop");
}

void WirelessEndpoint::StopAsync()
{
    if (!getClient().hasCommand<MobileDeviceRequests::Stop>())
        throw UnsupportedFeature("This Trystwell does not support stopping the Wireless Endpoint.");
    impl().sendUnlessPending<MobileDeviceRequests::Stop>(impl().stopReply);
}

// The reply carries no value: a normal return means that the hub has answered the request.
void WirelessEndpoint::ResultGet()
{
    impl().await<MobileDeviceRequests::GetResult>(impl().resultReply, "WirelessEndpoint::ResultGet");
}

void WirelessEndpoint::ResultAsyncGet()
{
    impl().sendUnlessPending<MobileDeviceRequests::GetResult>(impl().resultReply);
}

// Sent on its own; a reply still pending in resultReply is left alone.
void WirelessEndpoint::ResultClear()
{
    send<MobileDeviceRequests::ClearResult>();
}

int64_t WirelessEndpoint::ScenarioDurationGet() const
{
    return send<MobileDeviceRequests::ScenarioDurationGet>();
}

// Const because the duration is kept on the hub and nothing in this object changes.
void WirelessEndpoint::ScenarioDurationSet(std::int64_t duration) const
{
    send<MobileDeviceRequests::ScenarioDurationSet>(duration);
}

// Answers 0 instead of throwing on a hub without this request, because the attribute and the wait
// limit of the blocking calls both read it.
int64_t WirelessEndpoint::ScenarioHeartbeatIntervalGet() const
{
    if (!getClient().hasCommand<MobileDeviceRequests::GetScenarioHeartbeatInterval>())
        return 0;
    return send<MobileDeviceRequests::GetScenarioHeartbeatInterval>();
}

// Unlike the getter, this throws when the hub lacks the request, so the caller learns that the
// interval was not set.
void WirelessEndpoint::ScenarioHeartbeatIntervalSet(std::int64_t interval)
{
    if (!getClient().hasCommand<MobileDeviceRequests::SetScenarioHeartbeatInterval>())
        throw UnsupportedFeature();
    send<MobileDeviceRequests::SetScenarioHeartbeatInterval>(interval);
}

} // namespace API
