#pragma once

// The requests of a traffic server's single-session HTTP service. HTTP.Client.Create and
// HTTP.Server.Create apply to the port the object is made on, HTTP.SessionInfo.CreateClientInfo to
// the HTTP client and HTTP.SessionInfo.CreateServerInfoForClient to the HTTP server; the others to
// the object itself. Times and durations are nanoseconds, sizes bytes. Wire enumerations travel as
// 32-bit integers: the request status as 100 (configuration) to 160 (error) in steps of 10, the
// request type as 1 (size) or 2 (duration), the start type as 1 (direct) or 2 (scheduled), the
// server status as 100 (running), 110 (stopped) or 900 (error).

#include <map>
#include <string>
#include <vector>

#include "HTTPRecords.h"
#include "RangedValue.h"
#include "RemoteId.h"
#include "Request.h"
#include "ScheduleRequests.h"

namespace Korvanta {
namespace Communication {
namespace HTTP {

/// A TCP port: 1 or more.
using PortNumber = RangedValue<int, 1, 2147483647>;

/// The status of an HTTP request on the server.
enum class RequestStatus {
    Configuration = 100,
    Scheduled = 110,
    Connecting = 120,
    Running = 130,
    Finished = 140,
    Stopped = 150,
    Error = 160
};
/// What bounds an HTTP request.
enum class RequestType { Size = 1, Duration = 2 };
/// How an HTTP request is started.
enum class RequestStartType { Direct = 1, Scheduled = 2 };

namespace Client {

/// The keys of the reply of SetRequestURI.
enum UriInfoId { RemoteAddress = 10, RemotePort = 20, Page = 30 };

struct Destroy;
struct Create : ObjectRequest<RPC::RemoteId()>, UndoneBy<Destroy> {};
struct Destroy : ObjectRequest<void()> {};
struct SetRequestSize : ObjectRequest<void(long long)> {};
struct SetRequestDuration : ObjectRequest<void(long long)> {};
/// Bytes per second; 0 is no limit.
struct SetRateLimit : ObjectRequest<void(long long)> {};
struct SetRequestPage : ObjectRequest<void(std::string)> {};
/// Answers what the URI gave: remote address, remote port (decimal text) and page by UriInfoId.
struct SetRequestURI : ObjectRequest<std::map<int, std::string>(std::string)> {};
struct GetRequestURI : ObjectRequest<std::string()> {};
/// The method's upper-case text.
struct SetMethod : ObjectRequest<void(std::string)> {};
struct SetRequestStartType : ObjectRequest<void(RequestStartType)> {};
struct StartRequest : ObjectRequest<void()> {};
struct StopRequest : ObjectRequest<void()> {};
struct GetRequestStatus : ObjectRequest<RequestStatus()> {};
struct IsFinished : ObjectRequest<bool()> {};
struct HasSession : ObjectRequest<bool()> {};
/// Succeeds, or fails with the error that put the request into the error state.
struct RethrowException : ObjectRequest<void()> {};
struct GetClientId : ObjectRequest<std::string()> {};
struct GetServerClientId : ObjectRequest<std::string()> {};
struct GetServerId : ObjectRequest<std::string()> {};
/// A new request-page schedule of the client.
struct CreatePageRequestSchedule : ObjectRequest<RPC::RemoteId()>, UndoneBy<Communication::Schedule::Destroy> {};
/// The HTTP data the client captured, header and body, as raw bytes.
struct GetCapture : ObjectRequest<std::string()> {};

struct SetLocalPort : ObjectRequest<void(PortNumber)> {};
struct GetLocalPort : ObjectRequest<int()> {};
struct SetRemoteAddress : ObjectRequest<void(std::string)> {};
struct GetRemoteAddress : ObjectRequest<std::string()> {};
struct SetRemotePort : ObjectRequest<void(PortNumber)> {};
struct GetRemotePort : ObjectRequest<int()> {};
struct SetMaximumSegmentSize : ObjectRequest<void(int)> {};
struct GetMaximumSegmentSize : ObjectRequest<int()> {};
struct SetInitialWindowSize : ObjectRequest<void(int)> {};
struct GetInitialWindowSize : ObjectRequest<int()> {};
struct SetWindowScaleEnabled : ObjectRequest<void(bool)> {};
struct IsWindowScaleEnabled : ObjectRequest<bool()> {};
struct SetReceiveWindowScale : ObjectRequest<void(int)> {};
struct GetReceiveWindowScale : ObjectRequest<int()> {};
struct SetSlowStartThreshold : ObjectRequest<void(int)> {};
struct GetSlowStartThreshold : ObjectRequest<int()> {};
/// The algorithm's lower-case text.
struct SetCongestionAvoidanceAlgorithm : ObjectRequest<void(std::string)> {};
struct GetCongestionAvoidanceAlgorithm : ObjectRequest<std::string()> {};
struct SetPragueEnabled : ObjectRequest<void(bool)> {};
struct IsPragueEnabled : ObjectRequest<bool()> {};
struct SetTypeOfService : ObjectRequest<void(int)> {};
struct SetFlowLabel : ObjectRequest<void(int)> {};
/// 1 for on, 0 for off.
struct SetLatencyEnabled : ObjectRequest<void(int)> {};
struct SetCaptureEnabled : ObjectRequest<void(bool)> {};
struct SetHistoryIntervalDuration : ObjectRequest<void(long long)> {};
struct GetHistoryIntervalDuration : ObjectRequest<long long()> {};
struct SetHistoryIntervalBufferLength : ObjectRequest<void(long long)> {};
struct GetHistoryBufferLength : ObjectRequest<long long()> {};
struct SetTcpHistoryIntervalDuration : ObjectRequest<void(long long)> {};
struct GetTcpHistoryIntervalDuration : ObjectRequest<long long()> {};
struct SetTcpHistoryIntervalBufferLength : ObjectRequest<void(long long)> {};
struct GetTcpHistoryBufferLength : ObjectRequest<long long()> {};
/// The nanoseconds a wireless endpoint waits before it sends the request.
struct SetRequestInitialTimeToWait : ObjectRequest<void(long long)> {};
/// Whether a wireless endpoint sets up a new connection when its connection is lost.
struct EnableTcpRestart : ObjectRequest<void(bool)> {};

} // namespace Client

namespace Server {

struct Destroy;
struct Create : ObjectRequest<RPC::RemoteId()>, UndoneBy<Destroy> {};
struct Destroy : ObjectRequest<void()> {};
struct Start : ObjectRequest<void()> {};
struct Stop : ObjectRequest<void()> {};
struct GetStatus : ObjectRequest<int()> {};
struct SetPort : ObjectRequest<void(PortNumber)> {};
struct GetPort : ObjectRequest<int()> {};
/// The identifiers under which the server knows its client sessions.
struct GetClientIdentifiers : ObjectRequest<std::vector<std::string>()> {};
struct StoreSessions : ObjectRequest<void(bool)> {};
struct SetMaximumSegmentSize : ObjectRequest<void(int)> {};
struct GetMaximumSegmentSize : ObjectRequest<int()> {};
struct SetInitialWindowSize : ObjectRequest<void(int)> {};
struct GetInitialWindowSize : ObjectRequest<int()> {};
struct EnableWindowScaling : ObjectRequest<void(bool)> {};
/// 0 off, anything else on.
struct GetWindowScaling : ObjectRequest<int()> {};
struct SetReceiveWindowScale : ObjectRequest<void(int)> {};
struct GetReceiveWindowScale : ObjectRequest<int()> {};
struct SetSlowStartThreshold : ObjectRequest<void(int)> {};
struct GetSlowStartThreshold : ObjectRequest<int()> {};
struct SetCongestionAvoidanceAlgorithm : ObjectRequest<void(std::string)> {};
struct GetCongestionAvoidanceAlgorithm : ObjectRequest<std::string()> {};
struct SetPragueEnabled : ObjectRequest<void(bool)> {};
struct IsPragueEnabled : ObjectRequest<bool()> {};
struct SetHistoryIntervalDuration : ObjectRequest<void(long long)> {};
struct GetHistoryIntervalDuration : ObjectRequest<long long()> {};
struct SetHistoryIntervalBufferLength : ObjectRequest<void(long long)> {};
struct GetHistoryBufferLength : ObjectRequest<long long()> {};
struct SetTcpHistoryIntervalDuration : ObjectRequest<void(long long)> {};
struct GetTcpHistoryIntervalDuration : ObjectRequest<long long()> {};
struct SetTcpHistoryIntervalBufferLength : ObjectRequest<void(long long)> {};
struct GetTcpHistoryBufferLength : ObjectRequest<long long()> {};

} // namespace Server

namespace SessionInfo {

struct Destroy;
/// The client side of the session of an HTTP client.
struct CreateClientInfo : ObjectRequest<RPC::RemoteId()>, UndoneBy<Destroy> {};
/// The server side of the session of the client the server knows by that identifier.
struct CreateServerInfoForClient : ObjectRequest<RPC::RemoteId(std::string)>, UndoneBy<Destroy> {};
struct Destroy : ObjectRequest<void()> {};
struct GetRequestType : ObjectRequest<RequestType()> {};
struct GetRequestValue : ObjectRequest<long long()> {};
/// The method's text.
struct GetMethod : ObjectRequest<std::string()> {};
struct GetRequestStatus : ObjectRequest<RequestStatus()> {};
struct GetIntervalDuration : ObjectRequest<long long()> {};
struct SetIntervalDuration : ObjectRequest<void(long long)> {};
struct GetBufferLength : ObjectRequest<long long()> {};
struct SetIntervalBufferLength : ObjectRequest<void(long long)> {};

} // namespace SessionInfo

} // namespace HTTP
} // namespace Communication
} // namespace Korvanta
