#include "Trystwell.h"

#include <map>
#include <set>
#include <stdexcept>
#include <utility>

#include "AbstractRefreshableResult.h"
#include "ChildObject.h"
#include "ChildObjects.h"
#include "Client.h"
#include "Engagement.h"
#include "Exception.h"
#include "HostUtils.h"
#include "LazyChild.h"
#include "Logger.h"
#include "Packetvane.h"
#include "PacketvaneServer.h"
#include "ReleaseInOrder.h"
#include "RemoteErrorTable.h"
#include "TrystwellRequests.h"
#include "TrystwellServiceInfo.h"
#include "UserMobile.h"
#include "WirelessEndpoint.h"

namespace API {

namespace TWDaemonRequests = Korvanta::Communication::TWDaemon;

/// The hub's private state. Members are released in reverse order: the service information, the
/// users and the endpoints go while the connection still exists.
class Trystwell::Impl
{
public:
    Impl(Trystwell& owner, const std::string& hostText, int port, int64_t timeout)
        : host(hostText),
          errors(host, Detail::RemoteErrorTable::Nameless::BareMessage),
          // The hub under construction waits for the command list, as a server does.
          client(hostText, static_cast<unsigned short>(port), Detail::ConnectTimeoutSeconds(timeout), &owner),
          serviceInfo(new TrystwellServiceInfo(owner, hostText, port))
    {
    }

    ~Impl()
    {
        // The mapper refers to this object; requests of the children being released must not reach it.
        client.setDefaultExceptionMapper();
    }

    void Initialize()
    {
        client.setExceptionMapper(errors.Mapper());
        errors.Fill<TrystwellUnreachable>();
    }

    void Finalize() noexcept
    {
        client.setDefaultExceptionMapper();
        Detail::ReleaseInOrder(devices, users, serviceInfo);
    }

