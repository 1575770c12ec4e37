#ifndef PV_TESTS_CAPTUREDLOG_H
#define PV_TESTS_CAPTUREDLOG_H

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "Logger.h"

namespace pvtest {

/// Installs a sink on the RPC logger that records every line (from any thread) and sets the
/// threshold; the destructor removes the sink and puts the default threshold back.
/// The recorded lines live in a state the sink shares: removing a sink does not wait for a call
/// that another thread (a server's loop, say) has begun, so such a late line lands there and not
/// in a log that is gone.
class CapturedLog {
public:
    using Line = Korvanta::Logging::Logger::Line;

    explicit CapturedLog(Korvanta::Logging::LogLevel threshold = Korvanta::Logging::TRACE)
        : state_(std::make_shared<State>())
    {
        auto& logger = Korvanta::Logging::Logger::Instance();
        logger.setTreshold(threshold);
        logger.setFlushFunction([state = state_](Line const& line) {
            std::lock_guard<std::mutex> lock(state->mutex);
            state->lines.push_back(line);
            state->changed.notify_all();
        });
    }

    ~CapturedLog()
    {
        auto& logger = Korvanta::Logging::Logger::Instance();
        logger.setFlushFunction(Korvanta::Logging::Logger::FlushFunction());
        logger.setTreshold(Korvanta::Logging::WARNING);
    }

    CapturedLog(CapturedLog const&) = delete;
    CapturedLog& operator=(CapturedLog const&) = delete;

    std::vector<Line> lines() const
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        return state_->lines;
    }

    /// Lines at this level whose text starts with the prefix.
    std::vector<std::string> matching(Korvanta::Logging::LogLevel level, std::string const& prefix) const
    {
        std::vector<std::string> found;
        for (auto const& line : lines())
            if (line.first == level && line.second.compare(0, prefix.size(), prefix) == 0)
                found.push_back(line.second);
        return found;
    }

    bool contains(Korvanta::Logging::LogLevel level, std::string const& text) const
    {
        for (auto const& line : lines())
            if (line.first == level && line.second == text)
                return true;
        return false;
    }

    /// Waits (at most the timeout) until `count` lines at the level start with the prefix.
    bool waitFor(Korvanta::Logging::LogLevel level, std::string const& prefix, std::size_t count,
                 std::chrono::milliseconds timeout = std::chrono::milliseconds(4000)) const
    {
        std::unique_lock<std::mutex> lock(state_->mutex);
        return state_->changed.wait_for(lock, timeout, [&] {
            std::size_t n = 0;
            for (auto const& line : state_->lines)
                if (line.first == level && line.second.compare(0, prefix.size(), prefix) == 0)
                    ++n;
            return n >= count;
        });
    }

    void clear()
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->lines.clear();
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        std::vector<Line> lines;
    };

    std::shared_ptr<State> state_;
};

} // namespace pvtest

#endif
