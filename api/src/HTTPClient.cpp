/*
 * Controls an HTTP client that lives on the server: construction creates it there, setters and
 * getters exchange requests with it, and Finalize destroys it. Impl remembers settings so that
 * many getters answer locally, while status, identifiers and errors come from the server. Setters
 * with a remembered value go through SendThenKeep, which updates it once the request went out,
 * even if the wait for the reply is cut short. The start type, the schedules and the initial time
 * to wait depend on each other and must change in the order kept below. The two wait methods poll
 * the status with growing sleeps.
 */
#include "HTTPClient.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <thread>

#include <boost/lexical_cast.hpp>

#include "AskedOnce.h"
#include "CapturedHTTPData.h"
#include "ChildObject.h"
#include "Duration.h"
#include "Engagement.h"
#include "EnumNames.h"
#include "Exception.h"
#include "HTTPRequests.h"
#include "HTTPScheduleRequestPage.h"
#include "HTTPSessionInfo.h"
#include "HTTPWaitSleep.h"
#include "HTTPWire.h"
#include "HeldChild.h"
#include "InvalidEnumException.h"
#include "LazyChild.h"
#include "PacketvanePort.h"
#include "PlaceChild.h"
#include "ReleaseChildrenOf.h"
#include "SendThenKeep.h"
#include "StringUtils.h"
#include "TryInstantiate.h"

