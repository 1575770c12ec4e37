/*
 * Exercises the registry that maps a RemoteId to a server object and is shared through static
 * functions. Owners add and remove entries themselves while holding the registry's mutex; lookups
 * then either return null or throw for an id that is not there. The tests release the mutex before
 * each lookup and leave the registry as they found it.
 */
#include "ServerObjectInterface.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "AbstractServerObject.h"
#include "ExpectMessage.h"
#include "Server.h"

using Korvanta::RPC::AbstractServerObject;
using Korvanta::RPC::RemoteId;
using Korvanta::RPC::Server;
using Korvanta::RPC::ServerObjectInterface;

namespace {

// The held lock is passed along as the access function demands, and the size is read before the
// lock is released.
std::size_t RegistrySize()
{
    std::lock_guard<std::mutex> held(ServerObjectInterface::GetMutex());
    return ServerObjectInterface::GetRegisteredObjects(held).size();
}

TEST(ServerObjectInterface, UnknownIdentifiersAreNotFound)
{
    // The two lookups differ in how they report a missing id: Find returns null, Get throws with
    // the id in its message. Numbers and strings are printed bare, an empty id as RemoteId().
    EXPECT_EQ(ServerObjectInterface::FindInterfaceById(RemoteId(42)), nullptr);
    pvtest::ExpectThrowMessage<std::runtime_error>([] { ServerObjectInterface::GetInterfaceById(RemoteId(42)); },
                                                   "Remote object not found: 42");
    pvtest::ExpectThrowMessage<std::runtime_error>(
        [] { ServerObjectInterface::GetInterfaceById(RemoteId(std::string("port-1"))); },
        "Remote object not found: port-1");
    pvtest::ExpectThrowMessage<std::runtime_error>([] { ServerObjectInterface::GetInterfaceById(RemoteId()); },
                                                   "Remote object not found: RemoteId()");
}

TEST(ServerObjectInterface, OwnersRegisterAndUnregisterTheirObjects)
{
    Server server;
    // Sizes are compared with this starting value instead of zero, because the registry is shared
    // and may already hold other entries.
    const std::size_t before = RegistrySize();
    AbstractServerObject object(server, RemoteId(7));
    // The number 7 and the string "7" are different ids although they print alike, so both objects
    // can be registered side by side.
    AbstractServerObject named(server, RemoteId(std::string("7")));
    EXPECT_EQ(RegistrySize(), before) << "construction does not register";
    EXPECT_EQ(&object.getServer(), &server);
    EXPECT_EQ(object.getRemoteId(), RemoteId(7));

    {
        // The inner block ends the lock before the lookups below run.
        std::lock_guard<std::mutex> held(ServerObjectInterface::GetMutex());
        // The registry stores a plain address and does not own the object, which lives on this
        // test's stack. The entry must therefore be erased before the object goes away.
        ServerObjectInterface::GetRegisteredObjects(held)[object.getRemoteId()] = &object;
        ServerObjectInterface::GetRegisteredObjects(held)[named.getRemoteId()] = &named;
    }
    EXPECT_EQ(ServerObjectInterface::FindInterfaceById(RemoteId(7)), &object);
    EXPECT_EQ(ServerObjectInterface::GetInterfaceById(RemoteId(std::string("7"))), &named);

    {
        std::lock_guard<std::mutex> held(ServerObjectInterface::GetMutex());
        ServerObjectInterface::GetRegisteredObjects(held).erase(RemoteId(7));
        ServerObjectInterface::GetRegisteredObjects(held).erase(RemoteId(std::string("7")));
    }
    EXPECT_EQ(ServerObjectInterface::FindInterfaceById(RemoteId(7)), nullptr);
    EXPECT_EQ(RegistrySize(), before);
}

} // namespace
