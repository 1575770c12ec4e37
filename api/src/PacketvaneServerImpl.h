#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "ChildObject.h"
#include "ChildObjects.h"
#include "Client.h"
#include "PacketvaneServer.h"
#include "PacketvaneServerServiceInfo.h"
#include "PhysicalInterface.h"
#include "RPCException.h"
#include "RemoteErrorTable.h"
#include "User.h"

namespace API {

class PacketvaneInterface;
class PacketvanePort;

namespace Detail {

/// Where a port belongs, for the refusal of a call that another server was handed it with: "on
/// <slot> of the Packetvane server at <host>:<port>". Does not block; may throw std::bad_alloc.
std::string PortPlaceText(const PacketvanePort& port);

} // namespace Detail

/// The private state of a traffic server. Members are released in reverse order, so the
/// connection closes only after every child is gone.
class PacketvaneServer::Impl
{
public:
    /// Connects (see PacketvaneServer's constructor) and creates the service information.
    Impl(PacketvaneServer& owner, const std::string& hostText, int port, int64_t timeout);
    /// Puts the default error handling back before the members go. Does not throw.
    ~Impl();

    /// Installs the exception mapper on the client, then fills the error table. Does not block;
    /// may throw std::bad_alloc.
    void Initialize();
    /// Puts the client's default mapper back, then releases the attached objects, the users, the
    /// physical interfaces and the service information; the connection and the index of slots stay
    /// for the destructor. Blocks while they are finalised; does not throw.
    void Finalize() noexcept;

    /// The private state of the server, for code that hangs objects under it (`attached`). Does not
    /// block; throws std::logic_error once the server is being destroyed.
    static Impl& Of(PacketvaneServer& server) { return server.impl(); }

    /// Throws the API exception of the first name of the error's type chain, most derived first,
    /// that the table knows; TechnicalError "<name> (<message>)" (and a WARNING line) when it
    /// knows none. Returns only if a handler returns, which none of the table's does.
    [[noreturn]] void translate_and_rethrow_rpc_exception(const Korvanta::RPC::Exception& error) const;

    PacketvaneServer& server;
    std::string host;
    Detail::RemoteErrorTable exceptionTable;
    int32_t nonTrunkCount = 0;
    int32_t trunkCount = 0;
    int32_t usbCount = 0;
    Korvanta::RPC::Client client;
    using SlotsByName = std::unordered_multimap<std::string, PacketvaneInterface*>;
    /// The slots below the server by name, for InterfaceGetByName: made in one pass once the first
    /// discovery has built its slots, then kept as slots come and go (a slot built later enters
    /// it, a slot leaves it with its private state). Outlives the physical interfaces: while the
    /// server is finalised it names the slots not yet released.
    std::unique_ptr<SlotsByName> slotsByName;
    ChildObjects<PhysicalInterface> physicalInterfaces;
    ChildObjects<User> users;
    ChildObject<PacketvaneServerServiceInfo> serviceInfo;
    /// Objects that code outside the tree hangs under the server, to go with it (the Python tests'
    /// hooks: an owner of schedules, in place of the HTTP clients and multicast sessions). Released
    /// first, while the connection is whole.
    ChildObjects<AbstractObject> attached;
};

} // namespace API
