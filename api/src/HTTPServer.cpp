/*
 * Controls an HTTP server that runs remotely on a port: starting and stopping it, its TCP and
 * history settings, and the sessions of its clients. Most calls turn into one request, while some
 * settings also have a slot in Impl that their setter and getter share. Sessions are built on
 * demand under the client identifier, and results are reached through them. Finalize() releases
 * the sessions before it destroys the remote server they belong to.
 */
#include "HTTPServer.h"

#include <algorithm>
#include <map>
#include <optional>
#include <ostream>

#include "AskedOnce.h"
#include "ChildObject.h"
#include "HTTPRequests.h"
#include "HTTPResultHistory.h"
#include "HTTPResultSnapshot.h"
#include "HTTPSessionInfo.h"
#include "HeldChild.h"
#include "LazyChild.h"
#include "PacketvanePort.h"
#include "ReleaseChildrenOf.h"
#include "SendThenKeep.h"
#include "TryInstantiate.h"

namespace API {

namespace HTTPServerRequests = Korvanta::Communication::HTTP::Server;
using Korvanta::Communication::HTTP::PortNumber;

namespace {

/// The server's status numbers.
enum WireStatus { WireRunning = 100, WireStopped = 110, WireError = 900 };

// Runs while the base classes are being initialized, before mPort and mImpl exist, so it may use
// nothing but the port passed in. If the request throws, no HTTPServer comes into being.
Korvanta::RPC::RemoteId CreateHTTPServerOnServer(PacketvanePort& port)
{
    return port.send<HTTPServerRequests::Create>();
}

} // namespace

// The switch has no default, so a value outside the enumeration drops through to the last line: a
// status cast from 42 prints "(Invalid: 42)".
std::ostream& operator<<(std::ostream& out, HTTPServerStatus status)
{
    switch (status) {
    case HTTPServerStatus::Running:
        return out << "Running";
    case HTTPServerStatus::Stopped:
        return out << "Stopped";
    case HTTPServerStatus::Error:
        return out << "Error";
    case HTTPServerStatus::Unknown:
        return out << "Unknown";
    }
    return out << "(Invalid: " << static_cast<int>(status) << ")";
}

/// The sessions by client identifier and the cached settings.
class HTTPServer::Impl
{
public:
    std::map<std::string, ChildObject<HTTPSessionInfo>> sessions;
    // An empty optional means that no value is known locally yet, which a plain number could not
    // tell apart from a real setting of 0.
    std::optional<long long> historyInterval;
    std::optional<long long> historyBufferLength;
    std::optional<long long> tcpHistoryInterval;
    std::optional<long long> tcpHistoryBufferLength;
    std::optional<int> maximumSegmentSize;
    std::optional<bool> prague;
    // Unlike the optionals above, this starts with a definite value, and SessionStorageIsEnabled()
    // returns it without asking the server.
    bool sessionStorage = true;
};

HTTPServer::HTTPServer(PacketvanePort& port)
    : AbstractObject(port, "HTTPServer"),
      Korvanta::RPC::ClientObject<HTTPServer>(port.getClient(), CreateHTTPServerOnServer(port)),
      mPort(port),
      mImpl(new Impl)
{
}

// Impl is a complete type only in this file, and destroying it requires that.
HTTPServer::~HTTPServer() = default;

bool HTTPServer::Initialize()
{
    // Counts the identifiers the server reports when the attribute is read, not the entries of the
    // local session map, which holds just the sessions somebody asked for.
    RegisterAttribute("NumberOfClients", [this] { return ClientIdentifiersGet().size(); });
    RegisterAttribute("Status", &HTTPServer::StatusGet);
    RegisterAttribute("LocalPort", &HTTPServer::PortGet);
    RegisterAttribute("History.Sampling.IntervalDuration", &HTTPServer::HistorySamplingIntervalDurationGet);
    RegisterAttribute("History.Sampling.BufferLength", &HTTPServer::HistorySamplingBufferLengthGet);
    RegisterAttribute("TCP.CongestionAvoidanceAlgorithm", &HTTPServer::TcpCongestionAvoidanceAlgorithmGet);
    RegisterAttribute("TCP.MaximumSegmentSize", &HTTPServer::MaximumSegmentSizeGet);
    RegisterAttribute("TCP.ReceiveWindow.InitialSize", &HTTPServer::ReceiveWindowInitialSizeGet);
    RegisterAttribute("TCP.ReceiveWindow.ScalingEnabled", &HTTPServer::ReceiveWindowScalingIsEnabled);
    RegisterAttribute("TCP.ReceiveWindow.ScalingValue", &HTTPServer::ReceiveWindowScalingValueGet);
    RegisterAttribute("TCP.History.Sampling.IntervalDuration", &HTTPServer::TcpHistorySamplingIntervalDurationGet);
    RegisterAttribute("TCP.History.Sampling.BufferLength", &HTTPServer::TcpHistorySamplingBufferLengthGet);
    return AbstractObject::Initialize();
}

bool HTTPServer::Finalize()
{
    // Has to come before Destroy: each session sends its own cleanup request when it is finalized,
    // and the remote server should still exist then.
    Detail::ReleaseChildrenOf(mImpl, &Impl::sessions);
    send_cleanup<HTTPServerRequests::Destroy>();
    return AbstractObject::Finalize();
}

void HTTPServer::Start()
{
    send<HTTPServerRequests::Start>();
}

void HTTPServer::Stop()
{
    send<HTTPServerRequests::Stop>();
}

// Translates the number by hand and does not throw for one it doesn't know: 100 gives Running, 110
// Stopped, 900 Error, and anything else, such as 120, gives Unknown.
HTTPServerStatus HTTPServer::StatusGet() const
{
    switch (send<HTTPServerRequests::GetStatus>()) {
    case WireRunning:
        return HTTPServerStatus::Running;
    case WireStopped:
        return HTTPServerStatus::Stopped;
    case WireError:
        return HTTPServerStatus::Error;
    default:
        return HTTPServerStatus::Unknown;
    }
}

void HTTPServer::PortSet(int port)
{
    // The plain int must first become a PortNumber. If that conversion throws, nothing has been
    // sent and the server keeps its port.
    send<HTTPServerRequests::SetPort>(PortNumber(try_instantiate<PortNumber>(*mPort.ServerGet(), port)));
}

int HTTPServer::PortGet() const
{
    return send<HTTPServerRequests::GetPort>();
}

std::vector<std::string> HTTPServer::ClientIdentifiersGet() const
{
    return send<HTTPServerRequests::GetClientIdentifiers>();
}

// Asks the server, so it can be true for a client that has no HTTPSessionInfo here yet.
bool HTTPServer::HasSession(const std::string& clientId) const
{
    // Kept in a local because begin() and end() must come from the same vector; two calls would
    // return two separate lists.
    const std::vector<std::string> identifiers = ClientIdentifiersGet();
    return std::find(identifiers.begin(), identifiers.end(), clientId) != identifiers.end();
}

// Looks the identifier up among the held sessions and supplies a factory for the case that there
// is none. The factory's constructor sends a request for that client. The map keeps ownership, so
// the returned pointer must not be used after HttpSessionInfoDestroy() for the same identifier.
HTTPSessionInfo* HTTPServer::HttpSessionInfoGet(const std::string& clientId)
{
    return Detail::HeldOrBuiltUnderKey(*this, mImpl->sessions, clientId,
                                       [&] { return new HTTPSessionInfo(*this, clientId); });
}

// Creates the client's session as a side effect if it isn't held yet. The snapshot belongs to that
// session and goes away with it.
HTTPResultSnapshot* HTTPServer::ResultGet(const std::string& clientId)
{
    return HttpSessionInfoGet(clientId)->ResultGet();
}

HTTPResultHistory* HTTPServer::ResultHistoryGet(const std::string& clientId)
{
    return HttpSessionInfoGet(clientId)->ResultHistoryGet();
}

void HTTPServer::HttpSessionInfoDestroy(const std::string& clientId)
{
    const auto held = mImpl->sessions.find(clientId);
    // An identifier without a held session is ignored, so destroying twice does no harm.
    if (held == mImpl->sessions.end())
        return;
    // Must precede the erase: a refused release throws here, and the session then stays in the map
    // untouched.
    Detail::AdmitRelease(*held->second.Get());
    mImpl->sessions.erase(held);
}

void HTTPServer::SessionStorageEnable(bool enable)
{
    Detail::SendThenKeep<HTTPServerRequests::StoreSessions>(*this, mImpl->sessionStorage, enable);
}

bool HTTPServer::SessionStorageIsEnabled()
{
    return mImpl->sessionStorage;
}

void HTTPServer::MaximumSegmentSizeSet(int size)
{
    Detail::SendThenKeep<HTTPServerRequests::SetMaximumSegmentSize>(*this, mImpl->maximumSegmentSize, size);
}

int HTTPServer::MaximumSegmentSizeGet() const
{
    return Detail::AskedOnce(mImpl->maximumSegmentSize, [this] { return send<HTTPServerRequests::GetMaximumSegmentSize>(); });
}

// Has no slot in Impl, so both this setter and its getter talk to the server on each call.
void HTTPServer::ReceiveWindowInitialSizeSet(int size)
{
    send<HTTPServerRequests::SetInitialWindowSize>(size);
}

int HTTPServer::ReceiveWindowInitialSizeGet() const
{
    return send<HTTPServerRequests::GetInitialWindowSize>();
}

void HTTPServer::ReceiveWindowScalingEnable(bool enable)
{
    send<HTTPServerRequests::EnableWindowScaling>(enable);
}

bool HTTPServer::ReceiveWindowScalingIsEnabled() const
{
    // The server answers with a number: 0 means disabled, any other value counts as enabled.
    return send<HTTPServerRequests::GetWindowScaling>() != 0;
}

void HTTPServer::ReceiveWindowScalingValueSet(int scale)
{
    send<HTTPServerRequests::SetReceiveWindowScale>(scale);
}

int HTTPServer::ReceiveWindowScalingValueGet() const
{
    return send<HTTPServerRequests::GetReceiveWindowScale>();
}

void HTTPServer::SlowStartThresholdSet(int threshold)
{
    send<HTTPServerRequests::SetSlowStartThreshold>(threshold);
}

int HTTPServer::SlowStartThresholdGet() const
{
    return send<HTTPServerRequests::GetSlowStartThreshold>();
}

// The algorithm travels as text. This conversion and the parser in the getter have to understand
// the same names, so a new algorithm needs support in both.
void HTTPServer::TcpCongestionAvoidanceAlgorithmSet(TCPCongestionAvoidanceAlgorithm algorithm)
{
    send<HTTPServerRequests::SetCongestionAvoidanceAlgorithm>(ConvertTCPCongestionAvoidanceAlgorithmToString(algorithm));
}

TCPCongestionAvoidanceAlgorithm HTTPServer::TcpCongestionAvoidanceAlgorithmGet() const
{
    return ParseTCPCongestionAvoidanceAlgorithmFromString(send<HTTPServerRequests::GetCongestionAvoidanceAlgorithm>());
}

void HTTPServer::TcpPragueEnable(bool enable)
{
    Detail::SendThenKeep<HTTPServerRequests::SetPragueEnabled>(*this, mImpl->prague, enable);
}

// Answers from the slot once it holds a value. Until then each call asks the server, and the
// answer is not stored.
bool HTTPServer::TcpPragueIsEnabled()
{
    if (mImpl->prague)
        return *mImpl->prague;
    return send<HTTPServerRequests::IsPragueEnabled>();
}

void HTTPServer::HistorySamplingIntervalDurationSet(int64_t nanoseconds)
{
    // The cast matches the value to the slot's type: int64_t is plain long on some platforms,
    // which C++ treats as a different type from long long even at equal width.
    Detail::SendThenKeep<HTTPServerRequests::SetHistoryIntervalDuration>(*this, mImpl->historyInterval,
                                                              static_cast<long long>(nanoseconds));
}

int64_t HTTPServer::HistorySamplingIntervalDurationGet() const
{
    return Detail::AskedOnce(mImpl->historyInterval, [this] { return send<HTTPServerRequests::GetHistoryIntervalDuration>(); });
}

void HTTPServer::HistorySamplingBufferLengthSet(int64_t length)
{
    Detail::SendThenKeep<HTTPServerRequests::SetHistoryIntervalBufferLength>(*this, mImpl->historyBufferLength,
                                                                  static_cast<long long>(length));
}

int64_t HTTPServer::HistorySamplingBufferLengthGet() const
{
    return Detail::AskedOnce(mImpl->historyBufferLength, [this] { return send<HTTPServerRequests::GetHistoryBufferLength>(); });
}

// Separate from the HTTP history settings above, with its own requests and its own slots, so
// changing one sampling leaves the other alone.
void HTTPServer::TcpHistorySamplingIntervalDurationSet(int64_t nanoseconds)
{
    Detail::SendThenKeep<HTTPServerRequests::SetTcpHistoryIntervalDuration>(*this, mImpl->tcpHistoryInterval,
                                                                 static_cast<long long>(nanoseconds));
}

int64_t HTTPServer::TcpHistorySamplingIntervalDurationGet() const
{
    return Detail::AskedOnce(mImpl->tcpHistoryInterval,
                             [this] { return send<HTTPServerRequests::GetTcpHistoryIntervalDuration>(); });
}

void HTTPServer::TcpHistorySamplingBufferLengthSet(int64_t length)
{
    Detail::SendThenKeep<HTTPServerRequests::SetTcpHistoryIntervalBufferLength>(*this, mImpl->tcpHistoryBufferLength,
                                                                     static_cast<long long>(length));
}

int64_t HTTPServer::TcpHistorySamplingBufferLengthGet() const
{
    return Detail::AskedOnce(mImpl->tcpHistoryBufferLength,
                             [this] { return send<HTTPServerRequests::GetTcpHistoryBufferLength>(); });
}

PacketvanePort& HTTPServer::PacketvanePortGet() const
{
    return mPort;
}

PacketvaneServer* HTTPServer::PacketvaneServerGet() const
{
    return mPort.ServerGet();
}

} // namespace API
