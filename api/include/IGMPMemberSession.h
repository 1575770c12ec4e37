#pragma once

#include <memory>
#include <string>
#include <typeinfo>

#include "ClientObject.h"
#include "IGMPVersion.h"
#include "IPv4Address.h"
#include "MulticastRecords.h"
#include "SchedulableObject.h"

namespace API {

class IGMPMemberSessionInfo;
class IGMPProtocol;

/// The membership of a port's IPv4 layer in one multicast group with one IGMP version, mirrored
/// on the server: its group address and version, its counters once asked for, and the schedules
/// entered into its list. Schedules made for it and kept by others are detached when it goes.
/// The base of the three version classes; made by the IGMP protocol. Used from one thread at a
/// time.
class IGMPMemberSession : public SchedulableObject, public Korvanta::RPC::ClientObject<IGMPMemberSession>
{
public:
    class Impl;

    /// The handle of the server's session `id` for the group. Sends nothing. Does not block; may
    /// throw std::bad_alloc.
    IGMPMemberSession(IGMPProtocol& protocol, const Korvanta::RPC::RemoteId& id,
                      const Korvanta::Communication::IGMP::Version& version, Korvanta::IPv4Address address);
    /// Releases what Finalize() did not. Sends nothing itself; does not throw.
    ~IGMPMemberSession() override;

    /// Registers "MulticastAddress" and "Version". Does not block; may throw std::bad_alloc.
    bool Initialize() override;
    /// Releases the counters (destroyed on the server first), destroys the session on the server
    /// ("IGMP.DestroySession", waited for), then releases the listed schedules. Blocks; throws the
    /// server's errors of the destruction (the schedules are released with the object then).
    bool Finalize() override;

    /// The group address, dotted. Does not block; may throw std::bad_alloc.
    std::string MulticastAddressGet() const;
    /// The IGMP version. Does not block; does not throw for the versions of the three classes.
    IGMPVersion VersionGet() const;
    /// The parent protocol. Does not block. Throws PrivateExceptions::NullPointerException when
    /// the parent is none.
    IGMPProtocol* GetIGMPProtocol();

    /// The session's counters, made on the first call ("IGMP.SessionInfo.CreateMemberInfo" and a
    /// first reading) and the same object afterwards until destroyed (the session keeps
    /// ownership). Blocks on the first call; throws its errors, and the next call tries again.
    IGMPMemberSessionInfo* SessionInfoGet();
    /// Destroys the counters ("IGMP.SessionInfo.Destroy", waited for; a refusal is logged).
    /// Blocks. Throws std::runtime_error "IGMPMemberSession: IGMPMemberSessionInfo not
    /// registered." for another object and the holder's "value not set." error when there are
    /// none (nothing changes then).
    void SessionInfoDestroy(IGMPMemberSessionInfo& info);

private:
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
