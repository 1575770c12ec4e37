#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Proxy.h"
#include "ServiceInfo.h"

namespace Korvanta {
namespace RPC {
class Client;
} // namespace RPC
} // namespace Korvanta

namespace API {

class Trystwell;

/// The service information of one wireless-endpoint hub: how it was reached (host, port and the
/// host's IPv4 address) and what the hub reports about itself. A hub that lacks the newer
/// queries gets answers built from the older ones and from the connection data.
class TrystwellServiceInfo : public ServiceInfo, public proxy::Proxiable<TrystwellServiceInfo>
{
public:
    /// Keeps the host text and port the script connected with and resolves the host to its IPv4
    /// address. Sends nothing. Blocks on the system's host lookup; may throw std::bad_alloc.
    TrystwellServiceInfo(Trystwell& hub, std::string host, int port);
    ~TrystwellServiceInfo() override;

    /// Registers the base's attributes and "Management.IPAddress", "Connection.Host",
    /// "Connection.IPAddress", "Connection.PortNumber". Does not block; may throw std::bad_alloc.
    bool Initialize() override;
    /// Sends nothing; the private state goes with the destructor. Does not throw.
    bool Finalize() override;

    /// The hub's management addresses ("TWDaemon.GetManagementIPAddresses"), asked on every call.
    /// Blocks on the hub; throws its translated errors.
    std::vector<std::string> ManagementIPAddressGet() const;
    /// The host text as given. Does not block; may throw std::bad_alloc.
    std::string ConnectionHostGet() const;
    /// The host's first IPv4 address, or the host text when it has none. Does not block; may
    /// throw std::bad_alloc.
    std::string ConnectionIPAddressGet() const;
    /// The port as given (not reduced to 16 bits). Does not block; does not throw.
    int ConnectionPortNumberGet() const;

    /// The hub's connection. Does not block; throws std::logic_error once the hub is finalised.
    Korvanta::RPC::Client& getClient() const override;

protected:
    /// "TWDaemon.GetType" as it comes when the hub offers "TWDaemon.GetSeries"; else the text
    /// after the first run of blanks of it (all of it, logged at WARNING, when there is none).
    /// Blocks on the hub; throws its translated errors.
    std::string TypeGetImpl() const override;
    /// "TWDaemon.GetSeries", or "1000" without a request when the hub lacks it. Blocks on the
    /// hub; throws its translated errors.
    std::string SeriesGetImpl() const override;
    /// "TWDaemon.GetVersion". Blocks on the hub; throws its translated errors.
    std::string VersionGetImpl() const override;
    /// "TWDaemon.GetMachineId". Blocks on the hub; throws its translated errors.
    std::string MachineIDGetImpl() const override;
    /// "TWDaemon.GetServiceID", or "<type>:<connection IP address>" when the hub lacks it. Blocks
    /// on the hub; throws its translated errors.
    std::string ServiceIDGetImpl() const override;

private:
    class Impl;
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
