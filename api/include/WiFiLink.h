#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "AbstractObject.h"
#include "NetworkInterfaceEnums.h"
#include "Proxy.h"

namespace Korvanta::Communication::MobileDevice {
struct WifiLink;
}

namespace API {

/// One Wi-Fi link of a network interface, as the device last reported it (a device using
/// multi-link operation reports several, each with its own link id). Read once from the record at
/// construction and never changed; its interface replaces all its links on every update. Sends
/// no requests; every getter answers from the stored values, does not block and does not throw
/// beyond std::bad_alloc.
class WiFiLink : public AbstractObject, public proxy::Proxiable<WiFiLink>
{
public:
    class Impl;

    /// Reads the link record. Does not block; throws std::out_of_range "map::at:  key not found"
    /// when the record lacks any of its nine keys (no object comes into being).
    WiFiLink(AbstractObject& parent, const Korvanta::Communication::MobileDevice::WifiLink& record);
    ~WiFiLink() override;

    /// Registers "LinkId", "AP Mac", "STA Mac", "RSSI", "Channel", "Frequency", "Frequency Band",
    /// "Rx Link Speed", "Tx Link Speed" and "State". Does not block; may throw std::bad_alloc.
    bool Initialize() override;
    bool Finalize() override;

    /// 0 means the device uses no multi-link operation (the state is then not meaningful).
    int64_t LinkIdGet() const;
    std::string ApMacGet() const;
    std::string StaMacGet() const;
    /// dBm.
    int64_t RssiGet() const;
    int64_t ChannelGet() const;
    /// Hz.
    int64_t FrequencyGet() const;
    WiFiBand FrequencyBandGet() const;
    /// bits/s.
    int64_t RxLinkSpeedGet() const;
    int64_t TxLinkSpeedGet() const;
    WiFiLinkState StateGet() const;

private:
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
