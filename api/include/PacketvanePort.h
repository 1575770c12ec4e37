#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "AbstractObject.h"
#include "ClientObject.h"
#include "Proxy.h"

namespace API {

class PacketvaneInterface;
class PacketvaneServer;

/// One test port: a virtual network host that the traffic server creates on a port-hosting slot,
/// and owner of everything configured on it. Created and destroyed through its slot. Used from
/// the interpreter's threads, one call at a time.
class PacketvanePort : public AbstractObject,
                       public Korvanta::RPC::ClientObject<PacketvanePort>,
                       public proxy::Proxiable<PacketvanePort>
{
public:
    class Impl;

    /// Creates the port on the server ("Port.Create" with the slot's identifier and the user
    /// identity "login@host") and keeps the identifier the server returns. Blocks on the server.
    /// Throws the remote and connection errors of the creation; nothing is left behind then.
    explicit PacketvanePort(PacketvaneInterface& slot);
    /// Releases what Finalize() did not, without destroying the port on the server. Does not
    /// block; does not throw.
    ~PacketvanePort() override;

    /// Registers the port's attributes. Does not block; may throw std::bad_alloc.
    bool Initialize() override;
    /// Releases everything configured on the port, then destroys it on the server
    /// ("Port.Destroy", not waited for; its failures are ignored). Does not throw.
    bool Finalize() override;

    /// The name of the slot the port is on, such as "trunk-1-4". Does not block; may throw
    /// std::bad_alloc.
    std::string InterfaceNameGet() const;
    /// The slot the port is on. Does not block; does not throw.
    PacketvaneInterface* GetPacketvaneInterface() const;
    /// The traffic server the port is on. Sends nothing; does not throw.
    PacketvaneServer* ServerGet() const;
    /// The slot's speed and switch identifier (see PacketvaneInterface::SpeedGet and SwitchIdGet).
    /// Block on the server; throw its remote and connection errors.
    int64_t InterfaceSpeedGet() const;
    int64_t InterfaceSwitchIdGet() const;

private:
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
