/*
 * Holds what a wireless device reports about its network interfaces and its Wi-Fi association.
 * Construction and each refresh run the same query, which picks the richest request the server
 * knows and folds the reply into child objects matched by interface name. The SSID, BSSID and IPv6
 * getters answer from that held state, whereas the IPv4 getter asks the device anew on each call.
 * Access goes through impl(), which throws once the state is gone.
 */
#include "NetworkInfo.h"

#include <stdexcept>
#include <utility>

#include "ChildObjects.h"
#include "Client.h"
#include "DeviceInfo.h"
#include "MobileDeviceRequests.h"
#include "NetworkInterface.h"
#include "ReleaseChildrenOf.h"
#include "WirelessEndpoint.h"

namespace API {

namespace MobileDeviceRequests = Korvanta::Communication::MobileDevice;

class NetworkInfo::Impl
{
public:
    Impl(WirelessEndpoint& device, NetworkInfo& self) : endpoint(device), owner(self) { getNetworkInterfaces(); }

    void getNetworkInterfaces()
    {
        // Tried from the most detailed request to the plainest, so a server that knows both the
        // extended and the older command is asked for the extended one.
        const Korvanta::RPC::Client& client = endpoint.getClient();
        if (client.hasCommand<MobileDeviceRequests::NetworkInfoExtendGet>())
            getNetworkInfoExtended();
        else if (client.hasCommand<MobileDeviceRequests::NetworkInfoGet>())
            getNetworkInfo();
        else
            getNetworkInfoStub();
    }

    void getNetworkInfoExtended()
    {
        const MobileDeviceRequests::NetworkInfoExt reply = endpoint.send<MobileDeviceRequests::NetworkInfoExtendGet>();
        for (const MobileDeviceRequests::InterfaceExt& record : reply.interfaces)
            addOrUpdateNetworkInterface(record);
        // The first Wi-Fi interface with a non-empty SSID names the association.
        for (const MobileDeviceRequests::InterfaceExt& record : reply.interfaces) {
            if (record.type != MobileDeviceRequests::InterfaceType::WiFi)
                continue;
            const std::string& found = MobileDeviceRequests::RequiredValue(record.stringValues, MobileDeviceRequests::InterfaceExt::Ssid);
            if (found.empty())
                continue;
            // Looked up before either member is assigned: if this lookup throws, the SSID and
            // BSSID stay the pair they were.
            std::string foundBssid = MobileDeviceRequests::RequiredValue(record.stringValues, MobileDeviceRequests::InterfaceExt::Bssid);
            ssid = found;
            bssid = std::move(foundBssid);
            break;
        }
    }

    // The older reply names the association itself, so no search through the interfaces is needed
    // here.
    void getNetworkInfo()
    {
        MobileDeviceRequests::NetworkInfo reply = endpoint.send<MobileDeviceRequests::NetworkInfoGet>();
        ssid = std::move(reply.ssid);
        bssid = std::move(reply.bssid);
        for (MobileDeviceRequests::Interface& record : reply.interfaces)
            addOrUpdateNetworkInterface(std::move(record));
    }

    void getNetworkInfoStub()
    {
        // Just the IPv4 address is filled in. The name stays at its default, so a later refresh
        // finds the interface built the first time and updates it instead of adding another.
        MobileDeviceRequests::Interface record;
        record.ipv4.push_back(endpoint.send<MobileDeviceRequests::DeviceIPv4Get>());
        addOrUpdateNetworkInterface(std::move(record));
    }

    // The name is the identity of an interface: two records with the same name end up in one
    // object, the later one overwriting the earlier. Returns null when no held interface matches.
    NetworkInterface* find(const std::string& name) const
    {
        for (NetworkInterface* known : interfaces.Get()) {
            if (known->NameGet() == name)
                return known;
        }
        return nullptr;
    }

