#pragma once

// The requests of a traffic server's multi-session HTTP services. HTTP.MultiClient.Create and
// HTTP.MultiServer.Create apply to the port the object is made on; the others to the object itself
// (the result requests, whose batch forms are "<command>/Batch", to the client or server they
// report on). Times and durations are nanoseconds, sizes bytes, rates bytes per second. Both
// services report with the client's counter identifiers and history record (ResultRecords.h).

#include <string>
#include <vector>

#include "HTTPRequests.h"
#include "RemoteId.h"
#include "Request.h"
#include "ResultRecords.h"

namespace Korvanta {
namespace Communication {
namespace HTTP {
namespace MultiClient {

/// The counters of one snapshot or sample, in the order the server sent them.
using Counters = CounterSample;

/// The run status of a multi-session client, as a 32-bit integer.
enum class Status { Configuration = 100, Scheduled = 110, Running = 120, Finished = 130, Stopped = 140 };

struct Destroy;
struct Create : ObjectRequest<RPC::RemoteId()>, UndoneBy<Destroy> {};
struct Destroy : ObjectRequest<void()> {};
struct GetStatus : ObjectRequest<Status()> {};
/// True once the run finished or was stopped.
struct IsFinished : ObjectRequest<bool()> {};
struct SetTotalDuration : ObjectRequest<void(long long)> {};
struct SetTotalSize : ObjectRequest<void(long long)> {};
struct SetSessionDuration : ObjectRequest<void(long long)> {};
struct SetSessionSize : ObjectRequest<void(long long)> {};
struct SetSessionRateLimit : ObjectRequest<void(long long)> {};
struct SetMaximumConcurrentRequests : ObjectRequest<void(int)> {};
struct SetCumulativeConnectionLimit : ObjectRequest<void(int)> {};
struct SetMaximumConcurrentConnectionAttempts : ObjectRequest<void(int)> {};
struct GetMaximumConcurrentConnectionAttempts : ObjectRequest<int()> {};
struct SetRemoteAddress : ObjectRequest<void(std::string)> {};
struct SetRemotePort : ObjectRequest<void(int)> {};
/// First and last local TCP port.
struct SetLocalPortRange : ObjectRequest<void(int, int)> {};
struct GetLocalPortRange : ObjectRequest<std::vector<int>()> {};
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
/// The method's upper-case text.
struct SetHTTPMethod : ObjectRequest<void(std::string)> {};
struct GetHTTPMethod : ObjectRequest<std::string()> {};
struct SetInitialTimeToWait : ObjectRequest<void(long long)> {};
struct Start : ObjectRequest<void()> {};
struct Stop : ObjectRequest<void()> {};
struct SetSnapshotInterval : ObjectRequest<void(long long)> {};
struct GetSnapshotInterval : ObjectRequest<long long()> {};
struct SetSnapshotBufferLength : ObjectRequest<void(long long)> {};
struct GetSnapshotBufferLength : ObjectRequest<long long()> {};
struct GetCumulativeSnapshot : ObjectRequest<Counters()> {};
struct GetHistory : ObjectRequest<History()> {};

} // namespace MultiClient

namespace MultiServer {

struct Destroy;
struct Create : ObjectRequest<RPC::RemoteId()>, UndoneBy<Destroy> {};
struct Destroy : ObjectRequest<void()> {};
struct Start : ObjectRequest<void()> {};
struct Stop : ObjectRequest<void()> {};
struct SetPort : ObjectRequest<void(PortNumber)> {};
struct GetPort : ObjectRequest<int()> {};
struct SetMaximumSegmentSize : ObjectRequest<void(int)> {};
struct GetMaximumSegmentSize : ObjectRequest<int()> {};
struct SetInitialWindowSize : ObjectRequest<void(int)> {};
struct GetInitialWindowSize : ObjectRequest<int()> {};
struct SetWindowScaleEnabled : ObjectRequest<void(bool)> {};
/// 0 off, anything else on.
struct IsWindowScaleEnabled : ObjectRequest<int()> {};
struct SetWindowScaleFactor : ObjectRequest<void(int)> {};
struct GetWindowScaleFactor : ObjectRequest<int()> {};
struct SetSlowStartThreshold : ObjectRequest<void(int)> {};
struct GetSlowStartThreshold : ObjectRequest<int()> {};
struct SetCongestionAvoidanceAlgorithm : ObjectRequest<void(std::string)> {};
struct GetCongestionAvoidanceAlgorithm : ObjectRequest<std::string()> {};
struct SetPragueEnabled : ObjectRequest<void(bool)> {};
struct IsPragueEnabled : ObjectRequest<bool()> {};
struct SetSnapshotInterval : ObjectRequest<void(long long)> {};
struct GetSnapshotInterval : ObjectRequest<long long()> {};
struct SetSnapshotBufferLength : ObjectRequest<void(long long)> {};
struct GetSnapshotBufferLength : ObjectRequest<long long()> {};
struct GetCumulativeSnapshot : ObjectRequest<MultiClient::Counters()> {};
struct GetHistory : ObjectRequest<MultiClient::History()> {};

} // namespace MultiServer
} // namespace HTTP
} // namespace Communication
} // namespace Korvanta
