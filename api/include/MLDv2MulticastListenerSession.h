#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "MLDMulticastListenerSession.h"
#include "MulticastSourceFilter.h"
#include "Proxy.h"

namespace API {

/// A listener session of MLD version 2: sets its source filter now, or later through listen
/// schedules (MLDv2IPMulticastListen), and keeps the filter the server last accepted. Made by
/// MLDProtocol::SessionV2Add(). Used from one thread at a time.
class MLDv2MulticastListenerSession : public MLDMulticastListenerSession,
                                      public proxy::Proxiable<MLDv2MulticastListenerSession>
{
public:
    class Impl;

    /// See MLDMulticastListenerSession; the filter starts as Include without sources. Sends nothing. Does
    /// not block; may throw std::bad_alloc.
    MLDv2MulticastListenerSession(MLDProtocol& protocol, const Korvanta::RPC::RemoteId& id,
                                  Korvanta::IPv6Address address);
    ~MLDv2MulticastListenerSession() override;

    /// As MLDMulticastListenerSession, with "SourceFilterMode" and "SourceList".
    bool Initialize() override;
    /// As MLDMulticastListenerSession; the filter goes with the destructor.
    bool Finalize() override;

    /// Sets the source filter now ("MLD.IPv6MulticastListen" with the mode and the sources in
    /// their printed forms), then keeps the mode and the texts as given. Blocks. Throws
    /// PrivateExceptions::ParseEnumException for a mode other than Exclude and Include, then
    /// Korvanta::IPv6Address::ParseError for a text that is no IPv6 address (nothing sent for either),
    /// and the server's errors (the filter stays then).
    void MulticastListen(MulticastSourceFilter mode, const std::vector<std::string>& sources);
    /// The filter last accepted. Do not block; SourceListGet may throw std::bad_alloc.
    MulticastSourceFilter SourceFilterModeGet() const;
    std::vector<std::string> SourceListGet() const;

    /// A new MLDv2IPMulticastListen schedule for this session (the caller owns it; it is not
    /// listed). Blocks on the server. Throws TechnicalError for another type, and the errors of
    /// the schedule's creation.
    Schedule* createSchedule(const std::type_info& type) override;

private:
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
