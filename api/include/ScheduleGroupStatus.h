#pragma once

#include <string>

namespace API {

/// The state of a schedule group: being configured, prepared, started or stopped on its servers.
/// No operation of the group sets Error.
enum class ScheduleGroupStatus {
    Configuration = 0,
    Prepared = 1,
    Started = 2,
    Stopped = 3,
    Error = 4,
};

/// "configure", "prepared", "started", "stopped" or "error". Does not block. Throws
/// InvalidEnumException<ScheduleGroupStatus> for any other value.
std::string ConvertScheduleGroupStatusToString(ScheduleGroupStatus status);

} // namespace API
