#pragma once

#include <memory>
#include <string>
#include <typeinfo>

#include "ClientObject.h"
#include "IPv6Address.h"
#include "MLDVersion.h"
#include "MulticastRecords.h"
#include "SchedulableObject.h"

namespace API {

class MLDMulticastListenerSessionInfo;
class MLDProtocol;

/// A listener of a port's IPv6 layer on one multicast address with one MLD version, mirrored on
/// the server: its address and version, its counters once asked for, and the schedules entered
/// into its list. Schedules made for it and kept by others are detached when it goes. The base of
/// the two version classes; made by the MLD protocol. Used from one thread at a time.
class MLDMulticastListenerSession : public SchedulableObject,
                                    public Korvanta::RPC::ClientObject<MLDMulticastListenerSession>
{
public:
    class Impl;

    /// The handle of the server's session `id` for the address. Sends nothing. Does not block; may
    /// throw std::bad_alloc.
    MLDMulticastListenerSession(MLDProtocol& protocol, const Korvanta::RPC::RemoteId& id,
                                const Korvanta::Communication::MLD::Version& version, Korvanta::IPv6Address address);
    /// Releases what Finalize() did not. Sends nothing itself; does not throw.
    ~MLDMulticastListenerSession() override;

    /// Registers "MulticastAddress" and "Version". Does not block; may throw std::bad_alloc.
    bool Initialize() override;
    /// Releases the counters (destroyed on the server first), destroys the session on the server
    /// ("MLD.DestroySession", waited for), then releases the listed schedules. Blocks; throws the
    /// server's errors of the destruction (the schedules are released with the object then).
    bool Finalize() override;

    /// The address in its printed form: eight groups of four lower-case hexadecimal digits. Does
    /// not block; may throw std::bad_alloc.
    std::string MulticastAddressGet() const;
    /// The MLD version. Does not block; does not throw for the versions of the two classes.
    MLDVersion VersionGet() const;
    /// The parent protocol. Does not block. Throws PrivateExceptions::NullPointerException when
    /// the parent is none.
    MLDProtocol* GetMLDProtocol();

    /// The session's counters, made on the first call ("MLD.SessionInfo.CreateSessionInfo" and a
    /// first reading) and the same object afterwards until destroyed (the session keeps
    /// ownership). Blocks on the first call; throws its errors, and the next call tries again.
    MLDMulticastListenerSessionInfo* SessionInfoGet();
    /// Destroys the counters ("MLD.SessionInfo.Destroy", waited for; a refusal is logged).
    /// Blocks. Throws std::runtime_error "MLDMulticastListenerSession:
    /// MLDMulticastListenerSessionInfo not registered." for another object and the holder's "value not set." error when
    /// there are none (nothing changes then).
    void SessionInfoDestroy(MLDMulticastListenerSessionInfo& info);

private:
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
