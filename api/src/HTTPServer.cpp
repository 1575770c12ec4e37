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

namespace Request = Korvanta::Communication::HTTP::Server;
using Korvanta::Communication::HTTP::PortNumber;

namespace {

/// The server's status numbers.
enum WireStatus { WireRunning = 100, WireStopped = 110, WireError = 900 };

Korvanta::RPC::RemoteId CreateOnServer(PacketvanePort& port)
{
    return port.send<Request::Create>();
}

} // namespace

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
    std::optional<long long> historyInterval;
    std::optional<long long> historyBufferLength;
    std::optional<long long> tcpHistoryInterval;
    std::optional<long long> tcpHistoryBufferLength;
    std::optional<int> maximumSegmentSize;
    std::optional<bool> prague;
    bool sessionStorage = true;
};

HTTPServer::HTTPServer(PacketvanePort& port)
    : AbstractObject(port, "HTTPServer"),
      Korvanta::RPC::ClientObject<HTTPServer>(port.getClient(), CreateOnServer(port)),
      mPort(port),
      mImpl(new Impl)
{
}

HTTPServer::~HTTPServer() = default;

bool HTTPServer::Initialize()
{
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
    Detail::ReleaseChildrenOf(mImpl, &Impl::sessions);
    send_cleanup<Request::Destroy>();
    return AbstractObject::Finalize();
}

void HTTPServer::Start()
{
    send<Request::Start>();
}

void HTTPServer::Stop()
{
    send<Request::Stop>();
}

HTTPServerStatus HTTPServer::StatusGet() const
{
    switch (send<Request::GetStatus>()) {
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
    send<Request::SetPort>(PortNumber(try_instantiate<PortNumber>(*mPort.ServerGet(), port)));
}

int HTTPServer::PortGet() const
{
    return send<Request::GetPort>();
}

std::vector<std::string> HTTPServer::ClientIdentifiersGet() const
{
    return send<Request::GetClientIdentifiers>();
}

bool HTTPServer::HasSession(const std::string& clientId) const
{
    const std::vector<std::string> identifiers = ClientIdentifiersGet();
    return std::find(identifiers.begin(), identifiers.end(), clientId) != identifiers.end();
}

HTTPSessionInfo* HTTPServer::HttpSessionInfoGet(const std::string& clientId)
{
    return Detail::HeldOrBuiltUnderKey(*this, mImpl->sessions, clientId,
                                       [&] { return new HTTPSessionInfo(*this, clientId); });
}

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
    if (held == mImpl->sessions.end())
        return;
    Detail::AdmitRelease(*held->second.Get());
    mImpl->sessions.erase(held);
}

void HTTPServer::SessionStorageEnable(bool enable)
{
    Detail::SendThenKeep<Request::StoreSessions>(*this, mImpl->sessionStorage, enable);
}

bool HTTPServer::SessionStorageIsEnabled()
{
    return mImpl->sessionStorage;
}

void HTTPServer::MaximumSegmentSizeSet(int size)
{
    Detail::SendThenKeep<Request::SetMaximumSegmentSize>(*this, mImpl->maximumSegmentSize, size);
}

int HTTPServer::MaximumSegmentSizeGet() const
{
    return Detail::AskedOnce(mImpl->maximumSegmentSize, [this] { return send<Request::GetMaximumSegmentSize>(); });
}

void HTTPServer::ReceiveWindowInitialSizeSet(int size)
{
    send<Request::SetInitialWindowSize>(size);
}

int HTTPServer::ReceiveWindowInitialSizeGet() const
{
    return send<Request::GetInitialWindowSize>();
}

void HTTPServer::ReceiveWindowScalingEnable(bool enable)
{
    send<Request::EnableWindowScaling>(enable);
}

bool HTTPServer::ReceiveWindowScalingIsEnabled() const
{
    return send<Request::GetWindowScaling>() != 0;
}

void HTTPServer::ReceiveWindowScalingValueSet(int scale)
{
    send<Request::SetReceiveWindowScale>(scale);
}

int HTTPServer::ReceiveWindowScalingValueGet() const
{
    return send<Request::GetReceiveWindowScale>();
}

void HTTPServer::SlowStartThresholdSet(int threshold)
{
    send<Request::SetSlowStartThreshold>(threshold);
}

int HTTPServer::SlowStartThresholdGet() const
{
    return send<Request::GetSlowStartThreshold>();
}

void HTTPServer::TcpCongestionAvoidanceAlgorithmSet(TCPCongestionAvoidanceAlgorithm algorithm)
{
    send<Request::SetCongestionAvoidanceAlgorithm>(ConvertTCPCongestionAvoidanceAlgorithmToString(algorithm));
}

TCPCongestionAvoidanceAlgorithm HTTPServer::TcpCongestionAvoidanceAlgorithmGet() const
{
    return ParseTCPCongestionAvoidanceAlgorithmFromString(send<Request::GetCongestionAvoidanceAlgorithm>());
}

void HTTPServer::TcpPragueEnable(bool enable)
{
    Detail::SendThenKeep<Request::SetPragueEnabled>(*this, mImpl->prague, enable);
}

bool HTTPServer::TcpPragueIsEnabled()
{
    if (mImpl->prague)
        return *mImpl->prague;
    return send<Request::IsPragueEnabled>();
}

void HTTPServer::HistorySamplingIntervalDurationSet(int64_t nanoseconds)
{
    Detail::SendThenKeep<Request::SetHistoryIntervalDuration>(*this, mImpl->historyInterval,
                                                              static_cast<long long>(nanoseconds));
}

int64_t HTTPServer::HistorySamplingIntervalDurationGet() const
{
    return Detail::AskedOnce(mImpl->historyInterval, [this] { return send<Request::GetHistoryIntervalDuration>(); });
}

void HTTPServer::HistorySamplingBufferLengthSet(int64_t length)
{
    Detail::SendThenKeep<Request::SetHistoryIntervalBufferLength>(*this, mImpl->historyBufferLength,
                                                                  static_cast<long long>(length));
}

int64_t HTTPServer::HistorySamplingBufferLengthGet() const
{
    return Detail::AskedOnce(mImpl->historyBufferLength, [this] { return send<Request::GetHistoryBufferLength>(); });
}

void HTTPServer::TcpHistorySamplingIntervalDurationSet(int64_t nanoseconds)
{
    Detail::SendThenKeep<Request::SetTcpHistoryIntervalDuration>(*this, mImpl->tcpHistoryInterval,
                                                                 static_cast<long long>(nanoseconds));
}

int64_t HTTPServer::TcpHistorySamplingIntervalDurationGet() const
{
    return Detail::AskedOnce(mImpl->tcpHistoryInterval,
                             [this] { return send<Request::GetTcpHistoryIntervalDuration>(); });
}

void HTTPServer::TcpHistorySamplingBufferLengthSet(int64_t length)
{
    Detail::SendThenKeep<Request::SetTcpHistoryIntervalBufferLength>(*this, mImpl->tcpHistoryBufferLength,
                                                                     static_cast<long long>(length));
}

int64_t HTTPServer::TcpHistorySamplingBufferLengthGet() const
{
    return Detail::AskedOnce(mImpl->tcpHistoryBufferLength,
                             [this] { return send<Request::GetTcpHistoryBufferLength>(); });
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
