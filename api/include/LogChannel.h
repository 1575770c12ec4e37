#pragma once

#include <string>

namespace API {
namespace Logging {
namespace Channel {

/// An output for the lines of the PacketvaneLogger; prefixes each line with the local time unless
/// time stamps are switched off. Meant for one thread at a time.
class LogChannel
{
public:
    /// True when the channel can take lines. Does not block or throw.
    virtual bool IsOpen() const = 0;

    virtual ~LogChannel() = default;

    /// Writes one finished line to the channel's output. May block on that output; throws what
    /// the output throws (the file channel throws nothing).
    virtual void LogToChannel(const std::string& line) = 0;

    /// Switch the time stamp on or off (on by default). Do not block or throw.
    void EnableTimestamp() { m_timestampsEnabled = true; }
    void DisableTimestamp() { m_timestampsEnabled = false; }

    /// Hands `message` to LogToChannel, after the local time and " - " when time stamps are on.
    /// Blocks as LogToChannel does; throws what it throws.
    void Log(const std::string& message);

    /// The current local time in the locale's date and time format ("%x %X").
    /// Does not block; throws only std::bad_alloc.
    std::string getLocalTime() const;

private:
    bool m_timestampsEnabled = true;
    std::string m_timestampFormat = "%x %X";
};

} // namespace Channel
} // namespace Logging
} // namespace API
