/*
 * Describes a hub: connection details come from values kept at construction, while type, series,
 * version and identities are requested over the hub's client. Hubs without the GetSeries or
 * GetServiceID command get a substitute answer, chosen by asking the client whether the command
 * exists. TypeGetImpl() and SeriesGetImpl() test the same command and must keep agreeing on which
 * hubs count as older.
 */
#include "TrystwellServiceInfo.h"

#include "Client.h"
#include "Logger.h"
#include "Trystwell.h"
#include "TrystwellRequests.h"

namespace API {

namespace TWDaemonRequests = Korvanta::Communication::TWDaemon;

class TrystwellServiceInfo::Impl
{
public:
    Impl(Trystwell& owner, std::string hostText, int portNumber, std::string resolved)
        : hub(&owner), host(std::move(hostText)), port(portNumber), address(std::move(resolved))
    {
    }

    // Not owned: the hub owns this object and releases it before its client goes.
    Trystwell* hub;
    std::string host;
    int port;
    std::string address;
};

TrystwellServiceInfo::TrystwellServiceInfo(Trystwell& hub, std::string host, int port)
    : ServiceInfo(hub, "TrystwellServiceInfo")
{
    // Resolved before host is moved from. Nothing may be requested here: the hub builds this
    // object while filling its own private state, and its getClient() throws std::logic_error
    // until that is set.
    std::string address = ResolveHostname(host);
    mImpl.reset(new Impl(hub, std::move(host), port, std::move(address)));
}

TrystwellServiceInfo::~TrystwellServiceInfo() = default;

bool TrystwellServiceInfo::Initialize()
{
    if (!ServiceInfo::Initialize())
        return false;
    RegisterAttribute("Management.IPAddress", &TrystwellServiceInfo::ManagementIPAddressGet);
    RegisterAttribute("Connection.Host", &TrystwellServiceInfo::ConnectionHostGet);
    RegisterAttribute("Connection.IPAddress", &TrystwellServiceInfo::ConnectionIPAddressGet);
    RegisterAttribute("Connection.PortNumber", &TrystwellServiceInfo::ConnectionPortNumberGet);
    return true;
}

bool TrystwellServiceInfo::Finalize()
{
    return ServiceInfo::Finalize();
}

Korvanta::RPC::Client& TrystwellServiceInfo::getClient() const
{
    return mImpl->hub->getClient();
}

std::vector<std::string> TrystwellServiceInfo::ManagementIPAddressGet() const
{
    return send<TWDaemonRequests::GetManagementIPAddresses>();
}

std::string TrystwellServiceInfo::ConnectionHostGet() const
{
    return mImpl->host;
}

std::string TrystwellServiceInfo::ConnectionIPAddressGet() const
{
    return mImpl->address;
}

int TrystwellServiceInfo::ConnectionPortNumberGet() const
{
    return mImpl->port;
}

std::string TrystwellServiceInfo::TypeGetImpl() const
{
    const std::string type = send<TWDaemonRequests::GetType>();
    if (getClient().hasCommand<TWDaemonRequests::GetSeries>())
        return type;
    // Older hubs answer with the series, blanks and the type in one text.
    const std::string::size_type blank = type.find(' ');
    if (blank == std::string::npos) {
        KORVANTA_LOG(Korvanta::Logging::WARNING) << "Unable to parse Server type and series '" << type << "'";
        return type;
    }
    // Skips the whole run of blanks but keeps later ones: in "S1  Alpha Beta", blank is 2, rest is
    // 4 and the result is "Alpha Beta".
    const std::string::size_type rest = type.find_first_not_of(' ', blank);
    // Blanks up to the end, as in "S1 ", leave no type. The whole text is returned, since substr()
    // would throw std::out_of_range for npos.
    if (rest == std::string::npos) {
        KORVANTA_LOG(Korvanta::Logging::WARNING) << "Trystwell type unavailable in type string '" << type << "'";
        return type;
    }
    return type.substr(rest);
}

std::string TrystwellServiceInfo::SeriesGetImpl() const
{
    if (!getClient().hasCommand<TWDaemonRequests::GetSeries>())
        return "1000";
    return send<TWDaemonRequests::GetSeries>();
}

std::string TrystwellServiceInfo::VersionGetImpl() const
{
    return send<TWDaemonRequests::GetVersion>();
}

std::string TrystwellServiceInfo::MachineIDGetImpl() const
{
    return send<TWDaemonRequests::GetMachineId>();
}

std::string TrystwellServiceInfo::ServiceIDGetImpl() const
{
    // The substitute joins the type and the resolved address, so the same hub reached at another
    // address gets another identity.
    if (!getClient().hasCommand<TWDaemonRequests::GetServiceID>())
        return TypeGet() + ":" + mImpl->address;
    return send<TWDaemonRequests::GetServiceID>();
}

} // namespace API
