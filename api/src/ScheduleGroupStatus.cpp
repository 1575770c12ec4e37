#include "ScheduleGroupStatus.h"

#include "InvalidEnumException.h"

namespace API {

std::string ConvertScheduleGroupStatusToString(ScheduleGroupStatus status)
{
    switch (status) {
    case ScheduleGroupStatus::Configuration:
        return "configure";
    case ScheduleGroupStatus::Prepared:
        return "prepared";
    case ScheduleGroupStatus::Started:
        return "started";
    case ScheduleGroupStatus::Stopped:
        return "stopped";
    case ScheduleGroupStatus::Error:
        return "error";
    }
    throw InvalidEnumerator(status);
}

} // namespace API
