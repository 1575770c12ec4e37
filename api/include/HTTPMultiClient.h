#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "AbstractObject.h"
#include "ClientObject.h"
#include "HTTPRequestEnums.h"
#include "Proxy.h"
#include "TCPEnums.h"

namespace API {

class HTTPMultiResultHistory;
class HTTPMultiResultSnapshot;
class PacketvanePort;

/// The run status of a multi-session HTTP client.
enum class HTTPMultiClientStatus { Configuration = 0, Scheduled = 1, Running = 2, Finished = 3, Stopped = 4 };

/// "Configuration", "Scheduled", "Running", "Finished" or "Stopped". Does not block. Throws
/// InvalidEnumException<HTTPMultiClientStatus> for any other value.
std::string ConvertHTTPMultiClientStatusToString(HTTPMultiClientStatus status);
/// Writes ConvertHTTPMultiClientStatusToString(status); throws as it does, writing nothing then.
std::ostream& operator<<(std::ostream& out, HTTPMultiClientStatus status);

/// A multi-session HTTP client that a traffic server runs on a port: it keeps a number of HTTP
/// requests running at once, each on its own TCP connection, towards a multi-session HTTP server,
/// bounded by run totals, per-request limits and connection limits. Created and owned by its port
/// (ProtocolHttpMultiClientAdd). The library checks no value: the server judges, and its refusals
/// come back as its mapped remote errors. Every setter sends first and caches only what the
/// server accepted. Getters marked "cached" answer the cache (its start value before any set) and
/// never send; "asks once" getters ask while nothing is cached and cache the answer; the others ask
/// every time. Every request goes through the port's connection and may fail with the server's
/// mapped remote error or a connection error. Used from the interpreter's threads, one call at a
/// time.
class HTTPMultiClient : public AbstractObject,
                        public Korvanta::RPC::ClientObject<HTTPMultiClient>,
                        public proxy::Proxiable<HTTPMultiClient>
{
public:
    class Impl;

    /// Creates the client on the traffic server ("HTTP.MultiClient.Create" with the port's
    /// identifier). Blocks; throws the remote and connection errors, and no object comes into being.
    explicit HTTPMultiClient(PacketvanePort& port);
    /// Drops what Finalize() did not, sending nothing. Does not throw.
    ~HTTPMultiClient() override;

    /// Registers the client's attributes, which read the cache only. Does not block; may throw
    /// std::bad_alloc.
    bool Initialize() override;
    /// Drops the result history, then the result snapshot, which send nothing, then destroys the
    /// client on the server ("HTTP.MultiClient.Destroy", not waited for). Does not throw.
    bool Finalize() override;

    /// The run status ("HTTP.MultiClient.GetStatus", asked every time). Blocks; throws the server's
    /// errors and InvalidEnumException<Korvanta::Communication::HTTP::MultiClient::Status> for a
    /// number the library does not know.
    HTTPMultiClientStatus StatusGet() const;
    /// Whether the run finished or was stopped ("HTTP.MultiClient.IsFinished", asked every time).
    /// Blocks; throws the server's errors.
    bool FinishedGet() const;
    /// Start and stop the run ("HTTP.MultiClient.Start", "HTTP.MultiClient.Stop"). Block; throw the
    /// server's errors (an incomplete configuration refused by Start, for one).
    void Start();
    void Stop();

    /// Run totals and per-request limits (ns, bytes, bytes per second; 0 is no limit), the number
    /// of requests kept running (1 at first) and the limit on all connections of the run: cached.
    /// The setters block and throw the server's errors.
    void DurationSet(int64_t nanoseconds);
    int64_t DurationGet() const;
    void SizeSet(int64_t bytes);
    int64_t SizeGet() const;
    void SessionDurationSet(int64_t nanoseconds);
    int64_t SessionDurationGet() const;
    void SessionSizeSet(int64_t bytes);
    int64_t SessionSizeGet() const;
    void SessionRateLimitSet(int64_t bytesPerSecond);
    int64_t SessionRateLimitGet() const;
    void MaximumConcurrentRequestsSet(int requests);
    int MaximumConcurrentRequestsGet() const;
    void CumulativeConnectionLimitSet(int connections);
    int CumulativeConnectionLimitGet() const;
    /// Connection attempts allowed at once: asks once. Block; throw the server's errors.
    void MaximumConcurrentConnectionAttemptsSet(int attempts);
    int MaximumConcurrentConnectionAttemptsGet() const;
    /// The delay (ns) between Start() and the run: cached. The setter blocks and throws the
    /// server's errors.
    void InitialTimeToWaitSet(int64_t nanoseconds);
    int64_t InitialTimeToWaitGet() const;

    /// The multi-session server's address (sent as given) and port: cached. The setters block and
    /// throw the server's errors.
    void RemoteAddressSet(const std::string& address);
    std::string RemoteAddressGet() const;
    void RemotePortSet(int port);
    int RemotePortGet() const;
    /// The local TCP ports of the connections: the setter caches [first, last]; the getter asks
    /// while the cache is empty and caches whatever list the server answers. Block; throw the
    /// server's errors.
    void LocalPortRangeSet(int first, int last);
    std::vector<int> LocalPortRangeGet() const;

    /// TCP settings. Maximum segment size: cached, and asked while it is 0. Window scale value:
    /// asks once. Initial window size, window scaling, slow-start threshold and the algorithm:
    /// not cached, asked every time. The algorithm travels as its text (a value outside the
    /// enumeration is refused before sending; an unknown text from the server raises
    /// PrivateExceptions::InvalidCongestionAvoider). Prague: answers what the object set, and asks
    /// the server on every call until it set something. All block on the server and throw its
    /// errors.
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
    /// IPv4 type of service (IPv6 traffic class) and IPv6 flow label: cached. The setters block and
    /// throw the server's errors.
    void TypeOfServiceSet(int typeOfService);
    int TypeOfServiceGet() const;
    void FlowLabelSet(int label);
    int FlowLabelGet() const;

    /// The HTTP method, sent as its upper-case text; a text is parsed ignoring case first (an
    /// unknown one throws PrivateExceptions::ParseEnumException before sending). The getter asks
    /// once and parses the answer. Block; throw the server's errors.
    void HttpMethodSet(HTTPRequestMethod method);
    void HttpMethodSet(const std::string& method);
    HTTPRequestMethod HttpMethodGet() const;

    /// The server's sampling of the result history (ns, samples): asks once. Block; throw the
    /// server's errors.
    void SamplingIntervalDurationSet(int64_t nanoseconds);
    int64_t SamplingIntervalDurationGet() const;
    void SamplingBufferLengthSet(int64_t length);
    int64_t SamplingBufferLengthGet() const;

    /// The aggregated counters, made (and fetched) on the first call and kept (the client keeps
    /// ownership). Block while making; throw the errors of the making (nothing kept; the next call
    /// tries again).
    HTTPMultiResultSnapshot* ResultGet();
    HTTPMultiResultHistory* ResultHistoryGet();

private:
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
