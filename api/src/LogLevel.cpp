/*
 * Converts log levels to text and back through one table, and streams them in the same form.
 */
#include "LogLevel.h"

#include <ostream>

#include "EnumNames.h"
#include "Exception.h"
#include "InvalidEnumException.h"

namespace API {

namespace {

// Both directions use this table, so text written for a level parses back to it. A new level needs
// an entry here.
constexpr auto kLogLevels = Korvanta::MakeEnumNames<LogLevel>({
    {LogLevel::Debug, "Debug"},
    {LogLevel::Info, "Info"},
    {LogLevel::Warning, "Warning"},
    {LogLevel::Error, "Error"},
    {LogLevel::Critical, "Critical"},
});

} // namespace

std::string ConvertToString(LogLevel level)
{
    return kLogLevels.Text(level, InvalidEnumerator<LogLevel>);
}

LogLevel ConvertLogLevelFromString(const std::string& text)
{
    // The function given here builds the exception for a text that is not in the table, carrying
    // that text.
    return kLogLevels.Parse(text,
                            [](const std::string& refused) { return PrivateExceptions::ParseEnumException(refused); });
}

std::ostream& operator<<(std::ostream& out, LogLevel level)
{
    return out << ConvertToString(level);
}

} // namespace API
