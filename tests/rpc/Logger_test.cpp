/*
 * Checks the process-wide logger: which levels reach the installed flush function, what text it
 * receives, and how level names convert in both directions. The fixture tests install a sink that
 * appends to a vector, log through KORVANTA_LOG or the direct log and flush calls, and compare the
 * vector with the expected lines. Sink and threshold are global state, so the fixture resets both
 * before and after a test. The death test and the level text tests do without the fixture.
 */
#include "Logger.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <mutex>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

using namespace Korvanta::Logging;

namespace {

// Restores the process-wide logger to its initial state around every test.
class LoggerTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }

    static void reset()
    {
        // The sink must go after a test, because its lambda holds the fixture's this pointer,
        // which dangles once the fixture is destroyed.
        Logger::Instance().setFlushFunction(Logger::FlushFunction());
        Detail::SetTreshold(WARNING);
    }

    void installSink()
    {
        // The lock protects the vector while several threads log. The tests read lines without it,
        // which is sound only after the logging threads have been joined.
        Logger::Instance().setFlushFunction([this](const Logger::Line& line) {
            std::lock_guard<std::mutex> lock(mutex);
            lines.push_back(line);
        });
    }

    std::mutex mutex;
    std::vector<Logger::Line> lines;
};

// Counts how often it is written to a stream.
struct Probe {
    // A pointer, so that the count lives in the test and can be raised through the const reference
    // the stream operator takes.
    int* writes;
};

std::ostream& operator<<(std::ostream& os, const Probe& probe)
{
    ++*probe.writes;
    return os << "probe";
}

} // namespace

TEST_F(LoggerTest, InitialThresholdIsWarning)
{
    EXPECT_EQ(WARNING, Detail::GetTreshold());
    EXPECT_EQ(WARNING, Logger::Instance().getTreshold());
}

TEST_F(LoggerTest, WithoutSinkNothingIsWrittenAnywhere)
{
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    KORVANTA_LOG(CRITICAL) << "RPC Error: " << 42;
    Logger::Instance().log(CRITICAL, "direct");
    Logger::Instance().flush(Logger::Line(ERROR, "flushed"));
    EXPECT_EQ("", ::testing::internal::GetCapturedStdout());
    EXPECT_EQ("", ::testing::internal::GetCapturedStderr());
}

TEST_F(LoggerTest, DefaultThresholdPassesWarningAndAbove)
{
    installSink();
    // The threshold itself passes: with WARNING at 2, the levels 0 and 1 are dropped and 2, 3 and
    // 4 arrive in the order they were logged.
    const LogLevel all[] = {TRACE, INFO, WARNING, ERROR, CRITICAL};
    for (LogLevel level : all)
        KORVANTA_LOG(level) << "line at " << level;

    const std::vector<Logger::Line> expected = {
        {WARNING, "line at WARNING"},
        {ERROR, "line at ERROR"},
        {CRITICAL, "line at CRITICAL"},
    };
    EXPECT_EQ(expected, lines);
}

TEST_F(LoggerTest, SinkReceivesExactlyTheStatementText)
{
    installSink();
    KORVANTA_LOG(ERROR) << "RPC Error: Unsupported Message options detected.";
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ(3, static_cast<int>(lines[0].first));
    EXPECT_EQ("RPC Error: Unsupported Message options detected.", lines[0].second);
}

TEST_F(LoggerTest, SuppressedStatementFormatsNothing)
{
    installSink();
    int writes = 0;
    // INFO lies below the threshold, so the macro must skip the whole stream expression, and the
    // operator that raises the counter does not run.
    KORVANTA_LOG(INFO) << Probe{&writes};
    EXPECT_EQ(0, writes);
    EXPECT_TRUE(lines.empty());

    KORVANTA_LOG(WARNING) << Probe{&writes};
    EXPECT_EQ(1, writes);
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ("probe", lines[0].second);
}

TEST_F(LoggerTest, TraceThresholdPassesEverything)
{
    installSink();
    Detail::SetTreshold(TRACE);
    EXPECT_EQ(TRACE, Detail::GetTreshold());
    EXPECT_EQ(0, static_cast<int>(Detail::GetTreshold()));
    KORVANTA_LOG(TRACE) << "t";
    KORVANTA_LOG(INFO) << "i";
    EXPECT_EQ(2u, lines.size());
    EXPECT_TRUE(Detail::IsAllowed(TRACE));
}

TEST_F(LoggerTest, DirectLogIgnoresThreshold)
{
    installSink();
    // The threshold is still WARNING here. Both lines lie below it and arrive all the same, so the
    // level check belongs to the macro and not to log or flush.
    Logger::Instance().log(TRACE, "trace text");
    Logger::Instance().flush(Logger::Line(INFO, "info text"));
    const std::vector<Logger::Line> expected = {{TRACE, "trace text"}, {INFO, "info text"}};
    EXPECT_EQ(expected, lines);
}

