#ifndef KORVANTA_LOGGING_LOGGER_H
#define KORVANTA_LOGGING_LOGGER_H

#include <atomic>
#include <iosfwd>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include <boost/function.hpp>

namespace Korvanta {
namespace Logging {

/// Severity of one log line; a line is produced only at or above the threshold.
/// The underlying type is fixed so that any int value (such as one read from a
/// configuration) is a valid LogLevel and prints as "UNKNOWN" when unnamed.
enum LogLevel : int { TRACE = 0, INFO, WARNING, ERROR, CRITICAL };

/// The level's name ("TRACE" ... "CRITICAL"), "UNKNOWN" for any other value. Non-blocking, never throws.
const char* ToString(LogLevel level);

/// Writes ToString(level). Non-blocking; throws only what the stream throws.
std::ostream& operator<<(std::ostream& os, LogLevel level);

/// The level whose name equals the text exactly (case-sensitive).
/// Non-blocking; throws std::logic_error "invalid enumerator: <text>" for any other text.
LogLevel ParseLogLevel(const std::string& text);

class LoggerImpl;

/// The process-wide diagnostic logger: a threshold and a replaceable sink.
/// Threshold and sink may be changed while other threads log.
class Logger {
public:
    typedef std::pair<LogLevel, std::string> Line;
    typedef boost::function<void(const Line&)> FlushFunction;

    /// The process-wide logger, created (thread-safely) on first use. Non-blocking, never throws.
    static Logger& Instance();

    /// True when lines at this level are produced (level >= threshold). Non-blocking, never throws.
    bool isAllowed(LogLevel level) const
    {
        return static_cast<int>(level) >= threshold_.load(std::memory_order_relaxed);
    }

    /// Sets the lowest level that produces lines. Non-blocking, never throws.
    void setTreshold(LogLevel level);
    /// The current threshold (WARNING until changed). Non-blocking, never throws.
    LogLevel getTreshold() const;

    /// Replaces the sink by a copy of the function; an empty function removes it.
    /// Briefly takes the sink lock; throws only std::bad_alloc.
    void setFlushFunction(const FlushFunction& function);

    /// Hands one line to the sink without consulting the threshold.
    /// Runs the sink on the calling thread; throws what the sink throws.
    void log(LogLevel level, const std::string& text);

    /// Calls the sink with the line if a sink is set, otherwise does nothing.
    /// Runs the sink on the calling thread; throws what the sink throws.
    void flush(const Line& line);

    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

private:
    Logger();
    ~Logger();

    std::atomic<int> threshold_;
    std::unique_ptr<LoggerImpl> impl_;
};

namespace Detail {

/// Logger::Instance().isAllowed(level). Non-blocking, never throws.
bool IsAllowed(LogLevel level);
/// Logger::Instance().setTreshold(level). Non-blocking, never throws.
void SetTreshold(LogLevel level);
/// Logger::Instance().getTreshold(). Non-blocking, never throws.
LogLevel GetTreshold();

/// One log line under construction: collects the text in ss() and hands
/// (level, text) to the logger when destroyed. A throwing sink terminates the process.
class LogHelper {
public:
    /// Starts an empty line at this level. Non-blocking, never throws.
    explicit LogHelper(LogLevel level);
    /// Hands (level, text) to the sink on the calling thread; terminates the process if the sink throws.
    ~LogHelper();

    /// The stream that collects the line's text. Non-blocking, never throws.
    std::ostringstream& ss() { return stream_; }

    LogHelper(const LogHelper&) = delete;
    LogHelper& operator=(const LogHelper&) = delete;

private:
    LogLevel level_;
    std::ostringstream stream_;
};

} // namespace Detail
} // namespace Logging
} // namespace Korvanta

/// Log statement: KORVANTA_LOG(Korvanta::Logging::ERROR) << "text" << value;
/// Below the threshold nothing is constructed and no argument is formatted.
#define KORVANTA_LOG(level)                                   \
    if (!::Korvanta::Logging::Detail::IsAllowed(level)) {     \
    } else                                                    \
        ::Korvanta::Logging::Detail::LogHelper(level).ss()

#endif
