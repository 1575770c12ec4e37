/*
 * Describes the server behind a connection: the host and port it was reached by, its resolved
 * address, and its type, series, version and identifiers. The connection details are fixed at
 * construction and answered locally. Type and series are fetched together on first need and then
 * kept, while the version is requested on each call. Where the server lacks a command, the value
 * is pieced together from an older command or from the connection address.
 */
#include "PacketvaneServerServiceInfo.h"

#include "Client.h"
#include "Logger.h"
#include "PacketvaneServer.h"
#include "ServerRequests.h"

namespace API {

namespace ServerRequests = Korvanta::Communication::Server;

class PacketvaneServerServiceInfo::Impl
{
public:
    // Resolves the host once; later changes of its address go unnoticed. The server creates this
    // object while its own private state is still being built, so client() must not be used here.
    Impl(PacketvaneServer& owner, const std::string& hostText, int portNumber)
        : server(owner), host(hostText), port(portNumber), connectionIPAddress(ResolveHostname(hostText))
    {
    }

    const Korvanta::RPC::Client& client() const { return server.getClient(); }

    /// Fills type and series from the server, asked through `info`.
    void FetchTypeAndSeries(const PacketvaneServerServiceInfo& info);

    PacketvaneServer& server;
    std::string host;
    int port;
    std::string connectionIPAddress;
    std::string type;
    std::string series;
};

void PacketvaneServerServiceInfo::Impl::FetchTypeAndSeries(const PacketvaneServerServiceInfo& info)
{
    // Both commands must exist for the direct way; with only one of them, type and series still
    // come from the combined text.
    if (client().hasCommand<ServerRequests::GetServiceType>() && client().hasCommand<ServerRequests::GetSeries>()) {
        type = info.send<ServerRequests::GetServiceType>();
        series = info.send<ServerRequests::GetSeries>();
        return;
    }
    const std::string combined = info.send<ServerRequests::GetType>();
    const std::string::size_type blank = combined.find(' ');
    if (blank == std::string::npos) {
        KORVANTA_LOG(Korvanta::Logging::WARNING) << "Unable to parse Server type and series '" << combined << "'";
        type = combined;
        series = combined;
        return;
    }
    type = combined.substr(0, blank);
    // Skips a run of blanks: "Alpha  200 X" gives type "Alpha" and series "200 X". With nothing
    // after the blanks, as in "Alpha ", the series becomes "UNKNOWN".
    const std::string::size_type rest = combined.find_first_not_of(' ', blank);
    if (rest == std::string::npos) {
        KORVANTA_LOG(Korvanta::Logging::WARNING) << "Server series unavailable in type string '" << combined << "'";
        series = "UNKNOWN";
        return;
    }
    series = combined.substr(rest);
}

PacketvaneServerServiceInfo::PacketvaneServerServiceInfo(PacketvaneServer& server, const std::string& host, int port)
    : ServiceInfo(server, "PacketvaneServerServiceInfo"), mImpl(new Impl(server, host, port))
{
}

PacketvaneServerServiceInfo::~PacketvaneServerServiceInfo() = default;

bool PacketvaneServerServiceInfo::Initialize()
{
    if (!ServiceInfo::Initialize())
        return false;
    RegisterAttribute("Management.IPAddress", &PacketvaneServerServiceInfo::ManagementIPAddressGet);
    RegisterAttribute("Connection.Host", &PacketvaneServerServiceInfo::ConnectionHostGet);
    RegisterAttribute("Connection.IPAddress", &PacketvaneServerServiceInfo::ConnectionIPAddressGet);
    RegisterAttribute("Connection.PortNumber", &PacketvaneServerServiceInfo::ConnectionPortNumberGet);
    return true;
}

bool PacketvaneServerServiceInfo::Finalize()
{
    return ServiceInfo::Finalize();
}

std::vector<std::string> PacketvaneServerServiceInfo::ManagementIPAddressGet() const
{
    // Exactly one element, the address resolved at construction; the server is not asked.
    return {mImpl->connectionIPAddress};
}

std::string PacketvaneServerServiceInfo::ConnectionHostGet() const
{
    return mImpl->host;
}

std::string PacketvaneServerServiceInfo::ConnectionIPAddressGet() const
{
    return mImpl->connectionIPAddress;
}

int PacketvaneServerServiceInfo::ConnectionPortNumberGet() const
{
    return mImpl->port;
}

Korvanta::RPC::Client& PacketvaneServerServiceInfo::getClient() const
{
    return mImpl->server.getClient();
}

std::string PacketvaneServerServiceInfo::TypeGetImpl() const
{
    // Empty means not fetched yet. One fetch also fills the series, so SeriesGetImpl then needs no
    // request; an empty answer is not remembered and is asked for again on the next call.
    if (mImpl->type.empty())
        mImpl->FetchTypeAndSeries(*this);
    return mImpl->type;
}

std::string PacketvaneServerServiceInfo::SeriesGetImpl() const
{
    if (mImpl->series.empty())
        mImpl->FetchTypeAndSeries(*this);
    return mImpl->series;
}

std::string PacketvaneServerServiceInfo::VersionGetImpl() const
{
    return send<ServerRequests::GetVersion>();
}

std::string PacketvaneServerServiceInfo::MachineIDGetImpl() const
{
    // Without the command the connection address stands in, so the identifier then depends on how
    // the host name was resolved.
    if (!mImpl->client().hasCommand<ServerRequests::GetMachineId>())
        return mImpl->connectionIPAddress;
    return send<ServerRequests::GetMachineId>();
}

std::string PacketvaneServerServiceInfo::ServiceIDGetImpl() const
{
    // The substitute joins type and address with a colon; TypeGet may itself have to ask the
    // server first.
    if (!mImpl->client().hasCommand<ServerRequests::GetServiceID>())
        return TypeGet() + ":" + mImpl->connectionIPAddress;
    return send<ServerRequests::GetServiceID>();
}

} // namespace API
