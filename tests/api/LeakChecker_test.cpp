#include "LeakChecker.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "AbstractObject.h"
#include "ChildObject.h"
#include "CountedInstance.h"
#include "TreeNode.h"

namespace leaktest {

/// An API object class with a readable name of its own for the report.
class Stream : public pvtest::TreeNode
{
public:
    using pvtest::TreeNode::TreeNode;
};

}  // namespace leaktest

namespace {

/// Objects leaked on purpose stay reachable from here, so that the sanitizers' own leak check
/// does not count them.
leaktest::Stream* gLeaked[2] = {nullptr, nullptr};

/// The line that the report writes for an object registered under this address.
std::string ReportLine(uintptr_t address, const std::string& type)
{
    char hex[32];
    std::snprintf(hex, sizeof hex, "0x%" PRIxPTR, address);
    return std::string(hex) + " " + type + "\n";
}

/// A line of the report, with the address it lists.
using ReportEntry = std::pair<uintptr_t, std::string>;

/// The whole report for objects of the given type registered under these addresses, beside the
/// objects of `others` (each with its line): every line in address order.
std::string ExpectedReport(const std::vector<uintptr_t>& addresses, const std::string& type,
                           std::vector<ReportEntry> others = {})
{
    for (uintptr_t address : addresses) {
        others.emplace_back(address, ReportLine(address, type));
    }
    std::sort(others.begin(), others.end());
    std::string report = "\n*** Leaks detected! ***\n";
    for (const ReportEntry& entry : others) {
        report += entry.second;
    }
    return report + "\n";
}

uintptr_t RegistryKey(API::CountedInstance* instance)
{
    return reinterpret_cast<uintptr_t>(instance);
}

std::string ReadAll(int fd)
{
    std::string text;
    char buffer[4096];
    ssize_t count;
    while ((count = read(fd, buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(count));
    }
    return text;
}

struct ChildRun
{
    int exitCode = -1;
    std::string standardError;
    std::string addresses;  // what the child wrote to its report pipe
};

/// Runs body in a child process that then exits normally (running the exit handlers, and so
/// the leak report). The child's standard error and its report pipe are collected.
ChildRun RunInChildProcess(void (*body)(int reportFd))
{
    int errorPipe[2];
    int reportPipe[2];
    if (pipe(errorPipe) != 0 || pipe(reportPipe) != 0) {
        ADD_FAILURE() << "pipe failed";
        return {};
    }
    std::fflush(nullptr);
    std::cout.flush();
    std::cerr.flush();
    const pid_t pid = fork();
    if (pid < 0) {
        ADD_FAILURE() << "fork failed";
        return {};
    }
    if (pid == 0) {
        close(errorPipe[0]);
        close(reportPipe[0]);
        dup2(errorPipe[1], STDERR_FILENO);
        close(errorPipe[1]);
        body(reportPipe[1]);
        close(reportPipe[1]);
        std::exit(0);
    }
    close(errorPipe[1]);
    close(reportPipe[1]);
    ChildRun run;
    run.addresses = ReadAll(reportPipe[0]);
    run.standardError = ReadAll(errorPipe[0]);
    close(reportPipe[0]);
    close(errorPipe[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

void WriteText(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t count = write(fd, text.data() + done, text.size() - done);
        if (count <= 0) {
            return;
        }
        done += static_cast<std::size_t>(count);
    }
}

void LeakTwoObjects(int reportFd)
{
    // A parent with one leaked child, and a second leaked root; a third object is released.
    gLeaked[0] = new leaktest::Stream(nullptr, "Stream");
    gLeaked[1] = new leaktest::Stream(gLeaked[0], "Stream");
    {
        API::ChildObject<leaktest::Stream> released(new leaktest::Stream(gLeaked[0], "Stream"));
    }
    std::ostringstream keys;
    keys << RegistryKey(gLeaked[0]) << " " << RegistryKey(gLeaked[1]);
    WriteText(reportFd, keys.str());
}

void ReleaseEverything(int)
{
    API::ChildObject<leaktest::Stream> root(new leaktest::Stream(nullptr, "Stream"));
    API::ChildObject<leaktest::Stream> child(new leaktest::Stream(root.Get(), "Stream"));
    leaktest::Stream plain(nullptr, "Stream");
}

/// Collects what is written to std::cerr while it lives.
class CapturedStandardError
{
public:
    CapturedStandardError() : mPrevious(std::cerr.rdbuf(mCaptured.rdbuf())) {}
    ~CapturedStandardError() { std::cerr.rdbuf(mPrevious); }
    std::string Text() const { return mCaptured.str(); }

private:
    std::ostringstream mCaptured;
    std::streambuf* mPrevious;
};

/// The objects that earlier tests of this process left registered (a root that lives until the
/// process ends, say), as the report lists them: a report made now lists them too.
std::vector<ReportEntry> RegisteredAlready()
{
    CapturedStandardError captured;
    API::LeakChecker::Instance().ReportLeaks();
    std::istringstream text(captured.Text());
    std::vector<ReportEntry> entries;
    for (std::string line; std::getline(text, line);) {
        if (line.rfind("0x", 0) == 0) {
            entries.emplace_back(std::stoull(line, nullptr, 16), line + "\n");
        }
    }
    return entries;
}

/// The report of `already` alone: nothing when it is empty.
std::string ReportOf(const std::vector<ReportEntry>& already)
{
    return already.empty() ? "" : ExpectedReport({}, "", already);
}

TEST(LeakChecker, ProcessWithLeaksReportsThemAtExit)
{
    const ChildRun run = RunInChildProcess(&LeakTwoObjects);
    EXPECT_EQ(run.exitCode, 0);
    std::istringstream keys(run.addresses);
    uintptr_t first = 0;
    uintptr_t second = 0;
    ASSERT_TRUE(keys >> first >> second) << run.addresses;
    EXPECT_EQ(run.standardError, ExpectedReport({first, second}, "leaktest::Stream"));
}

TEST(LeakChecker, CleanProcessWritesNothing)
{
    const ChildRun run = RunInChildProcess(&ReleaseEverything);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.standardError, "");
}

TEST(LeakChecker, ReportListsLiveObjectsInAddressOrder)
{
    const std::vector<ReportEntry> already = RegisteredAlready();
    std::vector<std::unique_ptr<leaktest::Stream>> objects;
    std::vector<uintptr_t> keys;
    for (int i = 0; i < 3; ++i) {
        objects.push_back(std::make_unique<leaktest::Stream>(nullptr, "Stream"));
        keys.push_back(RegistryKey(objects.back().get()));
    }
    CapturedStandardError captured;
    API::LeakChecker::Instance().ReportLeaks();
    EXPECT_EQ(captured.Text(), ExpectedReport(keys, "leaktest::Stream", already));
}

TEST(CountedInstance, RegistrationFollowsTheObjectsLife)
{
    const std::vector<ReportEntry> already = RegisteredAlready();
    auto object = std::make_unique<leaktest::Stream>(nullptr, "Stream");
    const uintptr_t key = RegistryKey(object.get());
    {
        CapturedStandardError captured;
        API::LeakChecker::Instance().ReportLeaks();
        EXPECT_EQ(captured.Text(), ExpectedReport({key}, "leaktest::Stream", already));
    }
    // Push and Pop behave as sets: a second Push or Pop of the same address changes nothing.
    API::LeakChecker::Instance().Push(object.get());
    object.reset();
    API::LeakChecker::Instance().Pop(reinterpret_cast<API::CountedInstance*>(key));
    CapturedStandardError captured;
    API::LeakChecker::Instance().ReportLeaks();
    EXPECT_EQ(captured.Text(), ReportOf(already));
}

}  // namespace