namespace API {

namespace HTTPClientRequests = Korvanta::Communication::HTTP::Client;
using Korvanta::Communication::HTTP::PortNumber;

namespace {

constexpr auto kStartTypes = Korvanta::MakeEnumNames<HTTPClient::RequestStartType>({
    {HTTPClient::RequestStartType::Direct, "direct"},
    {HTTPClient::RequestStartType::Scheduled, "scheduled"},
});

// The wait steps are counted in milliseconds but slept and deducted in nanoseconds. The longest
// step, 1000 ms, gives 1000000000, well within int64_t.
constexpr int64_t kNanosecondsPerMillisecond = 1000000;

/// The next sleep of a wait: 11/10 of the last, at most 1000 ms.
int64_t Grown(int64_t stepMs)
{
    // Integer division rounds down: 100 grows to 110, 121, then 133. A step of 909 gives 9999 and
    // so 999, while 910 gives 10010 and is capped at 1000.
    return 11 * stepMs > 9999 ? 1000 : 11 * stepMs / 10;
}

/// Creates the client on the server, on the port, and returns its identifier.
Korvanta::RPC::RemoteId CreateHTTPClientOnServer(PacketvanePort& port)
{
    return port.send<HTTPClientRequests::Create>();
}

} // namespace

std::function<void(int64_t)>& Detail::HttpWaitSleep()
{
    // The function is returned by reference, so assigning to it replaces the sleep for every
    // client in the process. The waits look it up anew for each sleep. Access to it is not
    // synchronised here.
    static std::function<void(int64_t)> sleep = [](int64_t nanoseconds) {
        std::this_thread::sleep_for(std::chrono::nanoseconds(nanoseconds));
    };
    return sleep;
}

/// The client's cache and children.
class HTTPClient::Impl
{
public:
    // Changes only once the start type request went out, so RequestInitialTimeToWaitSet can use it
    // to decide whether the schedules are to get the value.
    RequestStartType startType = RequestStartType::Direct;
    // For the optional members, empty means that no value is known here, which differs from a
    // known value of 0.
    std::optional<int> receiveWindowScale;
    ChildObject<HTTPSessionInfo> sessionInfo;
    ChildObject<CapturedHTTPData> capture;
    HTTPRequestMethod method = HTTPRequestMethod::Get;
    HTTPRequestType requestType = HTTPRequestType::Size;
    // Empty means unknown: RemoteAddressGet then asks the server. RequestUriSet clears it when the
    // server's reading of the URI did not arrive.
    std::string remoteAddress;
    std::optional<int> remotePort;
    std::optional<int> maximumSegmentSize;
    // Set by RequestPageSet, and also by RequestUriSet when the reply names a page.
    std::string requestPage;
    // Bytes or nanoseconds, depending on requestType; the two must change together.
    int64_t requestValue = 0;
    int64_t rateLimit = 0;
    // In nanoseconds. Kept also while the start type is Direct, so that a later switch to
    // Scheduled can hand it to the schedules.
    int64_t initialTimeToWait = 0;
    /// The start type Scheduled went out, but the schedules were not all handed the initial time
    /// to wait after it (the call was cut short): the same switch made again hands it on.
    bool waitOwed = false;
    bool captureEnabled = false;
    bool latencyEnabled = false;
    std::optional<std::string> serverClientId;
    std::optional<long long> historyInterval;
    std::optional<long long> historyBufferLength;
    std::optional<long long> tcpHistoryInterval;
    std::optional<long long> tcpHistoryBufferLength;
    // This and the flow label have no request to read them back, so their getters answer 0 until a
    // value is set.
    int typeOfService = 0;
    int flowLabel = 0;
    std::optional<bool> prague;
};

// The client is created on the server while the bases are being initialised, so an exception from
// that request leaves no HTTPClient object behind. The identifier returned is what ties the later
// requests to the client on the server.
HTTPClient::HTTPClient(PacketvanePort& port)
    : SchedulableObject(port, "HTTPClient"),
      Korvanta::RPC::ClientObject<HTTPClient>(port.getClient(), CreateHTTPClientOnServer(port)),
      mImpl(new Impl)
{
}

HTTPClient::~HTTPClient() = default;

bool HTTPClient::Initialize()
{
    // Reading these attributes differs in cost: Request.Method is answered from Impl, for
    // instance, whereas Request.Status sends a request each time.
    RegisterAttribute("HasSession", &HTTPClient::HasSession);
    RegisterAttribute("Capture.Enabled", &HTTPClient::IsCaptureEnabled);
    RegisterAttribute("Local.Port", &HTTPClient::LocalPortGet);
    RegisterAttribute("Remote.Address", &HTTPClient::RemoteAddressGet);
    RegisterAttribute("Remote.Port", &HTTPClient::RemotePortGet);
    // Wrapped in Duration, so that the attribute carries a time rather than the bare int64_t of
    // the getter.
    RegisterAttribute("Request.Duration", [this] { return Duration(RequestDurationGet()); });
    RegisterAttribute("Request.Method", &HTTPClient::HttpMethodGet);
    RegisterAttribute("Request.Size", &HTTPClient::RequestSizeGet);
    RegisterAttribute("Request.StartType", [this] { return ConvertRequestStartTypeToString(mImpl->startType); });
    RegisterAttribute("Request.Status", &HTTPClient::RequestStatusGet);
    RegisterAttribute("Request.URI", &HTTPClient::RequestUriGet);
    RegisterAttribute("ClientId", &HTTPClient::ClientIdGet);
    RegisterAttribute("ServerClientId", &HTTPClient::ServerClientIdGet);
    RegisterAttribute("ServerId", &HTTPClient::ServerIdGet);
    RegisterAttribute("History.Sampling.IntervalDuration", &HTTPClient::HistorySamplingIntervalDurationGet);
    RegisterAttribute("History.Sampling.BufferLength", &HTTPClient::HistorySamplingBufferLengthGet);
    RegisterAttribute("TCP.CongestionAvoidanceAlgorithm", &HTTPClient::TcpCongestionAvoidanceAlgorithmGet);
    RegisterAttribute("TCP.EnablePrague", &HTTPClient::TcpPragueIsEnabled);
    RegisterAttribute("TCP.MaximumSegmentSize", &HTTPClient::MaximumSegmentSizeGet);
    RegisterAttribute("TCP.ReceiveWindow.InitialSize", &HTTPClient::ReceiveWindowInitialSizeGet);
    RegisterAttribute("TCP.ReceiveWindow.ScalingEnabled", &HTTPClient::ReceiveWindowScalingIsEnabled);
    RegisterAttribute("TCP.ReceiveWindow.ScalingValue", &HTTPClient::ReceiveWindowScalingValueGet);
    RegisterAttribute("TCP.History.Sampling.IntervalDuration", &HTTPClient::TcpHistorySamplingIntervalDurationGet);
    RegisterAttribute("TCP.History.Sampling.BufferLength", &HTTPClient::TcpHistorySamplingBufferLengthGet);
    RegisterAttribute("TypeOfService", &HTTPClient::TypeOfServiceGet);
    RegisterAttribute("FlowLabel", &HTTPClient::FlowLabelGet);
    return SchedulableObject::Initialize();
}

bool HTTPClient::Finalize()
{
    // The children and then the schedules go while the client still exists on the server. The
    // Destroy request must stay after them, and the base class is finalised last.
    Detail::ReleaseChildrenOf(mImpl, &Impl::capture, &Impl::sessionInfo);
    ScheduleRemoveAll();
    send_cleanup<HTTPClientRequests::Destroy>();
    return SchedulableObject::Finalize();
}

Schedule* HTTPClient::createSchedule(const std::type_info& type)
{
    // The comparison is for the exact type, so a class derived from HTTPScheduleRequestPage is
    // refused too. Nothing has been created at that point.
    if (type != typeid(HTTPScheduleRequestPage))
        throw std::runtime_error("Invalid schedule type");
    return addSchedule(new HTTPScheduleRequestPage(*this));
}

void HTTPClient::RequestSizeSet(int64_t bytes)
{
    // Size and duration exclude each other: the later setter wins. After RequestSizeSet(1000000),
    // RequestSizeGet returns 1000000 and RequestDurationGet returns 0. A later
    // RequestDurationSet(5000000000) turns this round. Value and type are written in the same
    // step, so that bytes are not read as nanoseconds.
    Detail::SendThenKeep(
        *this, [&] { send<HTTPClientRequests::SetRequestSize>(static_cast<long long>(bytes)); },
        [&] {
            mImpl->requestValue = bytes;
            mImpl->requestType = HTTPRequestType::Size;
        });
}

void HTTPClient::RequestDurationSet(int64_t nanoseconds)
{
    Detail::SendThenKeep(
        *this, [&] { send<HTTPClientRequests::SetRequestDuration>(static_cast<long long>(nanoseconds)); },
        [&] {
            mImpl->requestValue = nanoseconds;
            mImpl->requestType = HTTPRequestType::Duration;
        });
}

int64_t HTTPClient::RequestSizeGet() const
{
    // A 0 can mean a size of 0 or that the request is limited by duration.
    return mImpl->requestType == HTTPRequestType::Size ? mImpl->requestValue : 0;
}

int64_t HTTPClient::RequestDurationGet() const
{
    return mImpl->requestType == HTTPRequestType::Duration ? mImpl->requestValue : 0;
}

void HTTPClient::RequestRateLimitSet(int64_t bytesPerSecond)
{
    // This form of SendThenKeep names the request as a template argument and takes the remembered
    // member and the new value. The cast fixes the argument's type, as int64_t is long on some
    // platforms and long long on others.
    Detail::SendThenKeep<HTTPClientRequests::SetRateLimit>(*this, mImpl->rateLimit, static_cast<long long>(bytesPerSecond));
}

int64_t HTTPClient::RequestRateLimitGet() const
{
    return mImpl->rateLimit;
}

void HTTPClient::RequestPageSet(const std::string& page)
{
    Detail::SendThenKeep<HTTPClientRequests::SetRequestPage>(*this, mImpl->requestPage, page);
}

std::string HTTPClient::RequestPageGet() const
{
    return mImpl->requestPage;
}

void HTTPClient::RequestUriSet(const std::string& uri)
{
    // What the server read from the URI comes with its reply. A call cut short once the URI went
    // out has none: the remote address and port are forgotten then, so that their getters ask.
    std::optional<std::map<int, std::string>> parts;
    // The parts stay empty if send throws, which is how the second step tells a call cut short
    // from one with a reply.
    Detail::SendThenKeep(
        *this, [&] { parts = send<HTTPClientRequests::SetRequestURI>(uri); },
        [&] {
            if (!parts) {
                mImpl->remoteAddress.clear();
                mImpl->remotePort.reset();
                return;
            }
            // A part absent from the reply leaves the remembered value as it was; it is not
            // cleared.
            auto part = parts->find(HTTPClientRequests::RemoteAddress);
            if (part != parts->end())
                mImpl->remoteAddress = part->second;
            part = parts->find(HTTPClientRequests::RemotePort);
            if (part != parts->end())
                mImpl->remotePort = boost::lexical_cast<int32_t>(part->second);
            part = parts->find(HTTPClientRequests::Page);
            if (part != parts->end())
                mImpl->requestPage = part->second;
        });
}

std::string HTTPClient::RequestUriGet() const
{
    return send<HTTPClientRequests::GetRequestURI>();
}

void HTTPClient::HttpMethodSet(HTTPRequestMethod method)
{
    // Converted before the request, so a conversion that throws leaves both the server and the
    // remembered method unchanged.
    const std::string text = ConvertHTTPRequestMethodToString(method);
    Detail::SendThenKeep(*this, mImpl->method, method, [&] { send<HTTPClientRequests::SetMethod>(text); });
}

void HTTPClient::HttpMethodSet(const std::string& method)
{
    HttpMethodSet(ParseHTTPRequestMethodFromString(method));
}

HTTPRequestMethod HTTPClient::HttpMethodGet() const
{
    return mImpl->method;
}

void HTTPClient::RequestStartTypeSet(RequestStartType type)
{
    // Setting the current type again does nothing, with one exception: Scheduled made again while
    // the wait is owed goes on, skips the type request below and only hands on the wait.
    if (type == mImpl->startType && !(type == RequestStartType::Scheduled && mImpl->waitOwed))
        return;
    // The schedules are removed, or given the wait, as part of the call: they are admitted with
    // the client before anything changes.
    Detail::Engagement::Admit(*this);
    Detail::Engagement::AdmitEach(ScheduleGet());
    using Wire = Korvanta::Communication::HTTP::RequestStartType;
    switch (type) {
    case RequestStartType::Direct:
        // Removed before the type request goes out, so a client switched to Direct has no
        // schedules left. Switching back to Scheduled later starts with a new one.
        ScheduleRemoveAll();
        Detail::SendThenKeep(*this, [&] { send<HTTPClientRequests::SetRequestStartType>(Wire::Direct); },
                             [&] {
                                 mImpl->startType = type;
                                 mImpl->waitOwed = false;
                             });
        return;
    case RequestStartType::Scheduled:
        // The wait is handed on after the type went out: a call cut short before that keeps the
        // type and owes the schedules the wait, which the same call made again hands on.
        if (mImpl->startType != RequestStartType::Scheduled) {
            // A scheduled client needs at least one schedule. Those added beforehand are kept, and
            // a default one is created only if there are none.
            if (ScheduleGet().empty())
                createSchedule(typeid(HTTPScheduleRequestPage));
            Detail::SendThenKeep(*this, [&] { send<HTTPClientRequests::SetRequestStartType>(Wire::Scheduled); },
                                 [&] {
                                     mImpl->startType = type;
                                     mImpl->waitOwed = true;
                                 });
        }
        // Must follow the change of startType, because the setter passes the value to the
        // schedules only when the type is Scheduled. A wait of 5000000 set while the type was
        // Direct reaches the schedules here.
        RequestInitialTimeToWaitSet(mImpl->initialTimeToWait);
        return;
    }
    // Reached only by a value outside the enumeration; no type request was sent and no schedule
    // removed.
    throw InvalidEnumerator(type);
}

HTTPClient::RequestStartType HTTPClient::RequestStartTypeGet() const
{
    return mImpl->startType;
}

void HTTPClient::RequestInitialTimeToWaitSet(int64_t nanoseconds)
{
    // The value goes to the schedules through their own requests: every schedule is admitted
    // before the first one changes, and the client is used until the last one has it. The client
    // keeps it once the first schedule's request went out (or at once without one), as that
    // schedule does; the schedules owe nothing more once the last one's request went out.
    const Detail::Engagement setting(*this);
    std::vector<Schedule*> schedules;
    if (mImpl->startType == RequestStartType::Scheduled) {
        schedules = ScheduleGet();
        Detail::Engagement::AdmitEach(schedules);
    }
    // True for a Direct client and also for a scheduled one without schedules. In both cases
    // nothing is sent, and the value waits in Impl.
    if (schedules.empty()) {
        mImpl->initialTimeToWait = nanoseconds;
        mImpl->waitOwed = false;
        return;
    }
    // Each schedule gets its own request, in order. With three schedules, the value is remembered
    // after the first (i = 0) and the debt cleared after the third (i = 2). If the second request
    // fails, the client has the new value while the third schedule still holds its old one. With a
    // single schedule both happen in the same step.
    for (std::size_t i = 0; i < schedules.size(); ++i)
        Detail::SendThenKeep(*this, [&] { schedules[i]->InitialTimeToWaitSet(nanoseconds); },
                             [&] {
                                 if (i == 0)
                                     mImpl->initialTimeToWait = nanoseconds;
                                 if (i + 1 == schedules.size())
                                     mImpl->waitOwed = false;
                             });
}

int64_t HTTPClient::RequestInitialTimeToWaitGet()
{
    // While the schedules owe the wait, the client answers what its first schedule holds.
    if (mImpl->waitOwed) {
        const std::vector<Schedule*> schedules = ScheduleGet();
        if (!schedules.empty())
            return schedules.front()->InitialTimeToWaitGet();
    }
    // Also reached when the wait is owed but no schedule is left to ask.
    return mImpl->initialTimeToWait;
}

void HTTPClient::RequestStart()
{
    send<HTTPClientRequests::StartRequest>();
}

void HTTPClient::RequestStop()
{
    send<HTTPClientRequests::StopRequest>();
}

HTTPRequestStatus HTTPClient::RequestStatusGet() const
{
    // Never remembered: each call asks the server, which the polling in the wait methods relies
    // on.
    return Detail::StatusFromWire(send<HTTPClientRequests::GetRequestStatus>());
}

bool HTTPClient::HasError() const
{
    return RequestStatusGet() == HTTPRequestStatus::Error;
}

bool HTTPClient::FinishedGet() const
{
    return send<HTTPClientRequests::IsFinished>();
}

bool HTTPClient::HasSession() const
{
    return send<HTTPClientRequests::HasSession>();
}

std::string HTTPClient::ErrorMessageGet() const
{
    try {
        // The request is made for its exception: the error kept by the server is thrown here. A
        // DomainError gives its message, a TechnicalError the fixed text, and no exception an
        // empty string. Exceptions of other types reach the caller.
        send<HTTPClientRequests::RethrowException>();
    } catch (const TechnicalError&) {
        return "No error message available.";
    } catch (const DomainError& error) {
        return error.getMessage();
    }
    return std::string();
}

// Polls until the request is running or finished and returns false when the time is used up. The
// status is read before the time is checked, so a timeout of 0 still gets one look at it. The
// other states end the wait with an exception whose text is the name of the status.
bool HTTPClient::WaitUntilConnected(int64_t timeoutNs)
{
    int64_t remaining = timeoutNs;
    int64_t stepMs = 100;
    for (;;) {
        const HTTPRequestStatus status = RequestStatusGet();
        switch (status) {
        case HTTPRequestStatus::Running:
        // Finished counts as connected, since a short request can start and end between two polls.
        case HTTPRequestStatus::Finished:
            return true;
        case HTTPRequestStatus::Scheduled:
        case HTTPRequestStatus::Connecting:
            break;
        case HTTPRequestStatus::Configuration:
            throw PrivateExceptions::InvalidActionForState(ConvertHTTPRequestStatusToString(status));
        case HTTPRequestStatus::Stopped:
            throw ConfigError(ConvertHTTPRequestStatusToString(status));
        case HTTPRequestStatus::Error:
            // Fetched before the throw, so an exception from fetching the session info takes the
            // place of the TechnicalError.
            HttpSessionInfoGet();
            throw TechnicalError(ConvertHTTPRequestStatusToString(status));
        }
        // Only the sleeps are deducted from the timeout; the time taken by the status requests
        // comes on top. A timeout of 250 ms sleeps 100, 110 and then the remaining 40 ms, with a
        // poll after each, before returning false. A step equal to the remaining time goes to the
        // last branch, which sets the rest to 0.
        if (stepMs * kNanosecondsPerMillisecond < remaining) {
            Detail::HttpWaitSleep()(stepMs * kNanosecondsPerMillisecond);
            remaining -= stepMs * kNanosecondsPerMillisecond;
            stepMs = Grown(stepMs);
        } else if (remaining <= 0) {
            return false;
        } else {
            Detail::HttpWaitSleep()(remaining);
            remaining = 0;
        }
    }
}

// Polls like WaitUntilConnected, but Running keeps it waiting and Stopped throws
// InvalidActionForState instead of ConfigError. A timeout of 0 or less still reads the status
// once.
bool HTTPClient::WaitUntilFinished(int64_t timeoutNs)
{
    constexpr int64_t kOneSecond = 1000000000;
    int64_t remaining = timeoutNs;
    int64_t stepMs = 50;
    for (;;) {
        const HTTPRequestStatus status = RequestStatusGet();
        switch (status) {
        case HTTPRequestStatus::Finished:
            return true;
        case HTTPRequestStatus::Scheduled:
        case HTTPRequestStatus::Connecting:
        case HTTPRequestStatus::Running:
            break;
        case HTTPRequestStatus::Configuration:
        case HTTPRequestStatus::Stopped:
            throw PrivateExceptions::InvalidActionForState(ConvertHTTPRequestStatusToString(status));
        case HTTPRequestStatus::Error:
            HttpSessionInfoGet();
            // Normally leaves the method by throwing the error that the server kept.
            send<HTTPClientRequests::RethrowException>();
            // The server reports an error but keeps none: the same report as WaitUntilConnected.
            throw TechnicalError(ConvertHTTPRequestStatusToString(status));
        }
        // Steps are used only while more than one second is left. As a step is at most 1000 ms,
        // the remaining time stays above 0. The last second or less is slept in one piece: 1100 ms
        // gives sleeps of 50, 55 and 995 ms, so a request that finishes during the last one is
        // noticed at its end.
        if (remaining > kOneSecond) {
            Detail::HttpWaitSleep()(stepMs * kNanosecondsPerMillisecond);
            remaining -= stepMs * kNanosecondsPerMillisecond;
            stepMs = Grown(stepMs);
        } else if (remaining <= 0) {
            return false;
        } else {
            Detail::HttpWaitSleep()(remaining);
            remaining = 0;
        }
    }
}

std::string HTTPClient::ClientIdGet() const
{
    return send<HTTPClientRequests::GetClientId>();
}

std::string HTTPClient::ServerIdGet() const
{
    return send<HTTPClientRequests::GetServerId>();
}

std::string HTTPClient::ServerClientIdGet() const
{
    // No setter or other method here resets this identifier once it is held.
    return Detail::AskedOnce(mImpl->serverClientId, [this] { return send<HTTPClientRequests::GetServerClientId>(); });
}

HTTPSessionInfo* HTTPClient::HttpSessionInfoGet()
{
    return Detail::LazyChild(mImpl->sessionInfo, *this);
}

void HTTPClient::HttpSessionInfoDestroy()
{
    Detail::ReleaseHeldChild(mImpl->sessionInfo);
}

HTTPResultSnapshot* HTTPClient::ResultGet()
{
    // Results are reached through the session info, so this call first obtains that child, and its
    // exceptions can come out here.
    return HttpSessionInfoGet()->ResultGet();
}

HTTPResultHistory* HTTPClient::ResultHistoryGet()
{
    return HttpSessionInfoGet()->ResultHistoryGet();
}

void HTTPClient::LocalPortSet(int port)
{
    // The number becomes a PortNumber before the request, so a port refused by that conversion is
    // never sent. The local port is not remembered, and its getter asks each time.
    send<HTTPClientRequests::SetLocalPort>(PortNumber(try_instantiate<PortNumber>(*ServerGet(), port)));
}

int HTTPClient::LocalPortGet() const
{
    return send<HTTPClientRequests::GetLocalPort>();
}

void HTTPClient::RemotePortSet(int port)
{
    const PortNumber checked(try_instantiate<PortNumber>(*ServerGet(), port));
    // The checked port is sent, but the plain int is remembered, since that is what the getter
    // returns.
    Detail::SendThenKeep(*this, mImpl->remotePort, port, [&] { send<HTTPClientRequests::SetRemotePort>(checked); });
}

int HTTPClient::RemotePortGet() const
{
    return Detail::AskedOnce(mImpl->remotePort, [this] { return send<HTTPClientRequests::GetRemotePort>(); });
}

void HTTPClient::RemoteAddressSet(const std::string& address)
{
    Detail::SendThenKeep<HTTPClientRequests::SetRemoteAddress>(*this, mImpl->remoteAddress, address);
}

std::string HTTPClient::RemoteAddressGet() const
{
    // An empty answer is indistinguishable from an unknown address, so the server is asked again
    // on the next call. The member can be filled in a const method because it lies behind mImpl.
    if (mImpl->remoteAddress.empty())
        mImpl->remoteAddress = send<HTTPClientRequests::GetRemoteAddress>();
    return mImpl->remoteAddress;
}

void HTTPClient::MaximumSegmentSizeSet(int size)
{
    Detail::SendThenKeep<HTTPClientRequests::SetMaximumSegmentSize>(*this, mImpl->maximumSegmentSize, size);
}

int HTTPClient::MaximumSegmentSizeGet() const
{
    return Detail::AskedOnce(mImpl->maximumSegmentSize, [this] { return send<HTTPClientRequests::GetMaximumSegmentSize>(); });
}

void HTTPClient::ReceiveWindowInitialSizeSet(int size)
{
    // Neither the initial window size nor the scaling switch is remembered, unlike the scaling
    // value below.
    send<HTTPClientRequests::SetInitialWindowSize>(size);
}

int HTTPClient::ReceiveWindowInitialSizeGet() const
{
    return send<HTTPClientRequests::GetInitialWindowSize>();
}

void HTTPClient::ReceiveWindowScalingEnable(bool enable)
{
    send<HTTPClientRequests::SetWindowScaleEnabled>(enable);
}

bool HTTPClient::ReceiveWindowScalingIsEnabled() const
{
    return send<HTTPClientRequests::IsWindowScaleEnabled>();
}

void HTTPClient::ReceiveWindowScalingValueSet(int scale)
{
    Detail::SendThenKeep<HTTPClientRequests::SetReceiveWindowScale>(*this, mImpl->receiveWindowScale, scale);
}

int HTTPClient::ReceiveWindowScalingValueGet() const
{
    return Detail::AskedOnce(mImpl->receiveWindowScale, [this] { return send<HTTPClientRequests::GetReceiveWindowScale>(); });
}

void HTTPClient::SlowStartThresholdSet(int threshold)
{
    send<HTTPClientRequests::SetSlowStartThreshold>(threshold);
}

int HTTPClient::SlowStartThresholdGet() const
{
    return send<HTTPClientRequests::GetSlowStartThreshold>();
}

void HTTPClient::TcpCongestionAvoidanceAlgorithmSet(TCPCongestionAvoidanceAlgorithm algorithm)
{
    // The algorithm travels as its name in lower case. The getter parses the server's text as it
    // comes, so the parser has to accept the server's spelling.
    send<HTTPClientRequests::SetCongestionAvoidanceAlgorithm>(
        StringToLower(ConvertTCPCongestionAvoidanceAlgorithmToString(algorithm)));
}

TCPCongestionAvoidanceAlgorithm HTTPClient::TcpCongestionAvoidanceAlgorithmGet() const
{
    return ParseTCPCongestionAvoidanceAlgorithmFromString(send<HTTPClientRequests::GetCongestionAvoidanceAlgorithm>());
}

void HTTPClient::TcpPragueEnable(bool enable)
{
    Detail::SendThenKeep<HTTPClientRequests::SetPragueEnabled>(*this, mImpl->prague, enable);
}

bool HTTPClient::TcpPragueIsEnabled() const
{
    // Only a value set through TcpPragueEnable is remembered. The server's answer is returned
    // without being stored, so until then each call sends a request.
    if (mImpl->prague)
        return *mImpl->prague;
    return send<HTTPClientRequests::IsPragueEnabled>();
}

void HTTPClient::TypeOfServiceSet(int tos)
{
    Detail::SendThenKeep<HTTPClientRequests::SetTypeOfService>(*this, mImpl->typeOfService, tos);
}

int HTTPClient::TypeOfServiceGet() const
{
    return mImpl->typeOfService;
}

void HTTPClient::FlowLabelSet(int label)
{
    Detail::SendThenKeep<HTTPClientRequests::SetFlowLabel>(*this, mImpl->flowLabel, label);
}

int HTTPClient::FlowLabelGet() const
{
    return mImpl->flowLabel;
}

void HTTPClient::LatencyEnable(bool enable)
{
    // The request takes the switch as 1 or 0, while the bool is remembered; hence the form with a
    // lambda.
    Detail::SendThenKeep(*this, mImpl->latencyEnabled, enable,
                         [&] { send<HTTPClientRequests::SetLatencyEnabled>(enable ? 1 : 0); });
}

bool HTTPClient::IsLatencyEnabled() const
{
    return mImpl->latencyEnabled;
}

void HTTPClient::CaptureEnable(bool enable)
{
    Detail::SendThenKeep<HTTPClientRequests::SetCaptureEnabled>(*this, mImpl->captureEnabled, enable);
}

bool HTTPClient::IsCaptureEnabled() const
{
    return mImpl->captureEnabled;
}

CapturedHTTPData* HTTPClient::CaptureGet()
{
    return Detail::PlaceChild(*this, mImpl->capture, [this] { return new CapturedHTTPData(*this); });
}

void HTTPClient::CaptureClear()
{
    // Releases only the child held locally. The capture switch on the server stays as
    // CaptureEnable left it.
    Detail::ReleaseHeldChild(mImpl->capture);
}

void HTTPClient::HistorySamplingIntervalDurationSet(int64_t nanoseconds)
{
    // Setter and getter share one optional member, so a value set here also answers the getter.
    // The TCP history below has its own members and requests; changing one history leaves the
    // other alone.
    Detail::SendThenKeep<HTTPClientRequests::SetHistoryIntervalDuration>(*this, mImpl->historyInterval,
                                                              static_cast<long long>(nanoseconds));
}

int64_t HTTPClient::HistorySamplingIntervalDurationGet() const
{
    return Detail::AskedOnce(mImpl->historyInterval, [this] { return send<HTTPClientRequests::GetHistoryIntervalDuration>(); });
}

void HTTPClient::HistorySamplingBufferLengthSet(int64_t length)
{
    Detail::SendThenKeep<HTTPClientRequests::SetHistoryIntervalBufferLength>(*this, mImpl->historyBufferLength,
                                                                  static_cast<long long>(length));
}

int64_t HTTPClient::HistorySamplingBufferLengthGet() const
{
    return Detail::AskedOnce(mImpl->historyBufferLength, [this] { return send<HTTPClientRequests::GetHistoryBufferLength>(); });
}

void HTTPClient::TcpHistorySamplingIntervalDurationSet(int64_t nanoseconds)
{
    Detail::SendThenKeep<HTTPClientRequests::SetTcpHistoryIntervalDuration>(*this, mImpl->tcpHistoryInterval,
                                                                 static_cast<long long>(nanoseconds));
}

int64_t HTTPClient::TcpHistorySamplingIntervalDurationGet() const
{
    return Detail::AskedOnce(mImpl->tcpHistoryInterval,
                             [this] { return send<HTTPClientRequests::GetTcpHistoryIntervalDuration>(); });
}

void HTTPClient::TcpHistorySamplingBufferLengthSet(int64_t length)
{
    Detail::SendThenKeep<HTTPClientRequests::SetTcpHistoryIntervalBufferLength>(*this, mImpl->tcpHistoryBufferLength,
                                                                     static_cast<long long>(length));
}

int64_t HTTPClient::TcpHistorySamplingBufferLengthGet() const
{
    return Detail::AskedOnce(mImpl->tcpHistoryBufferLength,
                             [this] { return send<HTTPClientRequests::GetTcpHistoryBufferLength>(); });
}

std::string ConvertRequestStartTypeToString(HTTPClient::RequestStartType type)
{
    return kStartTypes.Text(type, InvalidEnumerator<HTTPClient::RequestStartType>);
}

HTTPClient::RequestStartType ParseRequestStartType(std::string text)
{
    // Text that is not in the table is reported with the enumeration's name in front: "later"
    // gives "RequestStartType: later".
    return kStartTypes.Parse(text, [](const std::string& given) {
        return PrivateExceptions::ParseEnumException("RequestStartType: " + given);
    });
}

} // namespace API
