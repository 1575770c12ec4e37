#pragma once

#include <memory>
#include <string>
#include <typeinfo>

#include "ClientObject.h"
#include "Layer25Configuration.h"
#include "PPPoEStatus.h"
#include "Proxy.h"

namespace API {

class PacketvanePort;
class PacketvaneServer;
class PPPProtocol;
class Schedule;

/// A PPPoE client on a port's layer 2.5, mirrored on the server, with the one PPP session it
/// carries. Made by the port's Layer25PPPoEAdd; removing it sends nothing (the server keeps the
/// client until the port goes). It cannot be scheduled. Used from one thread at a time.
class PPPoEClient : public Layer25Configuration,
                    public Korvanta::RPC::ClientObject<PPPoEClient>,
                    public proxy::Proxiable<PPPoEClient>
{
public:
    class Impl;

    /// Creates the client on the server ("PPPoE.Client.Create" for the port) and keeps the
    /// identifier it returns. Blocks on the server; throws its remote and connection errors.
    explicit PPPoEClient(PacketvanePort& port);
    /// Releases what Finalize() did not; sends nothing. Does not throw.
    ~PPPoEClient() override;

    /// Registers the attributes "ServiceName" and "Status" (asked from the server on every read),
    /// then makes the PPP session ("PPP.CreateOnTopOfPPPoE"). Blocks on the server; throws its
    /// remote and connection errors.
    bool Initialize() override;
    /// Drops the PPP session with its protocols; the service name and a pending start (not
    /// waited for) go with the destructor. Sends nothing; does not throw.
    bool Finalize() override;

    /// The traffic server of the port. Does not block or throw.
    virtual PacketvaneServer* ServerGet();
    /// A PPPoE client has no schedules: always throws PrivateExceptions::NotImplemented.
    virtual Schedule* createSchedule(const std::type_info& type);

    /// Sends the service name ("PPPoE.Client.SetServiceName") and keeps it once the server
    /// accepted it. Blocks on the server; throws its remote errors (such as
    /// PrivateExceptions::PPPoEServiceNameError) and the connection's, the kept name unchanged.
    void ServiceNameSet(const std::string& name);
    /// The service name last accepted, empty before. Sends nothing; throws only std::bad_alloc.
    std::string ServiceNameGet() const;

    /// Sends "PPPoE.Client.Start" without waiting, unless a start is pending already (then
    /// nothing). Does not block; throws only errors of sending.
    void StartAsync();
    /// Collects the pending start, or sends one and waits for it; keeps and returns the session
    /// id. No start is pending afterwards, but when the installed check ends the wait: the start
    /// went out, and its reply stays pending for the next Start (or StartAsync) to collect, until
    /// Terminate ends it. Blocks on the server; throws its remote errors (such as
    /// PrivateExceptions::PPPoEDiscoveryTimeout) and the connection's (no start pending then, the
    /// session id unchanged), and Interrupted.
    int Start();
    /// The session id of the last successful Start(), 0 before. Sends nothing; does not throw.
    int SessionIdGet() const;
    /// The client's state ("PPPoE.Client.GetStatus", asked on every call). Blocks on the server;
    /// throws its remote and connection errors, and
    /// InvalidEnumException<Korvanta::Communication::PPPoE::Client::Status> for a number outside
    /// the enumeration.
    PPPoEStatus StatusGet() const;
    /// Ends the session ("PPPoE.Client.Terminate") and, once the request went out (also when the
    /// installed check ends its wait), a start still pending: its reply is dropped when it comes,
    /// and the next Start sends a new start. The session id stays. Blocks on the server; throws its
    /// remote and connection errors (a pending start stays then) and Interrupted.
    void Terminate();

    /// The client's PPP session (the client keeps ownership). Does not block. Throws
    /// std::runtime_error "...: value not set." before Initialize() made it.
    PPPProtocol* PppGet();

private:
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