TEST_F(LoggerTest, EmptyFunctionRemovesSink)
{
    installSink();
    KORVANTA_LOG(ERROR) << "kept";
    Logger::Instance().setFlushFunction(Logger::FlushFunction());
    KORVANTA_LOG(ERROR) << "dropped";
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ("kept", lines[0].second);
}

TEST_F(LoggerTest, StatementBindsItsOwnElse)
{
    installSink();
    bool otherBranch = false;
    const bool condition = false;
    // The braces are left out on purpose of the test: if the macro expanded to an if without its
    // own else, the else below would bind to that one, and with condition false neither branch
    // would run.
    if (condition)
        KORVANTA_LOG(ERROR) << "not reached";
    else
        otherBranch = true;
    EXPECT_TRUE(otherBranch);
    EXPECT_TRUE(lines.empty());
}

TEST_F(LoggerTest, LinesOfConcurrentThreadsNeverMix)
{
    installSink();
    const int threads = 4;
    const int perThread = 200;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        // The loop variable t changes, so it is captured by value; perThread is a constant and
        // needs no capture.
        workers.emplace_back([t] {
            for (int n = 0; n < perThread; ++n)
                KORVANTA_LOG(ERROR) << "thread " << t << " line " << n;
        });
    }
    // Replacing the sink while lines are handed over must be safe.
    std::thread replacer([this] {
        // Each replacement sink appends to the same vector under the same mutex, so it does not
        // matter which of them receives a line.
        for (int n = 0; n < 50; ++n)
            installSink();
    });
    for (std::thread& worker : workers)
        worker.join();
    replacer.join();

    // 4 threads with 200 lines each give 800; a line lost or doubled during a sink change shows up
    // here.
    ASSERT_EQ(static_cast<size_t>(threads * perThread), lines.size());
    std::vector<int> counts(threads, 0);
    for (const Logger::Line& line : lines) {
        int t = -1;
        int n = -1;
        ASSERT_EQ(2, std::sscanf(line.second.c_str(), "thread %d line %d", &t, &n)) << line.second;
        ASSERT_TRUE(t >= 0 && t < threads);
        // sscanf ignores what follows the second number, so the text is rebuilt and compared whole
        // to catch remains of another line.
        EXPECT_EQ("thread " + std::to_string(t) + " line " + std::to_string(n), line.second);
        ++counts[t];
    }
    for (int count : counts)
        EXPECT_EQ(perThread, count);
}

TEST(LoggerDeathTest, ThrowingSinkTerminates)
{
    // The block runs in a child process, so the throwing sink is not installed in the process that
    // runs the other tests.
    EXPECT_DEATH(
        {
            Logger::Instance().setFlushFunction([](const Logger::Line&) { throw std::runtime_error("sink"); });
            KORVANTA_LOG(CRITICAL) << "boom";
        },
        "");
}

TEST(LogLevelText, NamesAndUnknownValues)
{
    // Without a fixed underlying type, converting 9 or -1 to LogLevel would be undefined.
    static_assert(std::is_same<std::underlying_type<LogLevel>::type, int>::value, "LogLevel holds any int");
    // Values outside 0 to 4, on either side, must give a name as well instead of reading past a
    // table.
    const struct {
        int value;
        const char* name;
    } cases[] = {
        {0, "TRACE"}, {1, "INFO"}, {2, "WARNING"}, {3, "ERROR"}, {4, "CRITICAL"},
        {5, "UNKNOWN"}, {9, "UNKNOWN"}, {-1, "UNKNOWN"},
    };
    for (const auto& c : cases) {
        const LogLevel level = static_cast<LogLevel>(c.value);
        EXPECT_STREQ(c.name, ToString(level)) << c.value;
        std::ostringstream os;
        os << level;
        EXPECT_EQ(c.name, os.str()) << c.value;
    }
}

TEST(LogLevelText, ParseAcceptsExactNames)
{
    const struct {
        const char* text;
        LogLevel level;
    } cases[] = {
        {"TRACE", TRACE}, {"INFO", INFO}, {"WARNING", WARNING}, {"ERROR", ERROR}, {"CRITICAL", CRITICAL},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.level, ParseLogLevel(c.text)) << c.text;
    EXPECT_EQ(2, static_cast<int>(ParseLogLevel("WARNING")));
}

TEST(LogLevelText, ParseRejectsEverythingElse)
{
    // Letter case, surrounding blanks, shortened names and digits are all refused. So is UNKNOWN,
    // although ToString returns it: the text of an out-of-range level cannot be parsed back.
    const char* const texts[] = {"warning", " WARNING", "WARNING ", "UNKNOWN", "", "WARN", "2"};
    for (const char* text : texts) {
        try {
            ParseLogLevel(text);
            ADD_FAILURE() << "no error for '" << text << "'";
        } catch (const std::logic_error& error) {
            EXPECT_EQ(std::string("invalid enumerator: ") + text, error.what());
        }
    }
}
