#pragma once

#include <iosfwd>
#include <memory>

#include "AbstractObject.h"
#include "ClientObject.h"
#include "Proxy.h"
#include "TCPEnums.h"

namespace API {

class HTTPMultiResultHistory;
class HTTPMultiResultSnapshot;
class PacketvanePort;
class PacketvaneServer;

/// The run status of a multi-session HTTP server, as its object last asked for it.
enum class HTTPMultiServerStatus { Stopped = 0, Started = 1 };

/// Writes "Stopped" or "Started"; any other value as "(Invalid: <n>)". Does not block; may throw
/// std::bad_alloc.
std::ostream& operator<<(std::ostream& out, HTTPMultiServerStatus status);

/// A multi-session HTTP server that a traffic server runs on a port: it listens on a TCP port and
/// answers the many HTTP requests of multi-session clients. Created and owned by its port
/// (ProtocolHttpMultiServerAdd). Every setting is cached once known: a setter stores what the
/// server accepted, a getter asks while the setting is unknown and stores the answer (Prague
/// alone asks on every call until the object set it). The status is kept locally: Stopped at
/// first, changed only by a successful Start() or Stop(), never asked. Every request goes through
/// the port's connection and may fail with the server's mapped remote error or a connection error;
/// a failed request changes no cached value and no status. Used from the interpreter's threads,
/// one call at a time.
class HTTPMultiServer : public AbstractObject,
                        public Korvanta::RPC::ClientObject<HTTPMultiServer>,
                        public proxy::Proxiable<HTTPMultiServer>
{
public:
    class Impl;

    /// Creates the server on the traffic server ("HTTP.MultiServer.Create" with the port's
    /// identifier). Blocks; throws the remote and connection errors, and no object comes into being.
    explicit HTTPMultiServer(PacketvanePort& port);
    /// Drops what Finalize() did not, sending nothing. Does not throw.
    ~HTTPMultiServer() override;

    /// Registers "Status" (local) and "Port" (asks once). Does not block; may throw std::bad_alloc.
    bool Initialize() override;
    /// Drops the result history, then the result snapshot, which send nothing, then destroys the
    /// server on the traffic server ("HTTP.MultiServer.Destroy", not waited for). Does not throw.
    bool Finalize() override;

    /// The local status. Sends nothing; does not throw.
    HTTPMultiServerStatus StatusGet() const;
    /// Start and stop serving ("HTTP.MultiServer.Start", "HTTP.MultiServer.Stop"), whatever the
    /// status; the status follows a success, and a wait that the installed check ends
    /// (Korvanta::RPC::WaitInterruption::Interrupted, thrown on), the request having gone out.
    /// Block; throw the server's errors.
    void Start();
    void Stop();

    /// The listening port. A port below 1 is refused before sending with
    /// PrivateExceptions::InvalidConfig, as the traffic server would refuse it. Block; throw the
    /// server's errors.
    void PortSet(int port);
    int PortGet() const;

    /// TCP settings for new sessions; the algorithm travels as its text (a value outside the
    /// enumeration is refused before sending; an unknown text from the server raises
    /// PrivateExceptions::InvalidCongestionAvoider and is not cached); any non-zero window scaling
    /// answer is true. Block on the server; throw its errors.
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

    /// The server's sampling of the result history (ns, samples). Block; throw the server's errors.
    void SamplingIntervalDurationSet(long long nanoseconds);
    long long SamplingIntervalDurationGet() const;
    void SamplingBufferLengthSet(long long length);
    long long SamplingBufferLengthGet() const;

    /// The aggregated counters, made (and fetched) on the first call and kept (the server keeps
    /// ownership). Block while making; throw the errors of the making (nothing kept; the next call
    /// tries again).
    HTTPMultiResultSnapshot* ResultGet();
    HTTPMultiResultHistory* ResultHistoryGet();

    /// The port the server is on, and that port's traffic server. Send nothing; do not throw.
    PacketvanePort& PacketvanePortGet() const;
    PacketvaneServer* PacketvaneServerGet() const;

private:
    PacketvanePort& mPort;
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
