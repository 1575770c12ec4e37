#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "AbstractObject.h"
#include "Proxy.h"
#include "ResultDataType.h"

namespace Korvanta::Communication::MobileDevice {
struct NetworkInfoMonitorResultData;
}

namespace API {

class NetworkInfoMonitorResultHistory;
class NetworkInterface;

/// One sample of a network-information monitor: its timestamp, its interval and the device's
/// interfaces at that moment. Owned by the history but not listed among its children (so the
/// history's description and refresh do not reach it). Used from one thread at a time.
class NetworkInfoMonitorResultData : public AbstractObject, public proxy::Proxiable<NetworkInfoMonitorResultData>
{
public:
    class Impl;

    /// A sample of the history from one sample record. Does not block; throws what update()
    /// throws (no object comes into being then).
    NetworkInfoMonitorResultData(NetworkInfoMonitorResultHistory& history,
                                 Korvanta::Communication::MobileDevice::NetworkInfoMonitorResultData record,
                                 ResultDataType type);
    ~NetworkInfoMonitorResultData() override;

    /// Registers "Snapshot.Type", "Timestamp" and "Number of interfaces". Does not block; may throw
    /// std::bad_alloc.
    bool Initialize() override;
    /// Drops the interfaces, newest first. Does not block; does not throw.
    bool Finalize() override;

    /// Takes a newer version of this sample: timestamp, interval and network information, then
    /// each interface record in order, updating the interface of that name or appending a new
    /// one (interfaces no longer listed stay). Does not block; throws ReentrantCall when the
    /// update of the sample or of one of its interfaces is refused (before anything changes), and
    /// std::out_of_range "map::at:  key not found" for a record without a required key (what
    /// came before stays).
    void update(Korvanta::Communication::MobileDevice::NetworkInfoMonitorResultData record);

    /// Nanoseconds. Do not block or throw.
    int64_t TimestampGet() const;
    int64_t IntervalDurationGet() const;
    /// The interfaces in order of first appearance (the sample keeps them). Does not block; may
    /// throw std::bad_alloc.
    std::vector<NetworkInterface*> InterfaceGet() const;

private:
    Impl& impl() const;

    std::unique_ptr<Impl> mImpl;
};

} // namespace API
