/*
 * Formats a log message once and hands it to each registered channel that is open. Channels are
 * held as plain pointers in registration order, and a flag per level is kept for callers to query.
 * Methods taking a level check its range first, because the value indexes both the name table and
 * the flags.
 */
#include "PacketvaneLogger.h"

#include "LogChannel.h"

#include <algorithm>

namespace API {
namespace Logging {

namespace Detail {
namespace {

// Indexed by the numeric level, so the order must follow the LogLevel enumeration.
const std::string logLevelName[] = {"DEPRECATED", "ERROR", "WARNING", "INFO", "DEBUG", "TRACE"};
const std::string unknownLevelName = "UNKNOWN";

} // namespace
} // namespace Detail

namespace {

bool IsValid(PacketvaneLogger::LogLevel level)
{
    return level >= PacketvaneLogger::DEPRECATED && level <= PacketvaneLogger::TRACE;
}

} // namespace

PacketvaneLogger PacketvaneLogger::instance;

PacketvaneLogger::PacketvaneLogger()
    : m_enabled{true, true, true, false, false, false}
{
}

void PacketvaneLogger::AddLogChannel(Channel::LogChannel& channel)
{
    // Only the address is kept, so the channel must be removed before it is destroyed. Adding it
    // twice makes it receive each line twice.
    m_channels.push_back(&channel);
}

void PacketvaneLogger::RemoveLogChannel(Channel::LogChannel& channel)
{
    // Drops every entry for this channel, and does nothing if there is none.
    m_channels.erase(std::remove(m_channels.begin(), m_channels.end(), &channel), m_channels.end());
}

void PacketvaneLogger::Log(LogLevel level, const std::string& message)
{
    if (m_channels.empty() || !IsValid(level))
        return;
    const std::string line = "[" + LogLevelName(level) + "] " + message;
    for (Channel::LogChannel* channel : m_channels)
        if (channel->IsOpen())
            channel->Log(line);
}

const std::string& PacketvaneLogger::LogLevelName(LogLevel level) const
{
    return IsValid(level) ? Detail::logLevelName[level] : Detail::unknownLevelName;
}

void PacketvaneLogger::Enable(LogLevel level)
{
    if (IsValid(level))
        m_enabled[level] = true;
}

void PacketvaneLogger::Disable(LogLevel level)
{
    if (IsValid(level))
        m_enabled[level] = false;
}

bool PacketvaneLogger::IsEnabled(LogLevel level) const
{
    return IsValid(level) && m_enabled[level];
}

} // namespace Logging
} // namespace API
