/*
 * Implements a client object for many HTTP sessions whose counterpart runs on a server. Setters
 * send their request at once, so Start carries no configuration of its own. Impl keeps local
 * copies of most settings: some getters return the copy even if nothing was ever set, some ask the
 * server while the copy is still unknown, and the status, the initial receive window and the slow
 * start threshold are requested on each call. Two child objects, a snapshot and a history, give
 * access to the results and are released before the remote client is destroyed.
 */
#include "HTTPMultiClient.h"

#include <optional>
#include <ostream>

#include "AskedOnce.h"
#include "ChildObject.h"
#include "DataSize.h"
#include "Duration.h"
#include "EnumNames.h"
#include "HTTPMultiRequests.h"
#include "HTTPMultiResultChild.h"
#include "HTTPMultiResultHistory.h"
#include "HTTPMultiResultSnapshot.h"
#include "InvalidEnumException.h"
#include "PacketvanePort.h"
#include "ReleaseChildrenOf.h"
#include "SendThenKeep.h"

namespace API {

namespace HTTPMultiClientRequests = Korvanta::Communication::HTTP::MultiClient;

namespace {

// The texts behind ConvertHTTPMultiClientStatusToString and the stream operator. A new status
// needs an entry here as well as a case in StatusFromWire; without the entry, converting it to
// text ends in the InvalidEnumerator handler.
constexpr auto kStatuses = Korvanta::MakeEnumNames<HTTPMultiClientStatus>({
    {HTTPMultiClientStatus::Configuration, "Configuration"},
    {HTTPMultiClientStatus::Scheduled, "Scheduled"},
    {HTTPMultiClientStatus::Running, "Running"},
    {HTTPMultiClientStatus::Finished, "Finished"},
    {HTTPMultiClientStatus::Stopped, "Stopped"},
});

// Maps the protocol's status to the API's by name, so the two enumerations may number their values
// differently. The switch has no default, which lets compilers that check switches warn about an
// enumerator without a case.
HTTPMultiClientStatus StatusFromWire(HTTPMultiClientRequests::Status wire)
{
    switch (wire) {
    case HTTPMultiClientRequests::Status::Configuration:
        return HTTPMultiClientStatus::Configuration;
    case HTTPMultiClientRequests::Status::Scheduled:
        return HTTPMultiClientStatus::Scheduled;
    case HTTPMultiClientRequests::Status::Running:
        return HTTPMultiClientStatus::Running;
    case HTTPMultiClientRequests::Status::Finished:
        return HTTPMultiClientStatus::Finished;
    case HTTPMultiClientRequests::Status::Stopped:
        return HTTPMultiClientStatus::Stopped;
    }
    // Reached when the received value matches no case. Throwing keeps an unknown status from being
    // reported as one of the five known ones.
    throw InvalidEnumerator(wire);
}

Korvanta::RPC::RemoteId CreateHTTPMultiClientOnServer(PacketvanePort& port)
{
    return port.send<HTTPMultiClientRequests::Create>();
}

} // namespace

std::string ConvertHTTPMultiClientStatusToString(HTTPMultiClientStatus status)
{
    return kStatuses.Text(status, InvalidEnumerator<HTTPMultiClientStatus>);
}

std::ostream& operator<<(std::ostream& out, HTTPMultiClientStatus status)
{
    return out << ConvertHTTPMultiClientStatusToString(status);
}

/// The cache (start values as the server's defaults are not known) and the result children.
class HTTPMultiClient::Impl
{
public:
    // The plain fields have getters that mostly return them as they stand: before any set,
    // RemotePortGet gives 0 and MaximumConcurrentRequestsGet gives 1 without a request. These are
    // local start values, not answers from the server.
    std::string remoteAddress;
    int remotePort = 0;
    // Zero is a valid TCP window scale, so no ordinary start value could mean "not known"; the
    // optional does that instead.
    std::optional<int> receiveWindowScale;
    int maximumSegmentSize = 0; ///< 0: not known yet
    int maximumConcurrentRequests = 1;
    std::optional<int> maximumConcurrentConnectionAttempts;
    int cumulativeConnectionLimit = 0;
    int typeOfService = 0;
    int flowLabel = 0;
    int64_t totalDuration = 0;
    int64_t sessionDuration = 0;
    int64_t totalSize = 0;
    int64_t sessionSize = 0;
    int64_t sessionRateLimit = 0;
    int64_t initialTimeToWait = 0;
    std::vector<int> localPortRange; ///< empty: not known yet
    std::optional<long long> samplingInterval;
    std::optional<long long> samplingBufferLength;
    // Three states are needed: on, off and not known. A plain bool would make an unset flag look
    // like "off".
    std::optional<bool> prague;
    std::optional<HTTPRequestMethod> method;
    // Released history first, then snapshot.
    ChildObject<HTTPMultiResultSnapshot> snapshot;
    // Members are destroyed in reverse order of declaration, so placing history after snapshot
    // makes it go first, the same order that Finalize uses.
    ChildObject<HTTPMultiResultHistory> history;
};

// The Create request belongs to the base class initialisation and so runs before Impl is
// allocated; if it throws, the construction ends there.
HTTPMultiClient::HTTPMultiClient(PacketvanePort& port)
    : AbstractObject(port, "HTTPMultiClient"),
      Korvanta::RPC::ClientObject<HTTPMultiClient>(port.getClient(), CreateHTTPMultiClientOnServer(port)),
      mImpl(new Impl)
{
}

// Defaulted at a point where Impl is a complete type, which deleting it through an owning pointer
// requires.
HTTPMultiClient::~HTTPMultiClient() = default;

bool HTTPMultiClient::Initialize()
{
    // The lambdas below capture this reference to the Impl object, not the mImpl pointer. They
    // must not run once that object is gone, and replacing mImpl would leave them reading the old
    // one.
    const Impl& cache = *mImpl;
    RegisterAttribute("RemoteAddress", &HTTPMultiClient::RemoteAddressGet);
    RegisterAttribute("RemotePort", &HTTPMultiClient::RemotePortGet);
    // Durations and sizes are wrapped in Duration and DataSize at the time of reading, so the
    // attribute follows later calls of the setter, while the plain getter returns a bare number.
    RegisterAttribute("Duration", [&cache] { return Duration(cache.totalDuration); });
    RegisterAttribute("Size", [&cache] { return DataSize(cache.totalSize); });
    RegisterAttribute("SessionDuration", [&cache] { return Duration(cache.sessionDuration); });
    RegisterAttribute("SessionSize", [&cache] { return DataSize(cache.sessionSize); });
    // This attribute shows the limit on concurrent requests that was configured, starting at 1,
    // not a count of connections currently open.
    RegisterAttribute("NumberOfConnections", &HTTPMultiClient::MaximumConcurrentRequestsGet);
    RegisterAttribute("CumulativeConnectionLimit", &HTTPMultiClient::CumulativeConnectionLimitGet);
    return AbstractObject::Initialize();
}

bool HTTPMultiClient::Finalize()
{
    // The children go first, while the remote client still exists; the Destroy request follows,
    // and the base class is finalized last.
    Detail::ReleaseChildrenOf(mImpl, &Impl::history, &Impl::snapshot);
    send_cleanup<HTTPMultiClientRequests::Destroy>();
    return AbstractObject::Finalize();
}

HTTPMultiClientStatus HTTPMultiClient::StatusGet() const
{
    return StatusFromWire(send<HTTPMultiClientRequests::GetStatus>());
}

bool HTTPMultiClient::FinishedGet() const
{
    // Uses a request of its own instead of comparing StatusGet with Finished. The two are separate
    // questions to the server, so the state may change between them.
    return send<HTTPMultiClientRequests::IsFinished>();
}

void HTTPMultiClient::Start()
{
    send<HTTPMultiClientRequests::Start>();
}

void HTTPMultiClient::Stop()
{
    send<HTTPMultiClientRequests::Stop>();
}

void HTTPMultiClient::DurationSet(int64_t nanoseconds)
{
    Detail::SendThenKeep<HTTPMultiClientRequests::SetTotalDuration>(*this, mImpl->totalDuration, static_cast<long long>(nanoseconds));
}

int64_t HTTPMultiClient::DurationGet() const
{
    return mImpl->totalDuration;
}

void HTTPMultiClient::SizeSet(int64_t bytes)
{
    Detail::SendThenKeep<HTTPMultiClientRequests::SetTotalSize>(*this, mImpl->totalSize, static_cast<long long>(bytes));
}

int64_t HTTPMultiClient::SizeGet() const
{
    return mImpl->totalSize;
}

void HTTPMultiClient::SessionDurationSet(int64_t nanoseconds)
{
    // Kept apart from totalDuration and sessionSize: setting one of the four duration and size
    // limits leaves the local copies of the other three alone.
    Detail::SendThenKeep<HTTPMultiClientRequests::SetSessionDuration>(*this, mImpl->sessionDuration,
                                                      static_cast<long long>(nanoseconds));
}

int64_t HTTPMultiClient::SessionDurationGet() const
{
    return mImpl->sessionDuration;
}

void HTTPMultiClient::SessionSizeSet(int64_t bytes)
{
    Detail::SendThenKeep<HTTPMultiClientRequests::SetSessionSize>(*this, mImpl->sessionSize, static_cast<long long>(bytes));
}

int64_t HTTPMultiClient::SessionSizeGet() const
{
    return mImpl->sessionSize;
}

void HTTPMultiClient::SessionRateLimitSet(int64_t bytesPerSecond)
{
    Detail::SendThenKeep<HTTPMultiClientRequests::SetSessionRateLimit>(*this, mImpl->sessionRateLimit,
                                                       static_cast<long long>(bytesPerSecond));
}

int64_t HTTPMultiClient::SessionRateLimitGet() const
{
    return mImpl->sessionRateLimit;
}

void HTTPMultiClient::MaximumConcurrentRequestsSet(int requests)
{
    Detail::SendThenKeep<HTTPMultiClientRequests::SetMaximumConcurrentRequests>(*this, mImpl->maximumConcurrentRequests, requests);
}

int HTTPMultiClient::MaximumConcurrentRequestsGet() const
{
    return mImpl->maximumConcurrentRequests;
}

void HTTPMultiClient::CumulativeConnectionLimitSet(int connections)
{
    Detail::SendThenKeep<HTTPMultiClientRequests::SetCumulativeConnectionLimit>(*this, mImpl->cumulativeConnectionLimit, connections);
}

int HTTPMultiClient::CumulativeConnectionLimitGet() const
{
    return mImpl->cumulativeConnectionLimit;
}

void HTTPMultiClient::MaximumConcurrentConnectionAttemptsSet(int attempts)
{
    Detail::SendThenKeep<HTTPMultiClientRequests::SetMaximumConcurrentConnectionAttempts>(
        *this, mImpl->maximumConcurrentConnectionAttempts, attempts);
}

int HTTPMultiClient::MaximumConcurrentConnectionAttemptsGet() const
{
    // Asks the server only for want of a local value; one set through
    // MaximumConcurrentConnectionAttemptsSet fills the same optional.
    return Detail::AskedOnce(mImpl->maximumConcurrentConnectionAttempts,
                             [this] { return send<HTTPMultiClientRequests::GetMaximumConcurrentConnectionAttempts>(); });
}

void HTTPMultiClient::InitialTimeToWaitSet(int64_t nanoseconds)
{
    Detail::SendThenKeep<HTTPMultiClientRequests::SetInitialTimeToWait>(*this, mImpl->initialTimeToWait,
                                                        static_cast<long long>(nanoseconds));
}

int64_t HTTPMultiClient::InitialTimeToWaitGet() const
{
    return mImpl->initialTimeToWait;
}

void HTTPMultiClient::RemoteAddressSet(const std::string& address)
{
    Detail::SendThenKeep<HTTPMultiClientRequests::SetRemoteAddress>(*this, mImpl->remoteAddress, address);
}

std::string HTTPMultiClient::RemoteAddressGet() const
{
    return mImpl->remoteAddress;
}

void HTTPMultiClient::RemotePortSet(int port)
{
    Detail::SendThenKeep<HTTPMultiClientRequests::SetRemotePort>(*this, mImpl->remotePort, port);
}

int HTTPMultiClient::RemotePortGet() const
{
    return mImpl->remotePort;
}

void HTTPMultiClient::LocalPortRangeSet(int first, int last)
{
    // The request takes two numbers but the cache is one vector, hence separate send and keep
    // steps. LocalPortRangeSet(5000, 5010) keeps {5000, 5010}, which LocalPortRangeGet then
    // returns without a request.
    Detail::SendThenKeep(
        *this, [&] { send<HTTPMultiClientRequests::SetLocalPortRange>(first, last); },
        [&] {
            mImpl->localPortRange = {first, last};
        });
}

std::vector<int> HTTPMultiClient::LocalPortRangeGet() const
{
    // Emptiness is the mark for "not known", so an empty reply is returned but leads to another
    // request on the next call.
    if (mImpl->localPortRange.empty())
        mImpl->localPortRange = send<HTTPMultiClientRequests::GetLocalPortRange>();
    return mImpl->localPortRange;
}

void HTTPMultiClient::MaximumSegmentSizeSet(int size)
{
    Detail::SendThenKeep<HTTPMultiClientRequests::SetMaximumSegmentSize>(*this, mImpl->maximumSegmentSize, size);
}

int HTTPMultiClient::MaximumSegmentSizeGet() const
{
    // Zero is the mark for "not known", whether it is the start value, was passed to the setter or
    // came as the reply. After MaximumSegmentSizeSet(0) this getter therefore asks the server,
    // while after a set of 1460 it returns 1460 at once.
    if (mImpl->maximumSegmentSize == 0)
        mImpl->maximumSegmentSize = send<HTTPMultiClientRequests::GetMaximumSegmentSize>();
    return mImpl->maximumSegmentSize;
}

void HTTPMultiClient::ReceiveWindowInitialSizeSet(int size)
{
    // Not kept locally, so the getter reports the server's current value, including any adjustment
    // made there.
    send<HTTPMultiClientRequests::SetInitialWindowSize>(size);
}

int HTTPMultiClient::ReceiveWindowInitialSizeGet() const
{
    return send<HTTPMultiClientRequests::GetInitialWindowSize>();
}

void HTTPMultiClient::ReceiveWindowScalingEnable(bool enable)
{
    // Switching scaling on or off does not touch the kept receiveWindowScale, so
    // ReceiveWindowScalingValueGet may still return an earlier scale after scaling was turned off.
    send<HTTPMultiClientRequests::SetWindowScaleEnabled>(enable);
}

bool HTTPMultiClient::ReceiveWindowScalingIsEnabled() const
{
    return send<HTTPMultiClientRequests::IsWindowScaleEnabled>();
}

void HTTPMultiClient::ReceiveWindowScalingValueSet(int scale)
{
    Detail::SendThenKeep<HTTPMultiClientRequests::SetReceiveWindowScale>(*this, mImpl->receiveWindowScale, scale);
}

int HTTPMultiClient::ReceiveWindowScalingValueGet() const
{
    return Detail::AskedOnce(mImpl->receiveWindowScale, [this] { return send<HTTPMultiClientRequests::GetReceiveWindowScale>(); });
}

void HTTPMultiClient::SlowStartThresholdSet(int threshold)
{
    send<HTTPMultiClientRequests::SetSlowStartThreshold>(threshold);
}

int HTTPMultiClient::SlowStartThresholdGet() const
{
    return send<HTTPMultiClientRequests::GetSlowStartThreshold>();
}

void HTTPMultiClient::TcpCongestionAvoidanceAlgorithmSet(TCPCongestionAvoidanceAlgorithm algorithm)
{
    // The algorithm travels as text in both directions. The conversion is evaluated before the
    // send, so if it throws, no request goes out; the getter parses the reply back into the
    // enumeration.
    send<HTTPMultiClientRequests::SetCongestionAvoidanceAlgorithm>(ConvertTCPCongestionAvoidanceAlgorithmToString(algorithm));
}

TCPCongestionAvoidanceAlgorithm HTTPMultiClient::TcpCongestionAvoidanceAlgorithmGet() const
{
    return ParseTCPCongestionAvoidanceAlgorithmFromString(send<HTTPMultiClientRequests::GetCongestionAvoidanceAlgorithm>());
}

void HTTPMultiClient::TcpPragueEnable(bool enable)
{
    // Keeps the value asked for, without reading back what the server made of it.
    Detail::SendThenKeep<HTTPMultiClientRequests::SetPragueEnabled>(*this, mImpl->prague, enable);
}

bool HTTPMultiClient::TcpPragueIsEnabled()
{
    // Tests whether a value is kept, not whether it is true: after TcpPragueEnable(false) this
    // returns false without a request. With nothing kept, the server is asked on each call, since
    // its reply is not stored.
    if (mImpl->prague)
        return *mImpl->prague;
    return send<HTTPMultiClientRequests::IsPragueEnabled>();
}

void HTTPMultiClient::TypeOfServiceSet(int typeOfService)
{
    Detail::SendThenKeep<HTTPMultiClientRequests::SetTypeOfService>(*this, mImpl->typeOfService, typeOfService);
}

int HTTPMultiClient::TypeOfServiceGet() const
{
    return mImpl->typeOfService;
}

void HTTPMultiClient::FlowLabelSet(int label)
{
    Detail::SendThenKeep<HTTPMultiClientRequests::SetFlowLabel>(*this, mImpl->flowLabel, label);
}

int HTTPMultiClient::FlowLabelGet() const
{
    return mImpl->flowLabel;
}

void HTTPMultiClient::HttpMethodSet(HTTPRequestMethod method)
{
    // Converted ahead of the send so that a method without a text fails before the server or the
    // cache is changed.
    const std::string text = ConvertHTTPRequestMethodToString(method);
    Detail::SendThenKeep(*this, mImpl->method, method, [&] { send<HTTPMultiClientRequests::SetHTTPMethod>(text); });
}

void HTTPMultiClient::HttpMethodSet(const std::string& method)
{
    // Parsing happens first, then the other overload does the work, so both forms share one path
    // to the server and the cache.
    HttpMethodSet(ParseHTTPRequestMethodFromString(method));
}

HTTPRequestMethod HTTPMultiClient::HttpMethodGet() const
{
    // The reply is parsed inside the callback, so a text that fails to parse throws before there
    // is a value to keep, and the method stays unknown.
    return Detail::AskedOnce(mImpl->method,
                             [this] { return ParseHTTPRequestMethodFromString(send<HTTPMultiClientRequests::GetHTTPMethod>()); });
}

void HTTPMultiClient::SamplingIntervalDurationSet(int64_t nanoseconds)
{
    Detail::SendThenKeep<HTTPMultiClientRequests::SetSnapshotInterval>(*this, mImpl->samplingInterval,
                                                       static_cast<long long>(nanoseconds));
}

int64_t HTTPMultiClient::SamplingIntervalDurationGet() const
{
    // The interval is in nanoseconds. As the cache is an optional, a kept 0 differs from an
    // interval not asked for yet.
    return Detail::AskedOnce(mImpl->samplingInterval, [this] { return send<HTTPMultiClientRequests::GetSnapshotInterval>(); });
}

void HTTPMultiClient::SamplingBufferLengthSet(int64_t length)
{
    Detail::SendThenKeep<HTTPMultiClientRequests::SetSnapshotBufferLength>(*this, mImpl->samplingBufferLength,
                                                           static_cast<long long>(length));
}

int64_t HTTPMultiClient::SamplingBufferLengthGet() const
{
    return Detail::AskedOnce(mImpl->samplingBufferLength, [this] { return send<HTTPMultiClientRequests::GetSnapshotBufferLength>(); });
}

HTTPMultiResultSnapshot* HTTPMultiClient::ResultGet()
{
    // Snapshot and history each have their own holder in Impl, so asking for one does not involve
    // the other. Finalize releases both, so callers should not use the pointer after that.
    return Detail::HTTPMultiResultChild<HTTPMultiResultSnapshot>(mImpl->snapshot, *this);
}

HTTPMultiResultHistory* HTTPMultiClient::ResultHistoryGet()
{
    return Detail::HTTPMultiResultChild<HTTPMultiResultHistory>(mImpl->history, *this);
}

} // namespace API
