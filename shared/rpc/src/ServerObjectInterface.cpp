/*
 * Finds objects by identifier in one process-wide map guarded by one mutex, both created on first
 * use; a lookup returns the raw pointer after releasing the lock.
 */
#include "ServerObjectInterface.h"

#include <stdexcept>

namespace Korvanta {
namespace RPC {

ServerObjectInterface::~ServerObjectInterface() = default;

std::mutex& ServerObjectInterface::GetMutex()
{
    static std::mutex registryLock;
    return registryLock;
}

ServerObjectInterface::Registry& ServerObjectInterface::GetRegisteredObjects(std::lock_guard<std::mutex>&)
{
    static Registry registeredObjects;
    return registeredObjects;
}

ServerObjectInterface* ServerObjectInterface::FindInterfaceById(const RemoteId& id)
{
    std::lock_guard<std::mutex> held(GetMutex());
    const Registry& objects = GetRegisteredObjects(held);
    auto found = objects.find(id);
    return found == objects.end() ? nullptr : found->second;
}

ServerObjectInterface* ServerObjectInterface::GetInterfaceById(const RemoteId& id)
{
    // The lookup takes the non-recursive registry lock itself, so a caller already holding
    // GetMutex() must search the map directly instead of calling this.
    ServerObjectInterface* object = FindInterfaceById(id);
    if (!object)
        throw std::runtime_error("Remote object not found: " + id.toString());
    return object;
}

} // namespace RPC
} // namespace Korvanta
