#pragma once

// The requests of a traffic server's ScheduleGroup service: each acts on the listed streams,
// HTTP clients and schedules of that server together (ScheduleGroup.Prepare, ...). None has a
// result value.

#include <vector>

#include "RemoteId.h"
#include "Request.h"

namespace Korvanta {
namespace Communication {
namespace ScheduleGroup {

/// Readies, starts and stops the listed objects together.
struct Prepare : Request<void(std::vector<RPC::RemoteId>)> {};
struct Start : Request<void(std::vector<RPC::RemoteId>)> {};
struct Stop : Request<void(std::vector<RPC::RemoteId>)> {};

} // namespace ScheduleGroup
} // namespace Communication
} // namespace Korvanta
