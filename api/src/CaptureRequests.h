#pragma once

// The requests of a traffic server's capture service. Capture.Add applies to the port the capture
// is made on, the others to the capture itself. Capture.GetFrames, the results' refresh, is
// declared with the capture records.

#include <string>

#include "CaptureRecords.h"
#include "CounterId.h"
#include "FastMap.h"
#include "RemoteId.h"
#include "Request.h"

namespace Korvanta {
namespace Communication {
namespace Capture {

/// The status counters of a capture, by identifier.
using Status = FastMap<StatusInfoId, long long>;

struct Destroy;
/// Makes a stopped capture on the port; answers its identifier.
struct Add : ObjectRequest<RPC::RemoteId()>, UndoneBy<Destroy> {};
struct Destroy : ObjectRequest<void()> {};
/// A BPF text, compiled by the server; an invalid one is refused.
struct SetFilter : ObjectRequest<void(std::string)> {};
struct Start : ObjectRequest<void()> {};
struct Stop : ObjectRequest<void()> {};
/// Drops the frames the server holds for the capture.
struct Clear : ObjectRequest<void()> {};
struct GetStatus : ObjectRequest<Status()> {};

} // namespace Capture
} // namespace Communication
} // namespace Korvanta
