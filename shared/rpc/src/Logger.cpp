#include "Logger.h"

#include <mutex>
#include <ostream>
#include <stdexcept>

#include "EnumNames.h"

namespace Korvanta {
namespace Logging {

namespace {

constexpr auto kLevels = MakeEnumNames<LogLevel>({
    {TRACE, "TRACE"},
    {INFO, "INFO"},
    {WARNING, "WARNING"},
    {ERROR, "ERROR"},
    {CRITICAL, "CRITICAL"},
});

} // namespace

const char* ToString(LogLevel level)
{
    const char* name = kLevels.Find(level);
    return name != nullptr ? name : "UNKNOWN";
}

std::ostream& operator<<(std::ostream& os, LogLevel level)
{
    return os << ToString(level);
}

LogLevel ParseLogLevel(const std::string& text)
{
    return kLevels.ParseExact(text,
                              [](const std::string& given) { return std::logic_error("invalid enumerator: " + given); });
}

/// The sink. Callers take a shared reference to the current function under the
/// lock and call it outside, so lines of several threads reach the sink
/// concurrently while a replacement never destroys a function still in use.
class LoggerImpl {
public:
    void setFlushFunction(const Logger::FlushFunction& function)
    {
        std::shared_ptr<const Logger::FlushFunction> next;
        if (!function.empty())
            next = std::make_shared<const Logger::FlushFunction>(function);
        std::lock_guard<std::mutex> lock(mutex_);
        sink_.swap(next);
    }

    void do_log(const Logger::Line& line)
    {
        std::shared_ptr<const Logger::FlushFunction> sink;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            sink = sink_;
        }
        if (sink)
            (*sink)(line);
    }

private:
    std::mutex mutex_;
    std::shared_ptr<const Logger::FlushFunction> sink_;
};

Logger::Logger() : threshold_(WARNING), impl_(new LoggerImpl) {}

Logger::~Logger() = default;

Logger& Logger::Instance()
{
    static Logger instance;
    return instance;
}

void Logger::setTreshold(LogLevel level)
{
    threshold_.store(static_cast<int>(level), std::memory_order_relaxed);
}

LogLevel Logger::getTreshold() const
{
    return static_cast<LogLevel>(threshold_.load(std::memory_order_relaxed));
}

void Logger::setFlushFunction(const FlushFunction& function)
{
    impl_->setFlushFunction(function);
}

void Logger::log(LogLevel level, const std::string& text)
{
    impl_->do_log(Line(level, text));
}

void Logger::flush(const Line& line)
{
    impl_->do_log(line);
}

namespace Detail {

bool IsAllowed(LogLevel level)
{
    return Logger::Instance().isAllowed(level);
}

void SetTreshold(LogLevel level)
{
    Logger::Instance().setTreshold(level);
}

LogLevel GetTreshold()
{
    return Logger::Instance().getTreshold();
}

LogHelper::LogHelper(LogLevel level) : level_(level) {}

// Destructors are noexcept: a sink that throws here terminates the process.
LogHelper::~LogHelper()
{
    Logger::Instance().flush(Logger::Line(level_, stream_.str()));
}

} // namespace Detail
} // namespace Logging
} // namespace Korvanta
