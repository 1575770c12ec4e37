#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Proxy.h"
#include "ServiceInfo.h"

namespace API {

class PacketvaneServer;

/// The service information of one traffic server: how it was reached (host, port and the host's
/// IPv4 address) and what the server reports about itself over its connection. A server that
/// lacks the newer queries gets answers built from the older one and from the connection data.
class PacketvaneServerServiceInfo : public ServiceInfo, public proxy::Proxiable<PacketvaneServerServiceInfo>
{
public:
    /// Keeps the host text and port the script connected with and resolves the host to its IPv4
    /// address. Sends nothing. Blocks on the system's host lookup; may throw std::bad_alloc.
    PacketvaneServerServiceInfo(PacketvaneServer& server, const std::string& host, int port);
    ~PacketvaneServerServiceInfo() override;

    /// Registers the base's attributes and "Management.IPAddress", "Connection.Host",
    /// "Connection.IPAddress", "Connection.PortNumber". Does not block; may throw std::bad_alloc.
    bool Initialize() override;
    /// Sends nothing; the private state goes with the destructor. Does not throw.
    bool Finalize() override;

    /// One element: the connection IP address. Does not block; may throw std::bad_alloc.
    std::vector<std::string> ManagementIPAddressGet() const;
    /// The host text as given. Does not block; may throw std::bad_alloc.
    std::string ConnectionHostGet() const;
    /// The host's first IPv4 address, or the host text when it has none. Does not block; may
    /// throw std::bad_alloc.
    std::string ConnectionIPAddressGet() const;
    /// The port as given. Does not block; does not throw.
    int ConnectionPortNumberGet() const;

    /// The server's connection, through which this object's requests go. Does not block; does
    /// not throw.
    Korvanta::RPC::Client& getClient() const override;

protected:
    /// "Server.GetServiceType" and "Server.GetSeries" when the server offers both, else the first
    /// word and the rest of "Server.GetType". Block on the server; throw its remote and connection
    /// errors.
    std::string TypeGetImpl() const override;
    std::string SeriesGetImpl() const override;
    /// "Server.GetVersion". Blocks on the server; throws UnsupportedFeature when the server lacks
    /// it, and its remote and connection errors.
    std::string VersionGetImpl() const override;
    /// "Server.GetMachineId", or the connection IP address when the server lacks it. Blocks on the
    /// server; throws its remote and connection errors.
    std::string MachineIDGetImpl() const override;
    /// "Server.GetServiceID", or "<type>:<connection IP address>" when the server lacks it. Blocks
    /// on the server; throws its remote and connection errors.
    std::string ServiceIDGetImpl() const override;

private:
    class Impl;
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
