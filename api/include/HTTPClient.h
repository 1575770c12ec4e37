#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>

#include "ClientObject.h"
#include "GroupSchedulableObject.h"
#include "HTTPRequestEnums.h"
#include "Proxy.h"
#include "SchedulableObject.h"
#include "TCPEnums.h"

namespace API {

class CapturedHTTPData;
class HTTPResultHistory;
class HTTPResultSnapshot;
class HTTPSessionInfo;
class PacketvanePort;

/// A single-session HTTP client that a traffic server runs on a port: one TCP connection and one
/// HTTP request (by size or duration, for a page or a URI, with a method and an optional rate
/// limit), started at once or by a request-page schedule. Keeps the values it set (and some it
/// read) in a cache, as each operation says; the run state is the server's and is asked for every
/// time. Created and owned by its port (ProtocolHttpClientAdd); a schedule group may hold it. Every
/// request goes through the port's connection and may fail with the server's mapped remote error or
/// a connection error; a failed setter leaves its cache as it was. Used from the interpreter's
/// threads, one call at a time.
class HTTPClient : public SchedulableObject,
                   public GroupSchedulableObject,
                   public Korvanta::RPC::ClientObject<HTTPClient>,
                   public proxy::Proxiable<HTTPClient>
{
public:
    /// How the request is started: when RequestStart() is called, or by the client's request-page
    /// schedule after its initial time to wait.
    enum class RequestStartType { Direct = 0, Scheduled = 1 };

    class Impl;

    /// Creates the client on the server ("HTTP.Client.Create" with the port's identifier). Blocks
    /// on the server; throws its remote and connection errors, and no object comes into being.
    explicit HTTPClient(PacketvanePort& port);
    /// Sends nothing; does not throw.
    ~HTTPClient() override;

    /// Registers the client's attributes (several ask the server whenever they are read). Does not
    /// block; may throw std::bad_alloc.
    bool Initialize() override;
    /// Drops the captured data, then the session information (destroying it on the server), then
    /// the schedules, then destroys the client on the server ("HTTP.Client.Destroy", not waited
    /// for). Does not throw.
    bool Finalize() override;
    /// A new request-page schedule (HTTPScheduleRequestPage, created on the server with
    /// "HTTP.Client.CreatePageRequestSchedule"), added to the client's schedules. Blocks on the
    /// server; throws std::runtime_error "Invalid schedule type" for any other type (nothing
    /// sent), and the errors of the creation.
    Schedule* createSchedule(const std::type_info& type) override;

    /// Request by size ("HTTP.Client.SetRequestSize", bytes) or by duration
    /// ("HTTP.Client.SetRequestDuration", ns); the last one accepted decides the request type.
    /// Block on the server; throw its errors.
    void RequestSizeSet(int64_t bytes);
    void RequestDurationSet(int64_t nanoseconds);
    /// The cached size (duration); 0 while the request is by duration (size). Send nothing; do not
    /// throw.
    int64_t RequestSizeGet() const;
    int64_t RequestDurationGet() const;
    /// The rate limit in bytes per second, 0 for none ("HTTP.Client.SetRateLimit"; the getter
    /// answers the cache). The setter blocks and throws the server's errors.
    void RequestRateLimitSet(int64_t bytesPerSecond);
    int64_t RequestRateLimitGet() const;
    /// The page ("HTTP.Client.SetRequestPage"; the getter answers the cache). The setter blocks
    /// and throws the server's errors.
    void RequestPageSet(const std::string& page);
    std::string RequestPageGet() const;
    /// Sends the URI ("HTTP.Client.SetRequestURI") and caches what the server read from it: the
    /// remote address, the remote port and the page, each when the reply has it; a wait that the
    /// installed check ends once the URI went out forgets the address and the port, which their
    /// getters then ask for. Blocks on the server; throws its errors (nothing cached),
    /// std::runtime_error for a reply map with unequal lists, and boost::bad_lexical_cast for a
    /// port text that is not a 32-bit decimal number (the address is cached already then).
    void RequestUriSet(const std::string& uri);
    /// The URI ("HTTP.Client.GetRequestURI", asked on every call). Blocks; throws the server's
    /// errors.
    std::string RequestUriGet() const;
    /// Sets the method ("HTTP.Client.SetMethod" with its upper-case text). Blocks on the server.
    /// Throws InvalidEnumException<HTTPRequestMethod> for a value outside the enumeration, and the
    /// text form PrivateExceptions::ParseEnumException for an unknown name (case does not
    /// matter), both before sending; then the server's errors.
    void HttpMethodSet(HTTPRequestMethod method);
    void HttpMethodSet(const std::string& method);
    /// The cached method, GET until one is set. Sends nothing; does not throw.
    HTTPRequestMethod HttpMethodGet() const;

    /// Switches the start type. Nothing happens for the current type, but for Scheduled while its
    /// schedules still owe the initial time to wait (see below). Direct removes every schedule,
    /// then sends "HTTP.Client.SetRequestStartType" 1; Scheduled creates one request-page schedule
    /// when the client has none, sends 2 and applies the initial time to wait to the schedules
    /// (RequestInitialTimeToWaitSet). The type is kept once its request went out, also when the
    /// installed check ends that wait: the call ends then, and the schedules owe the wait until
    /// the same call made again applies it (sending only "Schedule.SetInitialTimeToWait") or
    /// RequestInitialTimeToWaitSet does. Blocks on the server. Throws
    /// InvalidEnumException<HTTPClient::RequestStartType> for another value (nothing sent), the
    /// server's errors (steps done stay done; the type changes only once the server accepted it)
    /// and Interrupted.
    void RequestStartTypeSet(RequestStartType type);
    /// The start type, Direct at first. Sends nothing; does not throw.
    RequestStartType RequestStartTypeGet() const;
    /// The initial time to wait of a scheduled request, ns: with the start type Scheduled applied
    /// to every schedule ("Schedule.SetInitialTimeToWait" each), cached once the first schedule's
    /// request went out (also when the installed check ends that wait), and owed no more once the
    /// last one's went out; with Direct only cached (applied at the next switch to Scheduled).
    /// Blocks while it applies; throws a schedule's refusal (the cache keeps its value then,
    /// unless an earlier schedule took it) and Interrupted.
    void RequestInitialTimeToWaitSet(int64_t nanoseconds);
    /// The cached initial time to wait (0 at first); while the schedules owe it (a switch to
    /// Scheduled cut short), what the first schedule holds. Sends nothing; does not throw.
    int64_t RequestInitialTimeToWaitGet();

    /// Start and stop the request ("HTTP.Client.StartRequest", "HTTP.Client.StopRequest"). Block;
    /// throw the server's errors.
    void RequestStart();
    void RequestStop();
    /// The request's status ("HTTP.Client.GetRequestStatus", asked on every call). Blocks; throws
    /// the server's errors and InvalidEnumException<Korvanta::Communication::HTTP::RequestStatus>
    /// for a status number the library does not know.
    HTTPRequestStatus RequestStatusGet() const;
    /// Whether the status is Error. Blocks and throws as RequestStatusGet().
    bool HasError() const;
    /// Whether the request finished ("HTTP.Client.IsFinished"), whether the server-side session
    /// exists ("HTTP.Client.HasSession"); asked on every call. Block; throw the server's errors.
    bool FinishedGet() const;
    bool HasSession() const;
    /// The text of the error the server stored for the request ("HTTP.Client.RethrowException"):
    /// empty without one, "No error message available." for a technical error, the message of a
    /// domain error. Blocks; throws any other error.
    std::string ErrorMessageGet() const;
    /// Polls the status until the request is Running or Finished (true) or the timeout (ns) has
    /// passed (false), sleeping the calling thread between polls: 100 ms at first, each sleep 11/10
    /// of the one before up to 1000 ms, and the rest of the timeout last. Blocks. Throws
    /// PrivateExceptions::InvalidActionForState in Configuration, ConfigError in Stopped,
    /// TechnicalError (info "Error") in Error, after creating the session information, and the
    /// errors of the status request.
    bool WaitUntilConnected(int64_t timeoutNs);
    /// Polls the status until the request is Finished (true) or the timeout (ns) has passed
    /// (false): sleeps of 50 ms growing by 11/10 up to 1000 ms while more than 1 s remains, then the
    /// rest of the timeout and one last poll. Blocks. Throws
    /// PrivateExceptions::InvalidActionForState in Configuration and Stopped; in Error it creates
    /// the session information and raises the error the server stored
    /// ("HTTP.Client.RethrowException"), or TechnicalError (info "Error") when it stored none.
    bool WaitUntilFinished(int64_t timeoutNs);

    /// The client's identifier, the server's ("HTTP.Client.GetClientId", "HTTP.Client.GetServerId",
    /// asked on every call) and the combined one under which the HTTP server knows the session
    /// ("HTTP.Client.GetServerClientId", asked once and cached). Block; throw the server's errors.
    std::string ClientIdGet() const;
    std::string ServerIdGet() const;
    std::string ServerClientIdGet() const;

    /// The client side of the session, created on the first call (see HTTPSessionInfo) and then
    /// the same object (the client keeps ownership). Blocks while creating; throws the errors of
    /// the creation (nothing kept then).
    HTTPSessionInfo* HttpSessionInfoGet();
    /// Drops the session information (which destroys it on the server); nothing without one. Does
    /// not block; throws ReentrantCall when refused (the information stays then).
    void HttpSessionInfoDestroy();
    /// The session's result snapshot and history (see HTTPSessionInfo). Block and throw as
    /// HttpSessionInfoGet() and the result's creation.
    HTTPResultSnapshot* ResultGet();
    HTTPResultHistory* ResultHistoryGet();

    /// The client's own TCP port ("HTTP.Client.SetLocalPort"; the getter asks on every call) and
    /// the HTTP server's port ("HTTP.Client.SetRemotePort", cached; the getter asks once). A port
    /// below 1 is refused before sending with PrivateExceptions::InvalidConfig, as the server
    /// would refuse it. Block on the server; throw its errors.
    void LocalPortSet(int port);
    int LocalPortGet() const;
    void RemotePortSet(int port);
    int RemotePortGet() const;
    /// The HTTP server's address ("HTTP.Client.SetRemoteAddress", cached; the getter asks while the
    /// cache is empty). Block; throw the server's errors.
    void RemoteAddressSet(const std::string& address);
    std::string RemoteAddressGet() const;

    /// TCP settings. Maximum segment size and window scale value: set and cached, the getter asks
    /// once. Initial window size, window scaling and slow-start threshold: not cached, the getter
    /// asks every time. The algorithm travels as its text (a value outside the enumeration is
    /// refused before sending; an unknown text from the server raises
    /// PrivateExceptions::InvalidCongestionAvoider). Prague: the getter answers what the client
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
    bool TcpPragueIsEnabled() const;

    /// Marking and measurement switches: set on the server and cached; the getters answer the
    /// cache only (0 and false at first). The latency switch travels as the integer 1 or 0. The
    /// setters block and throw the server's errors.
    void TypeOfServiceSet(int tos);
    int TypeOfServiceGet() const;
    void FlowLabelSet(int label);
    int FlowLabelGet() const;
    void LatencyEnable(bool enable = true);
    bool IsLatencyEnabled() const;
    void CaptureEnable(bool enable = true);
    bool IsCaptureEnabled() const;
    /// Fetches the captured HTTP data into a new object, which replaces (and deletes) the one an
    /// earlier call gave; the client keeps ownership. Blocks on the server; throws ReentrantCall
    /// when refused (nothing is sent then) and the errors of the fetch (the earlier object stays
    /// then).
    CapturedHTTPData* CaptureGet();
    /// Drops the captured data object, if any. Sends nothing; throws ReentrantCall when refused.
    void CaptureClear();

    /// The sampling of the session's HTTP and TCP histories on the server: set and cached; the
    /// getters ask once. Block on the server; throw its errors.
    void HistorySamplingIntervalDurationSet(int64_t nanoseconds);
    int64_t HistorySamplingIntervalDurationGet() const;
    void HistorySamplingBufferLengthSet(int64_t length);
    int64_t HistorySamplingBufferLengthGet() const;
    void TcpHistorySamplingIntervalDurationSet(int64_t nanoseconds);
    int64_t TcpHistorySamplingIntervalDurationGet() const;
    void TcpHistorySamplingBufferLengthSet(int64_t length);
    int64_t TcpHistorySamplingBufferLengthGet() const;

private:
    std::unique_ptr<Impl> mImpl;
};

/// "direct" or "scheduled". Does not block. Throws InvalidEnumException<HTTPClient::RequestStartType>
/// for any other value.
std::string ConvertRequestStartTypeToString(HTTPClient::RequestStartType type);
/// The start type whose text equals `text` ignoring letter case (no trimming). Does not block.
/// Throws PrivateExceptions::ParseEnumException "RequestStartType: <text>" for any other text.
HTTPClient::RequestStartType ParseRequestStartType(std::string text);

} // namespace API
