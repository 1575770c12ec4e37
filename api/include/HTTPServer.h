#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "AbstractObject.h"
#include "ClientObject.h"
#include "Proxy.h"
#include "TCPEnums.h"

namespace API {

class HTTPResultHistory;
class HTTPResultSnapshot;
class HTTPSessionInfo;
class PacketvaneServer;
class PacketvanePort;

/// The status of an HTTP server as the library sees it.
enum class HTTPServerStatus { Running = 0, Stopped = 1, Error = 2, Unknown = 3 };

/// Writes "Running", "Stopped", "Error" or "Unknown"; any other value as "(Invalid: <n>)". Does
/// not block; may throw std::bad_alloc.
std::ostream& operator<<(std::ostream& out, HTTPServerStatus status);

/// A single-session HTTP server that a traffic server runs on a port: it listens on a TCP port,
/// answers HTTP clients and keeps one session per client that connected, named by a client
/// identifier (HTTPClient::ServerClientIdGet()). The library keeps one session information per
/// identifier it was asked for, and caches the settings as each operation says. Created and owned
/// by its port (ProtocolHttpServerAdd). Every request goes through the port's connection and may
/// fail with the server's mapped remote error or a connection error; a failed setter leaves its
/// cache as it was. Used from the interpreter's threads, one call at a time.
class HTTPServer : public AbstractObject,
                   public Korvanta::RPC::ClientObject<HTTPServer>,
                   public proxy::Proxiable<HTTPServer>
{
public:
    class Impl;

    /// Creates the server on the traffic server ("HTTP.Server.Create" with the port's
    /// identifier). Blocks; throws the remote and connection errors, and no object comes into being.
    explicit HTTPServer(PacketvanePort& port);
    /// Drops what Finalize() did not, without sending anything. Does not throw.
    ~HTTPServer() override;

    /// Registers the server's attributes (several ask the server whenever they are read). Does not
    /// block; may throw std::bad_alloc.
    bool Initialize() override;
    /// Drops every session information (each destroying itself on the server), then destroys the
    /// server there ("HTTP.Server.Destroy", not waited for). Does not throw.
    bool Finalize() override;

    /// Start and stop serving ("HTTP.Server.Start", "HTTP.Server.Stop"). Block; throw the server's
    /// errors.
    void Start();
    void Stop();
    /// The status ("HTTP.Server.GetStatus", asked on every call); a number the library does not
    /// know is Unknown. Blocks; throws the server's errors.
    HTTPServerStatus StatusGet() const;
    /// The listening port ("HTTP.Server.SetPort", "HTTP.Server.GetPort"; not cached). A port below 1
    /// is refused before sending with PrivateExceptions::InvalidConfig, as the server would refuse
    /// it. Block; throw the server's errors.
    void PortSet(int port);
    int PortGet() const;

    /// The identifiers of the clients the server knows ("HTTP.Server.GetClientIdentifiers", asked
    /// on every call), and whether one of them equals `clientId` exactly. Block; throw the
    /// server's errors.
    std::vector<std::string> ClientIdentifiersGet() const;
    bool HasSession(const std::string& clientId) const;
    /// The server side of the session of that client, made on the first call for the identifier
    /// (see HTTPSessionInfo) and kept (the server keeps ownership). Blocks while making; throws the
    /// errors of the making (nothing kept; the next call tries again).
    HTTPSessionInfo* HttpSessionInfoGet(const std::string& clientId);
    /// That session's result snapshot and history. Block and throw as HttpSessionInfoGet() and the
    /// result's making.
    HTTPResultSnapshot* ResultGet(const std::string& clientId);
    HTTPResultHistory* ResultHistoryGet(const std::string& clientId);
    /// Drops the session information kept for the identifier (destroying it on the server); an
    /// identifier without one is ignored. Does not block; throws ReentrantCall when refused (the
    /// information stays then).
    void HttpSessionInfoDestroy(const std::string& clientId);
    /// Whether the traffic server keeps finished sessions ("HTTP.Server.StoreSessions"; the getter
    /// answers the value last set, true at first). The setter blocks and throws the server's
    /// errors.
    void SessionStorageEnable(bool enable);
    bool SessionStorageIsEnabled();

    /// TCP settings for new clients. Maximum segment size: set and cached, the getter asks once.
    /// Initial window size, window scaling, window scale value and slow-start threshold: not
    /// cached, the getters ask every time. The algorithm travels as its text (a value outside the
    /// enumeration is refused before sending; an unknown text from the server raises
    /// PrivateExceptions::InvalidCongestionAvoider). Prague: the getter answers what the object
    /// set, and asks the server on every call until it set something. All block on the server
    /// and throw its errors.
    void MaximumSegmentSizeSet(int size);
    int MaximumSegmentSizeGet() const;
    void ReceiveWindowInitialSizeSet(int size);
    int ReceiveWindowInitialSizeGet() const;
    void ReceiveWindowScalingEnable(bool enable);
    bool ReceiveWindowScalingIsEnabled() const;
    void ReceiveWindowScalingValueSet(int scale);
    int ReceiveWindowScalingValueGet() const;
    void SlowStartThresholdSet(int threshold);
    int SlowStartThresholdGet() const;
    void TcpCongestionAvoidanceAlgorithmSet(TCPCongestionAvoidanceAlgorithm algorithm);
    TCPCongestionAvoidanceAlgorithm TcpCongestionAvoidanceAlgorithmGet() const;
    void TcpPragueEnable(bool enable);
    bool TcpPragueIsEnabled();

    /// The sampling of the HTTP and TCP histories of sessions started later: set and cached; the
    /// getters ask once. Block on the server; throw its errors.
    void HistorySamplingIntervalDurationSet(int64_t nanoseconds);
    int64_t HistorySamplingIntervalDurationGet() const;
    void HistorySamplingBufferLengthSet(int64_t length);
    int64_t HistorySamplingBufferLengthGet() const;
    void TcpHistorySamplingIntervalDurationSet(int64_t nanoseconds);
    int64_t TcpHistorySamplingIntervalDurationGet() const;
    void TcpHistorySamplingBufferLengthSet(int64_t length);
    int64_t TcpHistorySamplingBufferLengthGet() const;

    /// The port the server is on, and that port's traffic server. Send nothing; do not throw.
    PacketvanePort& PacketvanePortGet() const;
    PacketvaneServer* PacketvaneServerGet() const;

private:
    PacketvanePort& mPort;
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
