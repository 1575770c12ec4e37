/*
 * Passes each message to the concrete channel, with the local time in front when timestamps are
 * enabled.
 */
#include "LogChannel.h"

#include <ctime>

namespace API {
namespace Logging {
namespace Channel {

void LogChannel::Log(const std::string& message)
{
    if (m_timestampsEnabled)
        LogToChannel(getLocalTime() + " - " + message);
    else
        LogToChannel(message);
}

std::string LogChannel::getLocalTime() const
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr)
        return std::string();
    char buffer[80];
    // strftime() returns 0 when the text and its terminator do not fit into 80 bytes, so an
    // overlong format gives an empty time.
    const std::size_t length = std::strftime(buffer, sizeof(buffer), m_timestampFormat.c_str(), &local);
    return std::string(buffer, length);
}

} // namespace Channel
} // namespace Logging
} // namespace API
