/*
 * Presents one Wi-Fi link of a device as a fixed snapshot. The constructor copies the values out
 * of a wire record into the private state, turning band and state into API enumerations on the
 * way. The getters and the attributes registered over them read that state alone, so no request is
 * sent and the values stay as they were when the record was read.
 */
#include "WiFiLink.h"

#include "NetworkInfoRecords.h"

namespace API {

namespace Wire = Korvanta::Communication::MobileDevice;

class WiFiLink::Impl
{
public:
    /// Reads the record in a fixed order: id, AP MAC, STA MAC, RSSI, channel, frequency, receive
    /// and transmit speed, band, state.
    explicit Impl(const Wire::WifiLink& record)
        : linkId(record.id),
          apMac(Wire::RequiredValue(record.stringValues, Wire::WifiLink::ApMac)),
          staMac(Wire::RequiredValue(record.stringValues, Wire::WifiLink::StaMac)),
          rssi(Wire::RequiredValue(record.intValues, Wire::WifiLink::Rssi)),
          channel(Wire::RequiredValue(record.intValues, Wire::WifiLink::Channel)),
          frequency(Wire::RequiredValue(record.intValues, Wire::WifiLink::Frequency)),
          rxLinkSpeed(Wire::RequiredValue(record.intValues, Wire::WifiLink::RxLinkSpeed)),
          txLinkSpeed(Wire::RequiredValue(record.intValues, Wire::WifiLink::TxLinkSpeed)),
          band(Detail::WiFiBandFromWire(Wire::RequiredValue(record.intValues, Wire::WifiLink::FrequencyBand))),
          state(Detail::WiFiLinkStateFromWire(Wire::RequiredValue(record.intValues, Wire::WifiLink::State)))
    {
    }

    // Members are initialized in the order declared here, whatever the order of the initializer
    // list. Moving a field therefore changes the order in which the record is read.
    int64_t linkId;
    std::string apMac;
    std::string staMac;
    int64_t rssi;
    int64_t channel;
    int64_t frequency;
    int64_t rxLinkSpeed;
    int64_t txLinkSpeed;
    // Band and state are converted once, at construction, so the getters need no conversion of
    // their own.
    WiFiBand band;
    WiFiLinkState state;
};

WiFiLink::WiFiLink(AbstractObject& parent, const Wire::WifiLink& record)
    : AbstractObject(parent, "NetworkInterface.WiFiLink"), mImpl(new Impl(record))
{
}

WiFiLink::~WiFiLink() = default;

// Registers getters that read the private state, which the constructor has already filled.
bool WiFiLink::Initialize()
{
    RegisterAttribute("LinkId", &WiFiLink::LinkIdGet);
    RegisterAttribute("AP Mac", &WiFiLink::ApMacGet);
    RegisterAttribute("STA Mac", &WiFiLink::StaMacGet);
    RegisterAttribute("RSSI", &WiFiLink::RssiGet);
    RegisterAttribute("Channel", &WiFiLink::ChannelGet);
    RegisterAttribute("Frequency", &WiFiLink::FrequencyGet);
    RegisterAttribute("Frequency Band", &WiFiLink::FrequencyBandGet);
    RegisterAttribute("Rx Link Speed", &WiFiLink::RxLinkSpeedGet);
    RegisterAttribute("Tx Link Speed", &WiFiLink::TxLinkSpeedGet);
    RegisterAttribute("State", &WiFiLink::StateGet);
    return AbstractObject::Initialize();
}

bool WiFiLink::Finalize()
{
    return AbstractObject::Finalize();
}

int64_t WiFiLink::LinkIdGet() const { return mImpl->linkId; }
// Both MAC getters return copies, which stay usable after the link is gone.
std::string WiFiLink::ApMacGet() const { return mImpl->apMac; }
std::string WiFiLink::StaMacGet() const { return mImpl->staMac; }
int64_t WiFiLink::RssiGet() const { return mImpl->rssi; }
int64_t WiFiLink::ChannelGet() const { return mImpl->channel; }
int64_t WiFiLink::FrequencyGet() const { return mImpl->frequency; }
WiFiBand WiFiLink::FrequencyBandGet() const { return mImpl->band; }
int64_t WiFiLink::RxLinkSpeedGet() const { return mImpl->rxLinkSpeed; }
int64_t WiFiLink::TxLinkSpeedGet() const { return mImpl->txLinkSpeed; }
WiFiLinkState WiFiLink::StateGet() const { return mImpl->state; }

} // namespace API
