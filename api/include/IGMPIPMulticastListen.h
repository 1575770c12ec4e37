#pragma once

#include <memory>
#include <string>
#include <vector>

#include "MulticastSourceFilter.h"
#include "ScheduleHelper.h"

namespace API {

class IGMPv3MemberSession;

/// A schedule that sets the source filter of an IGMP version 3 member session when it runs, mirrored on the server,
/// with a filter of its own (mode and sources, kept as the server last accepted them; independent of the session's).
/// Scripts make it for a session and own it; if the session goes first, the schedule is detached (see Schedule). Used
/// from one thread at a time.
class IGMPIPMulticastListen : public ScheduleHelper<IGMPIPMulticastListen>
{
public:
    class Impl;

    /// Creates the schedule on the server ("IGMP.CreateIPMulticastListenSchedule" with the session's
    /// identifier), object name "IpMulticastListen", then sets its mode to Exclude ("IGMP.Schedule.SetFilterMode");
    /// no sources are sent. Blocks on the server; throws its remote and connection errors, and no
    /// schedule comes into being then (one created before a refused mode is destroyed on the server
    /// without waiting).
    explicit IGMPIPMulticastListen(IGMPv3MemberSession& session);
    /// Sends nothing (a schedule never finalised stays on the server); does not throw.
    ~IGMPIPMulticastListen() override;

    /// Sends the mode ("IGMP.Schedule.SetFilterMode"), then keeps it. Blocks. Throws
    /// PrivateExceptions::ParseEnumException for a mode other than Exclude and Include (nothing
    /// sent), the server's errors (the mode stays then), and std::runtime_error once detached.
    void SourceFilterSet(MulticastSourceFilter filter);
    /// The mode last accepted. Does not block; does not throw.
    MulticastSourceFilter SourceFilterGet() const;
    /// Sends the sources ("IGMP.Schedule.SetSourceList", each address in its printed form), then
    /// keeps the texts as given. Blocks. Throws Korvanta::IPv4Address::ParseError for a text that
    /// is no IPv4 address (nothing sent), the server's errors (the list stays then), and
    /// std::runtime_error once detached.
    void MulticastSourcesSet(std::vector<std::string> sources);
    /// The sources last accepted, as given. Does not block; may throw std::bad_alloc.
    std::vector<std::string> MulticastSourcesGet() const;

private:
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