    void addOrUpdateNetworkInterface(const MobileDeviceRequests::InterfaceExt& record)
    {
        // Updating in place keeps the pointers that InterfaceGet() handed out pointing at the
        // current object across a refresh.
        if (NetworkInterface* known = find(record.name))
            known->Update(record);
        else
            interfaces.Add(new NetworkInterface(owner, record));
    }

    void addOrUpdateNetworkInterface(MobileDeviceRequests::Interface record)
    {
        // The lookup has to come before the moves, which may leave the record's name empty.
        if (NetworkInterface* known = find(record.name))
            known->Update(std::move(record.name), std::move(record.displayName), std::move(record.mac),
                          std::move(record.ipv4), std::move(record.ipv6LinkLocal), std::move(record.ipv6Global));
        else
            interfaces.Add(new NetworkInterface(owner, std::move(record.name), std::move(record.displayName),
                                                std::move(record.mac), std::move(record.ipv4),
                                                std::move(record.ipv6LinkLocal), std::move(record.ipv6Global)));
    }

    template <class Getter>
    std::vector<std::string> collect(Getter getter) const
    {
        std::vector<std::string> all;
        for (NetworkInterface* known : interfaces.Get()) {
            // The getter returns a copy, so it is called once and stored: begin() and end() of two
            // separate calls would belong to different vectors.
            const std::vector<std::string> addresses = (known->*getter)();
            // Appended in interface order with duplicates kept: lists of 2 and 1 addresses give 3
            // entries.
            all.insert(all.end(), addresses.begin(), addresses.end());
        }
        return all;
    }

    WirelessEndpoint& endpoint;
    NetworkInfo& owner;
    std::string ssid;
    std::string bssid;
    ChildObjects<NetworkInterface> interfaces;
};

NetworkInfo::NetworkInfo(WirelessEndpoint& endpoint, DeviceInfo& deviceInfo) : AbstractObject(deviceInfo, "NetworkInfo")
{
    // The Impl constructor already sends the first query and builds interfaces under this object.
    // Until it returns mImpl is still null, so impl() throws if it is reached during that time.
    mImpl.reset(new Impl(endpoint, *this));
}

NetworkInfo::~NetworkInfo()
{
    // The move empties mImpl first, so impl() throws, rather than reach a half-destroyed Impl, if
    // it is called while the interfaces are torn down.
    std::unique_ptr<Impl> state = std::move(mImpl);
}

NetworkInfo::Impl& NetworkInfo::impl() const
{
    if (!mImpl)
        throw std::logic_error("NetworkInfo used after Finalize()");
    return *mImpl;
}

bool NetworkInfo::Initialize()
{
    RegisterAttribute("SSID", &NetworkInfo::SSIDGet);
    RegisterAttribute("BSSID", &NetworkInfo::BSSIDGet);
    return AbstractObject::Initialize();
}

bool NetworkInfo::Finalize()
{
    // The interfaces have this object as their parent, so they are released before the base class
    // finalises it.
    Detail::ReleaseChildrenOf(mImpl, &Impl::interfaces);
    return AbstractObject::Finalize();
}

void NetworkInfo::RefreshImpl()
{
    impl().getNetworkInterfaces();
}

std::string NetworkInfo::SSIDGet() const
{
    return impl().ssid;
}

std::string NetworkInfo::BSSIDGet() const
{
    return impl().bssid;
}

std::string NetworkInfo::IPv4Get() const
{
    // Blocks on the server, unlike the IPv6 getters, and leaves the held interfaces as they are.
    // The result can therefore differ from the addresses they show.
    return impl().endpoint.send<MobileDeviceRequests::DeviceIPv4Get>();
}

std::vector<std::string> NetworkInfo::IPv6GlobalGet() const
{
    return impl().collect(&NetworkInterface::IPv6GlobalGet);
}

std::vector<std::string> NetworkInfo::IPv6LinkLocalGet() const
{
    return impl().collect(&NetworkInterface::IPv6LinkLocalGet);
}

std::vector<NetworkInterface*> NetworkInfo::InterfaceGet() const
{
    return impl().interfaces.Get();
}

} // namespace API
