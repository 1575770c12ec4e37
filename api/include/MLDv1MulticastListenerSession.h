#pragma once

#include <typeinfo>

#include "MLDMulticastListenerSession.h"
#include "Proxy.h"

namespace API {

/// A listener session of MLD version 1: starts and stops listening now, or later through
/// schedules (MLDv1StartListening, MLDv1StopListening). Made by MLDProtocol::SessionV1Add(). Used
/// from one thread at a time.
class MLDv1MulticastListenerSession : public MLDMulticastListenerSession,
                                      public proxy::Proxiable<MLDv1MulticastListenerSession>
{
public:
    /// See MLDMulticastListenerSession. Sends nothing. Does not block; may throw std::bad_alloc.
    MLDv1MulticastListenerSession(MLDProtocol& protocol, const Korvanta::RPC::RemoteId& id,
                                  Korvanta::IPv6Address address);
    ~MLDv1MulticastListenerSession() override;

    /// As MLDMulticastListenerSession.
    bool Initialize() override;
    bool Finalize() override;

    /// "MLD.StartListening", "MLD.StopListening". Block; throw the server's errors.
    void ListeningStart();
    void ListeningStop();

    /// A new MLDv1StartListening or MLDv1StopListening schedule for this session (the caller owns it; it is not
    /// listed). Blocks on the server. Throws TechnicalError for another type, and the errors of
    /// the schedule's creation.
    Schedule* createSchedule(const std::type_info& type) override;
};

} // namespace API
