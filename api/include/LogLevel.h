#pragma once

#include <iosfwd>
#include <string>

namespace API {

/// The log level of a wireless endpoint's app.
enum class LogLevel {
    Debug = 0,
    Info = 1,
    Warning = 2,
    Error = 3,
    Critical = 4,
};

/// "Debug", "Info", "Warning", "Error" or "Critical". Does not block. Throws
/// InvalidEnumException<LogLevel> for any other value.
std::string ConvertToString(LogLevel level);

/// The level whose name equals the whole text in any letter case (blanks are not removed). Does
/// not block. Throws PrivateExceptions::ParseEnumException carrying the text when none does.
LogLevel ConvertLogLevelFromString(const std::string& text);

/// Writes ConvertToString(level), without a line end. Throws as that function does (writing
/// nothing then).
std::ostream& operator<<(std::ostream& out, LogLevel level);

} // namespace API
