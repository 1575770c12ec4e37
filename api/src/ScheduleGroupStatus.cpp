/*
 * Turns a ScheduleGroupStatus into its fixed lower-case text through a table built at compile
 * time; a value the table does not list goes to InvalidEnumerator.
 */
#include "ScheduleGroupStatus.h"

#include "EnumNames.h"
#include "InvalidEnumException.h"

namespace API {

namespace {

// Configuration reads "configure", unlike the other texts, which follow their enumerator's name.
constexpr auto kScheduleGroupStatuses = Korvanta::MakeEnumNames<ScheduleGroupStatus>({
    {ScheduleGroupStatus::Configuration, "configure"},
    {ScheduleGroupStatus::Prepared, "prepared"},
    {ScheduleGroupStatus::Started, "started"},
    {ScheduleGroupStatus::Stopped, "stopped"},
    {ScheduleGroupStatus::Error, "error"},
});

} // namespace

std::string ConvertScheduleGroupStatusToString(ScheduleGroupStatus status)
{
    return kScheduleGroupStatuses.Text(status, InvalidEnumerator<ScheduleGroupStatus>);
}

} // namespace API
