#pragma once

#include <memory>
#include <string>
#include <vector>

#include "MulticastSourceFilter.h"
#include "ScheduleHelper.h"

namespace API {

class MLDv2MulticastListenerSession;

/// A schedule that sets the source filter of an MLD version 2 listener session when it runs, mirrored on the server,
/// with a filter of its own (mode and sources, kept as the server last accepted them; independent of the session's).
/// Scripts make it for a session and own it; if the session goes first, the schedule is detached (see Schedule). Used
/// from one thread at a time.
class MLDv2IPMulticastListen : public ScheduleHelper<MLDv2IPMulticastListen>
{
public:
    class Impl;

    /// Creates the schedule on the server ("MLD.CreateIPMulticastListenSchedule" with the session's
    /// identifier), object name "MLDv2IPMulticastListen", then sets its mode to Exclude ("MLD.Schedule.SetFilterMode");
    /// no sources are sent. Blocks on the server; throws its remote and connection errors, and no
    /// schedule comes into being then (one created before a refused mode is destroyed on the server
    /// without waiting).
    explicit MLDv2IPMulticastListen(MLDv2MulticastListenerSession& session);
    /// Sends nothing (a schedule never finalised stays on the server); does not throw.
    ~MLDv2IPMulticastListen() override;

    /// Sends the mode ("MLD.Schedule.SetFilterMode"), then keeps it. Blocks. Throws
    /// PrivateExceptions::ParseEnumException for a mode other than Exclude and Include (nothing
    /// sent), the server's errors (the mode stays then), and std::runtime_error once detached.
    void SourceFilterSet(MulticastSourceFilter filter);
    /// The mode last accepted. Does not block; does not throw.
    MulticastSourceFilter SourceFilterGet() const;
    /// Sends the sources ("MLD.Schedule.SetSourceList", each address in its printed form), then
    /// keeps the texts as given. Blocks. Throws Korvanta::IPv6Address::ParseError for a text that
    /// is no IPv6 address (nothing sent), the server's errors (the list stays then), and
    /// std::runtime_error once detached.
    void MulticastSourcesSet(std::vector<std::string> sources);
    /// The sources last accepted, as given. Does not block; may throw std::bad_alloc.
    std::vector<std::string> MulticastSourcesGet() const;

private:
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
