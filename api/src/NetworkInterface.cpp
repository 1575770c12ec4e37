/*
 * Models one network interface of a device, with its addresses, its Wi-Fi readings and its Wi-Fi
 * links as child objects. It is filled in one of two ways: from an extended record, which sets
 * everything and replaces the links, or from the older separate fields, which set just the names
 * and addresses. Values that were not reported read as fixed placeholders. An extended update
 * first asks whether the links may be released, then takes the values, then rebuilds the links.
 */
#include "NetworkInterface.h"

#include <utility>

#include "ChildObjects.h"
#include "NetworkInfoRecords.h"
#include "ReleaseChildrenOf.h"
#include "WiFiLink.h"

namespace API {

namespace Wire = Korvanta::Communication::MobileDevice;

namespace {

constexpr int64_t kNoRssi = -127;
// Also what a new interface reads for RSSI when its extended record lacks the key.
constexpr int64_t kNoValue = -1;

} // namespace

class NetworkInterface::Impl
{
public:
    /// Members, then SSID and BSSID (both required), then the four numbers; the links are the
    /// caller's step, so that a failure leaves the links alone.
    void take(const Wire::InterfaceExt& record, int64_t rssiAbsent)
    {
        // Converted before anything else is stored, so an error at this step leaves the interface
        // as it was.
        type = Detail::NetworkInterfaceTypeFromWire(static_cast<long long>(record.type));
        name = record.name;
        displayName = record.displayName;
        mac = record.mac;
        ipv4 = record.ipv4;
        ipv6LinkLocal = record.ipv6LinkLocal;
        ipv6Global = record.ipv6Global;
        // These two lookups come after the names and addresses are stored. If one fails during an
        // update, the interface already has the record's new addresses but keeps its old rates and
        // channel.
        ssid = Wire::RequiredValue(record.stringValues, Wire::InterfaceExt::Ssid);
        bssid = Wire::RequiredValue(record.stringValues, Wire::InterfaceExt::Bssid);
        rssi = Wire::OptionalValue(record.intValues, Wire::InterfaceExt::Rssi, rssiAbsent);
        txRate = Wire::OptionalValue(record.intValues, Wire::InterfaceExt::TxRate, kNoValue);
        rxRate = Wire::OptionalValue(record.intValues, Wire::InterfaceExt::RxRate, kNoValue);
        channel = Wire::OptionalValue(record.intValues, Wire::InterfaceExt::Channel, kNoValue);
    }

    // Appends without looking for links already held, so an update has to clear the list first.
    void addLinks(NetworkInterface& self, const Wire::InterfaceExt& record)
    {
        for (const Wire::WifiLink& link : record.wifiLinks)
            links.Add(new WiFiLink(self, link));
    }

    // The older fields carry no type or Wi-Fi data. Those members keep what they had: the defaults
    // below on a new interface, the previous values on an update.
    void takeOlder(std::string name_, std::string displayName_, std::string mac_, std::vector<std::string> ipv4_,
                   std::vector<std::string> ipv6LinkLocal_, std::vector<std::string> ipv6Global_)
    {
        name = std::move(name_);
        displayName = std::move(displayName_);
        mac = std::move(mac_);
        ipv4 = std::move(ipv4_);
        ipv6LinkLocal = std::move(ipv6LinkLocal_);
        ipv6Global = std::move(ipv6Global_);
    }

