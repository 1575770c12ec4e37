#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "IGMPMemberSession.h"
#include "MulticastSourceFilter.h"
#include "Proxy.h"

namespace API {

/// A member session of IGMP version 3: sets its group's source filter now, or later through
/// listen schedules (IGMPIPMulticastListen), and keeps the filter the server last accepted. Made
/// by IGMPProtocol::SessionV3Add(). Used from one thread at a time.
class IGMPv3MemberSession : public IGMPMemberSession, public proxy::Proxiable<IGMPv3MemberSession>
{
public:
    class Impl;

    /// See IGMPMemberSession; the filter starts as Include without sources. Sends nothing. Does
    /// not block; may throw std::bad_alloc.
    IGMPv3MemberSession(IGMPProtocol& protocol, const Korvanta::RPC::RemoteId& id, Korvanta::IPv4Address address);
    ~IGMPv3MemberSession() override;

    /// As IGMPMemberSession, with "SourceFilterMode" and "SourceList".
    bool Initialize() override;
    /// As IGMPMemberSession; the filter goes with the destructor.
    bool Finalize() override;

    /// Sets the source filter now ("IGMP.IPMulticastListen" with the mode and the sources as
    /// dotted addresses), then keeps the mode and the texts as given. Blocks. Throws
    /// PrivateExceptions::ParseEnumException for a mode other than Exclude and Include, then
    /// Korvanta::IPv4Address::ParseError for a text that is no address (nothing sent for either),
    /// and the server's errors (the filter stays then).
    void MulticastListen(MulticastSourceFilter filter, const std::vector<std::string>& list);
    /// The filter last accepted. Do not block; SourceListGet may throw std::bad_alloc.
    MulticastSourceFilter SourceFilterModeGet() const;
    std::vector<std::string> SourceListGet() const;

    /// A new IGMPIPMulticastListen schedule for this session (the caller owns it; it is not
    /// listed). Blocks on the server. Throws TechnicalError for another type, and the errors of
    /// the schedule's creation.
    Schedule* createSchedule(const std::type_info& type) override;

private:
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
