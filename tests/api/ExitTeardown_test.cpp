// A script's exit with its objects left: the process's root, released by the exit after every
// static made during the run, still sends the Destroy of every object alive. The script runs as
// a program of its own (exit_teardown_script) against a fake server; under the sanitizer build,
// its exit also shows that the teardown reads no freed memory (the sanitizer would end it with
// an error report and a failing status).

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "FakeServer.h"

namespace {

struct ScriptRun {
    int status = -1;       ///< the exit status, or -1 when the program did not exit normally
    std::string output;    ///< standard output and standard error together
};

/// Runs the script program with the fake server's address and the scenario; waits for its end.
ScriptRun RunScript(pvtest::FakeServer& fake, const std::string& scenario)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        ADD_FAILURE() << "pipe failed";
        return {};
    }
    std::fflush(nullptr);
    const std::string port = std::to_string(fake.port());
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        dup2(pipeFds[1], STDERR_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        execl(EXIT_TEARDOWN_SCRIPT, EXIT_TEARDOWN_SCRIPT, fake.address().c_str(), port.c_str(), scenario.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeFds[1]);
    ScriptRun run;
    char buffer[4096];
    ssize_t count;
    while ((count = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        run.output.append(buffer, static_cast<std::size_t>(count));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

/// The identifier of a request whose only argument is one ("L[I64[<n>]]").
long long IdOf(const pvtest::FakeServer::LogEntry& entry)
{
    return std::stoll(entry.arguments.substr(std::string("L[I64[").size()));
}

/// The Destroy requests after the script's one explicit removal (the first `removal`), as
/// command and identifier.
std::vector<std::pair<std::string, long long>> DestroysAfterRemoval(pvtest::FakeServer& fake,
                                                                    const std::string& removal)
{
    const std::vector<pvtest::FakeServer::LogEntry> log = fake.log();
    std::vector<std::pair<std::string, long long>> destroys;
    bool removed = false;
    for (const pvtest::FakeServer::LogEntry& entry : log) {
        const bool destroy = entry.command.size() > 8 && entry.command.compare(entry.command.size() - 8, 8, ".Destroy") == 0;
        if (removed && destroy)
            destroys.emplace_back(entry.command, IdOf(entry));
        if (entry.command == removal)
            removed = true;
    }
    EXPECT_TRUE(removed) << "no " << removal;
    return destroys;
}

using Destroys = std::vector<std::pair<std::string, long long>>;

// The fake server numbers every object it makes from one counter, from 1 on: the port is 1,
// then the children in the order the script adds them.
TEST(ExitTeardown, ATriggerRemovedDuringTheRunLeavesTheOthersDestroyedAtExit)
{
    pvtest::FakeServer fake;
    const ScriptRun run = RunScript(fake, "triggers");
    ASSERT_EQ(0, run.status) << run.output;
    EXPECT_EQ("left\n", run.output);
    // Triggers 2, 3, 4 (3 removed), streams 5, 6; the port releases its triggers, then its
    // streams, each list last entry first, then goes itself.
    EXPECT_EQ((Destroys{{"Trigger.Destroy", 4}, {"Trigger.Destroy", 2}, {"Stream.Destroy", 6}, {"Stream.Destroy", 5},
                        {"Port.Destroy", 1}}),
              DestroysAfterRemoval(fake, "Trigger.Destroy"));
}

TEST(ExitTeardown, APortDestroyedDuringTheRunLeavesTheOtherDestroyedAtExit)
{
    pvtest::FakeServer fake;
    const ScriptRun run = RunScript(fake, "ports");
    ASSERT_EQ(0, run.status) << run.output;
    EXPECT_EQ("left\n", run.output);
    EXPECT_EQ((Destroys{{"Port.Destroy", 2}}), DestroysAfterRemoval(fake, "Port.Destroy"));
}

TEST(ExitTeardown, ACommandNameBeyondTheShortStringRoomIsStillReadableAtExit)
{
    pvtest::FakeServer fake;
    const ScriptRun run = RunScript(fake, "latency");
    ASSERT_EQ(0, run.status) << run.output;
    EXPECT_EQ("left\n", run.output);
    EXPECT_EQ((Destroys{{"Latency.Basic.Destroy", 3}, {"Port.Destroy", 1}}),
              DestroysAfterRemoval(fake, "Latency.Basic.Destroy"));
}

} // namespace
