#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AbstractObject.h"
#include "ClientObject.h"
#include "DeviceStatus.h"
#include "LogLevel.h"
#include "Proxy.h"

namespace API {

class Capability;
class DeviceInfo;
class HTTPClientMobile;
class StreamMobile;
class Trystwell;
class TriggerBasicMobile;
class LatencyBasicMobile;
class LatencyDistributionMobile;

/// One wireless endpoint of a hub: a device running the test app, known to the hub by its device
/// identifier. Mirrors the hub's object of the device on the hub's connection; the hub's registry
/// creates and destroys it. The lock, heartbeat, state, log and scenario settings live on the
/// hub and are asked for on every get. Used from one thread at a time.
class WirelessEndpoint : public AbstractObject,
                         public Korvanta::RPC::ClientObject<WirelessEndpoint>,
                         public proxy::Proxiable<WirelessEndpoint>
{
public:
    class Impl;

    /// The endpoint of an object the hub reported: asks its device identifier
    /// ("MobileDevice.DeviceIdGet"), then builds the device information and the capabilities. Blocks on the hub; throws its
    /// translated errors.
    WirelessEndpoint(Trystwell& hub, const Korvanta::RPC::RemoteId& id);
    /// The endpoint of the device identifier: makes the hub's object ("MobileDevice.Create" with
    /// the identifier and this user's identity), then builds the device information and the
    /// capabilities. Blocks on the hub;
    /// throws its translated errors (no "MobileDevice.Destroy" follows a failed construction).
    WirelessEndpoint(Trystwell& hub, std::string identifier);
    /// Drops whatever Finalize() did not (without the destroy request). Does not throw.
    ~WirelessEndpoint() override;

    /// Registers the attributes "AppVersion", "DeviceID", "HeatbeatCount", "HeartBeatInterval",
    /// "ScenarioHeartBeatInterval", "ScenarioDuration", "HeartbeatMaxFailCount",
    /// "HeartbeatTimestampLast", "Locked", "LockOwner" and "State". Does not block; may throw
    /// std::bad_alloc.
    bool Initialize() override;
    /// Drops everything on the endpoint, then sends "MobileDevice.Destroy" without waiting; the
    /// pending scenario replies are dropped unread with the destructor. Does not block; does not
    /// throw.
    bool Finalize() override;
    /// Refreshes the capabilities from the hub (when it lists "MobileDevice.CapabilitiesGet").
    /// Blocks on the hub; throws its translated errors (the list is unchanged then).
    void RefreshImpl() override;

    /// The device identifier, fixed at construction. Does not block; may throw std::bad_alloc.
    std::string DeviceIdentifierGet() const;
    /// The app's version ("MobileDevice.AppVersionGet"), asked on every call. Blocks on the hub;
    /// throws its translated errors.
    std::string AppVersionGet() const;
    /// The owning hub. Does not block or throw.
    Trystwell* TrystwellGet();
    const Trystwell* TrystwellGet() const;

    /// The device information, made while the endpoint is built (which reads the device's
    /// network), the same object for the endpoint's whole life. Does not block or throw.
    DeviceInfo* DeviceInfoGet() const;

    // Capabilities: a built-in default list, updated and extended from the hub's report when the
    // endpoint is built and refreshed.

    /// The capabilities in list order (the endpoint keeps them). Does not block; may throw
    /// std::bad_alloc.
    std::vector<Capability*> CapabilityListGet() const;
    /// The first capability of exactly that name. Does not block. Throws
    /// PrivateExceptions::UnsupportedConfig "Capability <name> is not available!" when none has it.
    Capability* CapabilityGetByName(const std::string& name) const;
    /// Whether the named capability is present and set (a true flag, a number above 0, a
    /// non-empty text). Does not block; does not throw beyond std::bad_alloc.
    bool CapabilityIsSupported(const std::string& name) const;

    // Lock, heartbeat, state and log: one blocking request each, values passed unchanged. Each
    // blocks on the hub and throws its translated errors.

    /// "MobileDevice.Lock": takes (true) or releases (false) the lock.
    void Lock(bool lock) const;
    /// "MobileDevice.TryLock": sets the lock to `lock` only when it is `expected` now; the hub's
    /// answer, true when it changed it.
    bool LockTry(bool lock, bool expected) const;
    /// "MobileDevice.LockGet", "MobileDevice.LockOwnerGet", "MobileDevice.LockIsOwner".
    bool LockGet() const;
    std::string LockOwnerGet() const;
    bool LockIsOwner() const;
    /// "MobileDevice.StateGet". Also throws InvalidEnumException<MobileDevice::DeviceState> for
    /// a state outside its table.
    DeviceStatus StatusGet() const;
    /// "MobileDevice.GetHeartbeatInterval" / "SetHeartbeatInterval", in nanoseconds.
    int64_t HeartbeatIntervalGet() const;
    void HeartbeatIntervalSet(int64_t interval);
    /// "MobileDevice.GetHeartbeatMaxFailCount" / "SetHeartbeatMaxFailCount".
    int64_t HeartbeatMaxFailcountGet() const;
    void HeartbeatMaxFailcountSet(int64_t count);
    /// "MobileDevice.GetHeartbeatCount".
    int64_t HeartbeatCountGet() const;
    /// "MobileDevice.GetHeartbeatLastTimestamp", nanoseconds since the epoch.
    int64_t HeartbeatTimestampLastGet() const;
    /// "MobileDevice.LogGet", "MobileDevice.LogClear".
    std::string LogGet() const;
    void LogClear() const;
    /// "MobileDevice.LogLevelGet". Also throws InvalidEnumException<MobileDevice::LogLevel> for a
    /// level outside its table.
    LogLevel LogLevelGet() const;
    /// "MobileDevice.LogLevelSet"; a value outside the enumeration is sent as Debug.
    void LogLevelSet(LogLevel level) const;

    // Basic triggers on the device, in creation order.

    /// Creates a trigger on the hub (see TriggerBasicMobile) and appends it. Blocks on the hub;
    /// throws its translated errors (no trigger is added then).
    TriggerBasicMobile* RxTriggerBasicAdd();
    /// The triggers in creation order. Does not block; may throw std::bad_alloc.
    std::vector<TriggerBasicMobile*> RxTriggerBasicGet();
    /// Removes the trigger with its results and destroys it on the hub (not awaited); a trigger
    /// that is not this endpoint's is ignored. Does not block; does not throw.
    void RxTriggerBasicRemove(TriggerBasicMobile& trigger);
    // Latency analysers on the device: basic ones and distributions, each kind a list of its own
    // in order of creation. Add creates one on the hub for this endpoint (blocking on the hub,
    // throwing its translated errors; nothing is added then) and starts it; Remove finalises and
    // deletes it (its destroy request is not waited for), ignoring an object not in the list;
    // Get copies the list (may throw std::bad_alloc).

    LatencyBasicMobile* RxLatencyBasicAdd();
    std::vector<LatencyBasicMobile*> RxLatencyBasicGet();
    void RxLatencyBasicRemove(LatencyBasicMobile& analyser);
    LatencyDistributionMobile* RxLatencyDistributionAdd();
    std::vector<LatencyDistributionMobile*> RxLatencyDistributionGet();
    void RxLatencyDistributionRemove(LatencyDistributionMobile& distribution);
    // HTTP clients on the device, in the order they were added; the endpoint owns them.

    /// A new HTTP client on the device (created on the hub, see HTTPClientMobile), appended to
    /// the list. Blocks on the hub; throws the errors of the creation (nothing appended then).
    HTTPClientMobile* ProtocolHttpClientAdd();
    /// The HTTP clients in creation order. Does not block; may throw std::bad_alloc.
    std::vector<HTTPClientMobile*> ProtocolHttpClientGet();
    /// Takes the client out of the list, finalises it (its destroy request is not waited for) and
    /// deletes it; a client not in the list is ignored. Does not block; does not throw.
    void ProtocolHttpClientRemove(HTTPClientMobile& client);
    // Transmit streams of the device, in creation order.

    /// Makes a stream on the device ("Stream.Create") and appends it (the endpoint keeps
    /// ownership). Blocks on the hub; throws its translated errors (no stream is listed then).
    StreamMobile* TxStreamAdd();
    /// The streams, oldest first. Does not block; may throw std::bad_alloc.
    std::vector<StreamMobile*> TxStreamGet();
    /// Releases the stream if the endpoint holds it (its frames' "Frame.Destroy", then
    /// "Stream.Destroy", none awaited); the others keep their order. Does not throw.
    void TxStreamRemove(StreamMobile& stream);

    // Scenario control. The asynchronous forms send their request unless one of their kind is
    // pending (they do not block; they throw only errors of sending). The synchronous forms
    // send it the same way, then wait for the pending reply up to the wait limit derived from
    // the heartbeat intervals (asked of the hub first, on every wait): they throw
    // ResponseTimeout (the reply stays pending for the next call of that kind), the reply's
    // translated error, the transport's error when the connection drops, and
    // WaitInterruption::Interrupted when the installed check ends the wait (reply pending).

    void Prepare();
    void PrepareAsync();
    /// Returns the start instant, nanoseconds since the epoch in the hub's clock.
    int64_t Start();
    void StartAsync();
    /// Also throw UnsupportedFeature when the hub lacks "MobileDevice.Stop" (nothing is sent).
    void Stop();
    void StopAsync();
    void ResultGet();
    void ResultAsyncGet();
    /// "MobileDevice.ClearResult". Blocks on the hub; throws its translated errors.
    void ResultClear();
    /// "MobileDevice.ScenarioDurationGet" / "ScenarioDurationSet", in nanoseconds. Block on the
    /// hub; throw its translated errors.
    int64_t ScenarioDurationGet() const;
    void ScenarioDurationSet(std::int64_t duration) const;
    /// "MobileDevice.GetScenarioHeartbeatInterval", or 0 without a request when the hub lacks it.
    /// Blocks on the hub; throws its translated errors.
    int64_t ScenarioHeartbeatIntervalGet() const;
    /// "MobileDevice.SetScenarioHeartbeatInterval". Blocks on the hub; throws UnsupportedFeature
    /// when the hub lacks it (nothing is sent), and its translated errors.
    void ScenarioHeartbeatIntervalSet(std::int64_t interval);

private:
    Impl& impl() const;

    std::unique_ptr<Impl> mImpl;
};

} // namespace API
