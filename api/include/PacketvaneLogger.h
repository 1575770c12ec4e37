#pragma once

#include <string>
#include <vector>

namespace API {
namespace Logging {

namespace Channel {
class LogChannel;
}

/// A logger for code that embeds the library: formats "[LEVEL] message" and hands it to every
/// registered open channel. It does not own the channels; remove a channel before destroying it.
/// Meant for one thread at a time.
class PacketvaneLogger
{
public:
    enum LogLevel : int { DEPRECATED = 0, ERROR = 1, WARNING = 2, INFO = 3, DEBUG = 4, TRACE = 5 };

    /// Levels DEPRECATED, ERROR and WARNING enabled, no channels. Does not block or throw.
    PacketvaneLogger();
    virtual ~PacketvaneLogger() = default;

    PacketvaneLogger(const PacketvaneLogger&) = delete;
    PacketvaneLogger& operator=(const PacketvaneLogger&) = delete;

    /// The process-wide logger. Does not block or throw.
    static PacketvaneLogger& GetInstance() { return instance; }

    /// Appends the channel (a channel added twice writes twice). Does not block; throws only std::bad_alloc.
    void AddLogChannel(Channel::LogChannel& channel);

    /// Removes every occurrence of the channel, keeping the others in order. Does not block or throw.
    void RemoveLogChannel(Channel::LogChannel& channel);

    /// Writes "[", the level's name, "] " and the message to every open channel, whether or not the
    /// level is enabled; a value outside the six levels writes nothing.
    /// Blocks as the channels' output does; throws what a channel throws.
    void Log(LogLevel level, const std::string& message);

    /// The level's name ("DEPRECATED" ... "TRACE"), "UNKNOWN" outside the six levels. Does not block or throw.
    const std::string& LogLevelName(LogLevel level) const;

    /// Set or clear the level's flag; a value outside the six levels is ignored. Do not block or throw.
    void Enable(LogLevel level);
    void Disable(LogLevel level);

    /// The level's flag; false outside the six levels. Does not block or throw.
    bool IsEnabled(LogLevel level) const;

    static PacketvaneLogger instance;

private:
    static constexpr int kLevelCount = 6;

    bool m_enabled[kLevelCount];
    std::vector<Channel::LogChannel*> m_channels;
};

} // namespace Logging
} // namespace API
