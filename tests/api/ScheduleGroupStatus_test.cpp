/*
 * Checks the text given for five schedule group statuses, and that a number outside them raises an
 * exception instead of yielding text.
 */
#include "ScheduleGroupStatus.h"

#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "InvalidEnumException.h"

namespace {

using API::ScheduleGroupStatus;

TEST(ScheduleGroupStatus, Text)
{
    const std::pair<ScheduleGroupStatus, std::string> cases[] = {
        {ScheduleGroupStatus::Configuration, "configure"}, {ScheduleGroupStatus::Prepared, "prepared"},
        {ScheduleGroupStatus::Started, "started"},         {ScheduleGroupStatus::Stopped, "stopped"},
        {ScheduleGroupStatus::Error, "error"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.second, API::ConvertScheduleGroupStatusToString(c.first));
    // The number must match no enumerator: a new status with value 5 would need a row above and
    // another number here.
    EXPECT_THROW(API::ConvertScheduleGroupStatusToString(static_cast<ScheduleGroupStatus>(5)),
                 API::InvalidEnumException<ScheduleGroupStatus>);
}

} // namespace
