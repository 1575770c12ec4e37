#ifndef KORVANTA_RPC_SERVEROBJECTINTERFACE_H
#define KORVANTA_RPC_SERVEROBJECTINTERFACE_H

#include <map>
#include <mutex>

#include "RemoteId.h"

namespace Korvanta {
namespace RPC {

class Server;

/// An object of the serving side that clients address by its RemoteId, and the process-wide
/// registry that maps identifiers to such objects, so that a command handler can find the
/// object a request names. The registry may be used from any thread: every access to its map
/// holds the registry lock. An owner enters and removes its object itself (lock GetMutex(),
/// change GetRegisteredObjects(guard)), and removes it before destroying it.
class ServerObjectInterface {
public:
    virtual ~ServerObjectInterface();

    /// The object's identifier. Never throws.
    virtual const RemoteId& getRemoteId() const = 0;
    /// The server the object belongs to. Never throws.
    virtual Server& getServer() = 0;
    virtual const Server& getServer() const = 0;

    using Registry = std::map<RemoteId, ServerObjectInterface*>;

    /// The registry lock. Never throws.
    static std::mutex& GetMutex();

    /// The registry's map, for reading or changing it while `held` (the caller's guard on
    /// GetMutex()) is kept. Never throws.
    static Registry& GetRegisteredObjects(std::lock_guard<std::mutex>& held);

    /// The object registered under `id`, or null. Blocks only for the registry lock; never
    /// throws. The pointer is used after the lock is released: see the class comment.
    static ServerObjectInterface* FindInterfaceById(const RemoteId& id);

    /// The object registered under `id` (never null). Blocks only for the registry lock;
    /// throws std::runtime_error "Remote object not found: <id>" when there is none.
    static ServerObjectInterface* GetInterfaceById(const RemoteId& id);

protected:
    ServerObjectInterface() = default;
    ServerObjectInterface(const ServerObjectInterface&) = default;
    ServerObjectInterface& operator=(const ServerObjectInterface&) = default;
};

} // namespace RPC
} // namespace Korvanta

#endif