    NetworkInterfaceType type = NetworkInterfaceType::Unknown;
    std::string name;
    std::string displayName;
    std::string mac;
    std::vector<std::string> ipv4;
    std::vector<std::string> ipv6LinkLocal;
    std::vector<std::string> ipv6Global;
    std::string ssid;
    // The defaults from here on are what an interface built from the older fields reports: an
    // all-zero BSSID, an RSSI of -127, and -1 for both rates and the channel.
    std::string bssid = "00:00:00:00:00:00";
    int64_t rssi = kNoRssi;
    int64_t txRate = kNoValue;
    int64_t rxRate = kNoValue;
    int64_t channel = kNoValue;
    ChildObjects<WiFiLink> links;
};

NetworkInterface::NetworkInterface(AbstractObject& parent, const Wire::InterfaceExt& record)
    : AbstractObject(parent, "NetworkInterface"), mImpl(new Impl)
{
    // A new interface without the RSSI key reads -1; an update without it reads -127.
    mImpl->take(record, kNoValue);
    // Done in the constructor body, when the base is complete, because each link takes this
    // interface as its parent.
    mImpl->addLinks(*this, record);
}

NetworkInterface::NetworkInterface(AbstractObject& parent, std::string name, std::string displayName,
                                   std::string mac, std::vector<std::string> ipv4,
                                   std::vector<std::string> ipv6LinkLocal, std::vector<std::string> ipv6Global)
    : AbstractObject(parent, "NetworkInterface"), mImpl(new Impl)
{
    mImpl->takeOlder(std::move(name), std::move(displayName), std::move(mac), std::move(ipv4),
                     std::move(ipv6LinkLocal), std::move(ipv6Global));
}

NetworkInterface::~NetworkInterface() = default;

bool NetworkInterface::Initialize()
{
    RegisterAttribute("Type", &NetworkInterface::TypeGet);
    RegisterAttribute("Name", &NetworkInterface::NameGet);
    RegisterAttribute("Displayname", &NetworkInterface::DisplayNameGet);
    RegisterAttribute("Mac", &NetworkInterface::MacGet);
    RegisterAttribute("IPv4", &NetworkInterface::IPv4Get);
    RegisterAttribute("IPv6 LinkLocal", &NetworkInterface::IPv6LinkLocalGet);
    RegisterAttribute("IPv6 Global", &NetworkInterface::IPv6GlobalGet);
    RegisterAttribute("WiFi SSID", &NetworkInterface::WiFiSsidGet);
    RegisterAttribute("WiFi BSSID", &NetworkInterface::WiFiBssidGet);
    RegisterAttribute("WiFi Rssi", &NetworkInterface::WiFiRssiGet);
    RegisterAttribute("WiFi Transmit speed", &NetworkInterface::WiFiTxRateGet);
    RegisterAttribute("WiFi Receive speed", &NetworkInterface::WiFiRxRateGet);
    RegisterAttribute("WiFi Channel", &NetworkInterface::WiFiChannelGet);
    // The same number as the transmit speed above, under a general name.
    RegisterAttribute("Speed", &NetworkInterface::SpeedGet);
    return AbstractObject::Initialize();
}

bool NetworkInterface::Finalize()
{
    // The links are children of this interface and are released before the base finalises it.
    Detail::ReleaseChildrenOf(mImpl, &Impl::links);
    return AbstractObject::Finalize();
}

// Changes nothing itself, so a caller can ask several interfaces before it updates the first. With
// three links, a refusal at the third leaves the first two still held.
void NetworkInterface::AdmitUpdate() const
{
    // An update releases every link.
    for (WiFiLink* link : mImpl->links.Get())
        Detail::AdmitRelease(*link);
}

void NetworkInterface::Update(const Wire::InterfaceExt& record)
{
    // The links' release is admitted before anything is taken: a refused update changes nothing.
    AdmitUpdate();
    // Taken before the links are cleared: if a required value is missing and this throws, the old
    // links are still there.
    mImpl->take(record, kNoRssi);
    // Without this the new links would join the old ones, 2 held and 3 reported giving 5. Links
    // are rebuilt even when the record repeats them, so pointers from WiFiLinkGet() have to be
    // fetched again after an update.
    mImpl->links.Clear();
    mImpl->addLinks(*this, record);
}

void NetworkInterface::Update(std::string name, std::string displayName, std::string mac,
                              std::vector<std::string> ipv4, std::vector<std::string> ipv6LinkLocal,
                              std::vector<std::string> ipv6Global)
{
    // Releases no link, so there is nothing to admit first. The links, the type and the Wi-Fi
    // readings stay as they are.
    mImpl->takeOlder(std::move(name), std::move(displayName), std::move(mac), std::move(ipv4),
                     std::move(ipv6LinkLocal), std::move(ipv6Global));
}

NetworkInterfaceType NetworkInterface::TypeGet() const { return mImpl->type; }
// Owners look interfaces up by this name to choose between updating and adding, and it is compared
// exactly, case included.
std::string NetworkInterface::NameGet() const { return mImpl->name; }
std::string NetworkInterface::DisplayNameGet() const { return mImpl->displayName; }
std::string NetworkInterface::MacGet() const { return mImpl->mac; }
std::vector<std::string> NetworkInterface::IPv4Get() const { return mImpl->ipv4; }
std::vector<std::string> NetworkInterface::IPv6LinkLocalGet() const { return mImpl->ipv6LinkLocal; }
std::vector<std::string> NetworkInterface::IPv6GlobalGet() const { return mImpl->ipv6Global; }
std::string NetworkInterface::WiFiSsidGet() const { return mImpl->ssid; }
std::string NetworkInterface::WiFiBssidGet() const { return mImpl->bssid; }
// A missing reading shows as -127 or -1, depending on how the interface was last filled, so a
// caller has to allow for both.
int64_t NetworkInterface::WiFiRssiGet() const { return mImpl->rssi; }
int64_t NetworkInterface::WiFiTxRateGet() const { return mImpl->txRate; }
int64_t NetworkInterface::WiFiRxRateGet() const { return mImpl->rxRate; }
int64_t NetworkInterface::WiFiChannelGet() const { return mImpl->channel; }
// The transmit rate alone, neither a sum nor a maximum: 300 sent and 600 received gives 300. Reads
// -1 when no transmit rate was reported.
int64_t NetworkInterface::SpeedGet() const { return mImpl->txRate; }
// The vector is the caller's own, but the links in it still belong to this interface.
std::vector<WiFiLink*> NetworkInterface::WiFiLinkGet() const { return mImpl->links.Get(); }

} // namespace API