    std::string host;
    Detail::RemoteErrorTable errors;
    Korvanta::RPC::Client client;
    std::map<std::string, ChildObject<WirelessEndpoint>> devices;
    ChildObjects<UserMobile> users;
    ChildObject<TrystwellServiceInfo> serviceInfo;
};

Trystwell::Trystwell(Packetvane& root, const std::string& host, int port, int64_t timeout)
    : AbstractObject(root, "Trystwell")
{
    mImpl.reset(new Impl(*this, host, port, timeout));
    KORVANTA_LOG(Korvanta::Logging::TRACE) << "Created Trystwell " << this;
}

Trystwell::~Trystwell()
{
    KORVANTA_LOG(Korvanta::Logging::TRACE) << "Destroyed Trystwell " << this;
    mImpl.reset();
}

Trystwell::Impl& Trystwell::impl() const
{
    if (!mImpl)
        throw std::logic_error("Trystwell used after Finalize()");
    return *mImpl;
}

bool Trystwell::Initialize()
{
    if (!AbstractObject::Initialize())
        return false;
    RegisterAttribute("Timestamp", &Trystwell::TimestampGet);
    impl().Initialize();
    return true;
}

bool Trystwell::Finalize()
{
    if (mImpl)
        mImpl->Finalize();
    return AbstractObject::Finalize();
}

int64_t Trystwell::TimestampGet() const
{
    return send<TWDaemonRequests::GetCurrentTimestamp>();
}

Korvanta::RPC::Client& Trystwell::getClient() const
{
    return impl().client;
}

void Trystwell::ResultsRefreshAll()
{
    auto* root = static_cast<Packetvane*>(ParentGet());
    root->ResultsRefresh(GetChildrenByType<AbstractRefreshableResult>());
}

WirelessEndpoint* Trystwell::DeviceGet(std::string identifier)
{
    // The hub is used until the new endpoint is registered: a second one for the identifier must
    // not be made meanwhile.
    return Detail::HeldOrBuiltUnderKey(*this, impl().devices, identifier,
                                       [&] { return new WirelessEndpoint(*this, identifier); });
}

std::vector<WirelessEndpoint*> Trystwell::DeviceListGet()
{
    // The hub is used until every reported endpoint is registered, the new endpoints' own requests
    // included.
    const Detail::Engagement asking(*this);
    auto& devices = impl().devices;
    const std::vector<Korvanta::RPC::RemoteId> reported = send<TWDaemonRequests::GetDevices>(IdentifyUser());
    // The handles of the endpoints held, so that each reported handle is looked up instead of
    // compared with every endpoint.
    std::set<Korvanta::RPC::RemoteId> held;
    for (const auto& entry : devices)
        held.insert(entry.second->getRemoteId());
    for (const Korvanta::RPC::RemoteId& id : reported) {
        if (held.count(id) != 0)
            continue;
        // An identifier registered under another handle keeps its endpoint; the new one is
        // released again at once (and destroyed on the hub).
        ChildObject<WirelessEndpoint> endpoint(new WirelessEndpoint(*this, id));
        if (devices.emplace(endpoint->DeviceIdentifierGet(), endpoint).second)
            held.insert(endpoint->getRemoteId());
    }
    std::vector<WirelessEndpoint*> endpoints;
    endpoints.reserve(devices.size());
    for (const auto& entry : devices)
        endpoints.push_back(entry.second.Get());
    return endpoints;
}

void Trystwell::DeviceDestroy(WirelessEndpoint& endpoint)
{
    auto& devices = impl().devices;
    const auto held = devices.find(endpoint.DeviceIdentifierGet());
    // Another hub's endpoint of the same identifier is not this hub's to release.
    if (held == devices.end() || held->second.Get() != &endpoint)
        return;
    Detail::AdmitRelease(*held->second.Get());
    devices.erase(held);
}

int64_t Trystwell::DeviceListLengthGet() const
{
    return send<TWDaemonRequests::GetDeviceListSize>();
}

std::vector<std::string> Trystwell::DeviceIdentifiersGet() const
{
    return send<TWDaemonRequests::GetRegisteredDeviceIdentifiers>();
}

int64_t Trystwell::DevicesStart(const std::vector<WirelessEndpoint*>& endpoints)
{
    std::vector<Korvanta::RPC::RemoteId> ids;
    ids.reserve(endpoints.size());
    for (WirelessEndpoint* endpoint : endpoints) {
        if (endpoint == nullptr)
            throw std::invalid_argument("DevicesStart: no endpoint");
        // The handle of another hub's endpoint may name another device here.
        if (endpoint->TrystwellGet() != this)
            throw PrivateExceptions::NotImplemented("Unable to start Wireless Endpoints across multiple Trystwells");
        ids.push_back(endpoint->getRemoteId());
    }
    // Every endpoint named is admitted before the request goes: a refusal starts none of them.
    for (WirelessEndpoint* endpoint : endpoints)
        Detail::Engagement::Admit(*endpoint);
    return send<TWDaemonRequests::StartMobileDevices>(ids);
}

int64_t Trystwell::DevicesStartAll()
{
    return DevicesStart(GetChildrenByType<WirelessEndpoint>());
}

void Trystwell::DevicesPrepare(const std::vector<WirelessEndpoint*>& endpoints)
{
    // Every endpoint named is admitted before the first request (a refusal prepares none of
    // them), and used until the last answer.
    const Detail::Engagement::Several used(endpoints);
    for (WirelessEndpoint* endpoint : endpoints)
        endpoint->Prepare();
}

void Trystwell::DevicesPrepareAsync(const std::vector<WirelessEndpoint*>& endpoints)
{
    Detail::Engagement::AdmitEach(endpoints);
    for (WirelessEndpoint* endpoint : endpoints)
        endpoint->PrepareAsync();
}

TrystwellServiceInfo* Trystwell::ServiceInfoGet()
{
    return impl().serviceInfo.Get();
}

std::vector<UserMobile*> Trystwell::UsersGet()
{
    // The hub is admitted before its list is cleared, and used until the list is filled again.
    const Detail::Engagement asking(*this);
    ChildObjects<UserMobile>& users = impl().users;
    users.Clear();
    const std::map<std::string, std::vector<std::string>> reported = send<TWDaemonRequests::GetUsers>();
    for (const auto& entry : reported) {
        try {
            for (const std::string& name : entry.second)
                users.Add(new UserMobile(this, entry.first, name));
        } catch (const std::exception& error) {
            KORVANTA_LOG(Korvanta::Logging::ERROR)
                << "Failed to get users for " << entry.first << ". Reason: " << error.what();
        }
    }
    return users.Get();
}

} // namespace API
