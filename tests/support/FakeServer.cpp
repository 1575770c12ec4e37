/*
 * Runs a server program as a child process and steers it in text lines over a socket pair that
 * serves as the child's standard input and output. The constructor spawns the program and waits
 * for its "PORT n" line. Commands then go through ok(), which sends one line, reads one answer and
 * throws unless it starts with OK; waitLog does its own exchange because its wait may be long.
 * Answers carry no identifier and are matched to commands by order alone, so calls must come one
 * at a time and each must read its whole answer. quit() ends and reaps the child.
 */
#include "FakeServer.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "ValueText.h"

namespace pvtest {

namespace {

// Limits the wait for the PORT line; answerTimeout applies to each line read, and quitTimeout is
// how long quit() waits before it kills the child.
constexpr std::chrono::milliseconds startTimeout(20000);
constexpr std::chrono::milliseconds answerTimeout(30000);
constexpr std::chrono::milliseconds quitTimeout(5000);

/// Starts the program with `channel` as its standard input and output and no other descriptor of
/// the test process (client sockets, other fake servers' channels). posix_spawn, not fork: under
/// AddressSanitizer a fork copies the page tables of the whole shadow memory and locks all the
/// sanitizer's own tables first, a fifth of that tree's suites' CPU time.
pid_t SpawnChild(int channel, const std::vector<char*>& argv)
{
    posix_spawn_file_actions_t actions;
    // The posix_spawn family returns its error number instead of setting errno, so each step runs
    // only if the one before returned 0, and strerror gets that value.
    int error = posix_spawn_file_actions_init(&actions);
    if (error != 0)
        throw std::runtime_error(std::string("FakeServer: posix_spawn: ") + std::strerror(error));
    error = posix_spawn_file_actions_adddup2(&actions, channel, STDIN_FILENO);
    if (error == 0)
        error = posix_spawn_file_actions_adddup2(&actions, channel, STDOUT_FILENO);
    // Has to follow both dup2 steps: actions run in the order added, and closing from 3 up would
    // otherwise take away `channel` before it is copied.
    if (error == 0)
        error = posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t pid = -1;
    if (error == 0)
        error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        throw std::runtime_error(std::string("FakeServer: posix_spawn: ") + std::strerror(error));
    return pid;
}

std::vector<std::string> Split(const std::string& text)
{
    std::istringstream in(text);
    return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

// Puts a space before each name, so A and B give " A B" and an empty list gives nothing; callers
// append it straight to the command word. Names must hold no whitespace, as they could not be told
// apart on the line.
std::string Join(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += " " + name;
    return text;
}

// Throws std::invalid_argument when the text does not start with a number, for instance when the
// answer was a bare "OK".
std::size_t Count(const std::string& text)
{
    return static_cast<std::size_t>(std::stoull(text));
}

} // namespace

FakeServer::FakeServer(const Options& options) : address_(options.address)
{
    if (options.program.empty())
        throw std::runtime_error("FakeServer: no program path");
    int channel[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, channel) != 0)
        throw std::runtime_error(std::string("FakeServer: socketpair: ") + std::strerror(errno));

    std::vector<std::string> args = {options.program, "--address", options.address, "--port",
                                     std::to_string(options.port)};
    if (!options.logLevel.empty()) {
        args.push_back("--log-level");
        args.push_back(options.logLevel);
    }
    if (!options.commands.empty()) {
        args.push_back("--commands");
        args.push_back(options.commands);
    }
    // These pointers lead into the strings of `args`, which must stay alive and unchanged until
    // the spawn returns. The null pointer marks the end of the list.
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(&arg[0]);
    argv.push_back(nullptr);

    try {
        pid_ = SpawnChild(channel[1], argv);
    } catch (...) {
        close(channel[0]);
        close(channel[1]);
        throw;
    }
    // The child must hold the only copy of this end. With one left open here, recv would not
    // report end of file when the child ends, and readLine would run to its timeout.
    close(channel[1]);
    fd_ = channel[0];
    std::string first;
    try {
        first = readLine(startTimeout);
    } catch (...) {
        // The destructor does not run for a constructor that throws, so the child and the socket
        // are released here.
        quit();
        throw;
    }
    if (first.compare(0, 5, "PORT ") != 0) {
        quit();
        throw std::runtime_error("FakeServer: the program did not start: " + first);
    }
    port_ = static_cast<unsigned short>(std::stoul(first.substr(5)));
}

FakeServer::FakeServer() : FakeServer(Options()) {}

FakeServer::~FakeServer()
{
    quit();
}

void FakeServer::sendLine(const std::string& line)
{
    const std::string text = line + "\n";
    std::size_t sent = 0;
    // A stream socket may take only part of the text, so the loop goes on from the first unsent
    // byte. MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE that would
    // end the test process.
    while (sent < text.size()) {
        ssize_t n = send(fd_, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw std::runtime_error("FakeServer: the program has ended (sending \"" + line + "\")");
        sent += static_cast<std::size_t>(n);
    }
}

// Returns the next line without its newline. One recv may bring several lines or part of one, so
// the rest stays in buffer_ for later calls. The deadline is fixed at entry, so interrupted or
// partial reads do not extend it; a line already in the buffer is returned even with a zero
// timeout.
std::string FakeServer::readLine(std::chrono::milliseconds timeout)
{
    if (fd_ < 0)
        throw std::runtime_error("FakeServer: the program has ended");
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        std::string::size_type end = buffer_.find('\n');
        if (end != std::string::npos) {
            std::string line = buffer_.substr(0, end);
            buffer_.erase(0, end + 1);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            throw std::runtime_error("FakeServer: no answer within " + std::to_string(timeout.count()) + " ms");
        pollfd waiting{fd_, POLLIN, 0};
        int ready = poll(&waiting, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            continue;
        char chunk[4096];
        ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw std::runtime_error("FakeServer: the program has ended");
        buffer_.append(chunk, static_cast<std::size_t>(n));
    }
}

std::string FakeServer::control(const std::string& line)
{
    sendLine(line);
    return readLine(answerTimeout);
}

std::string FakeServer::ok(const std::string& line)
{
    std::string answer = control(line);
    if (answer.compare(0, 2, "OK") != 0)
        throw std::runtime_error("FakeServer: \"" + line + "\" answered \"" + answer + "\"");
    // Drops "OK " from the answer: "OK 3" gives "3", and a bare "OK" gives an empty string.
    return answer.size() > 3 ? answer.substr(3) : std::string();
}

void FakeServer::advertise(const std::vector<std::string>& names)
{
    ok("ADVERTISE" + Join(names));
}

void FakeServer::unadvertise(const std::vector<std::string>& names)
{
    ok("UNADVERTISE" + Join(names));
}

std::vector<std::string> FakeServer::commands()
{
    return Split(ok("COMMANDS"));
}

void FakeServer::reply(const std::string& command, const std::string& valueText)
{
    ok("REPLY " + command + " " + valueText);
}

void FakeServer::queue(const std::string& command, const std::string& valueText)
{
    ok("QUEUE " + command + " " + valueText);
}

// Sends the error as a list of two: a chain of A and B with message m becomes L[S[A,B],S[m]], with
// each text passed through QuoteText.
void FakeServer::fail(const std::string& command, const std::vector<std::string>& chain, const std::string& message)
{
    std::string names;
    for (const std::string& name : chain)
        names += (names.empty() ? "" : ",") + QuoteText(name);
    ok("FAIL " + command + " L[S[" + names + "],S[" + QuoteText(message) + "]]");
}

void FakeServer::defer(const std::string& command)
{
    ok("DEFER " + command);
}

std::size_t FakeServer::release(const std::string& command)
{
    return Count(ok("RELEASE " + command));
}

std::size_t FakeServer::release(const std::string& command, unsigned messageId)
{
    return Count(ok("RELEASE " + command + " " + std::to_string(messageId)));
}

void FakeServer::withhold(const std::string& command)
{
    ok("WITHHOLD " + command);
}

void FakeServer::closeOn(const std::string& command)
{
    ok("CLOSE_ON " + command);
}

// A negative n sends OFF; zero is sent as a number.
void FakeServer::closeAfter(long long n)
{
    ok("CLOSE_AFTER " + (n < 0 ? std::string("OFF") : std::to_string(n)));
}

void FakeServer::reset(const std::string& command)
{
    ok(command.empty() ? "RESET" : "RESET " + command);
}

std::size_t FakeServer::disconnect()
{
    return Count(ok("DISCONNECT"));
}

std::size_t FakeServer::sessions()
{
    return Count(ok("SESSIONS"));
}

std::vector<std::string> FakeServer::logLines(std::size_t from)
{
    const std::size_t count = Count(ok("LOG " + std::to_string(from)));
    std::vector<std::string> lines;
    // The answer gives only the number of lines that follow. All of them must be read, or the next
    // command would take a leftover line for its answer.
    for (std::size_t i = 0; i < count; ++i)
        lines.push_back(readLine(answerTimeout));
    return lines;
}

std::vector<FakeServer::LogEntry> FakeServer::log(std::size_t from)
{
    std::vector<LogEntry> entries;
    for (const std::string& line : logLines(from)) {
        std::istringstream in(line);
        LogEntry entry;
        in >> entry.session >> entry.messageId >> entry.command;
        in >> std::ws;
        // Takes the rest of the line, so arguments keep their inner spaces: "1 7 Echo a b" gives
        // session 1, message 7, command Echo and arguments "a b".
        std::getline(in, entry.arguments);
        entries.push_back(entry);
    }
    return entries;
}

std::vector<std::string> FakeServer::loggedCommands(std::size_t from)
{
    std::vector<std::string> names;
    for (const LogEntry& entry : log(from))
        names.push_back(entry.command);
    return names;
}

void FakeServer::clearLog()
{
    ok("CLEAR_LOG");
}

void FakeServer::remember(bool on)
{
    ok(on ? "REMEMBER on" : "REMEMBER off");
}

std::size_t FakeServer::waitLog(std::size_t count, std::chrono::milliseconds timeout)
{
    sendLine("WAIT_LOG " + std::to_string(count) + " " + std::to_string(timeout.count()));
    // Allows answerTimeout on top of the requested wait, so the program can report its own timeout
    // first: a wait of 5000 ms is read for up to 35000 ms.
    std::string answer = readLine(timeout + answerTimeout);
    if (answer.compare(0, 3, "OK ") != 0)
        throw std::runtime_error("FakeServer: waiting for " + std::to_string(count) + " log entries: " + answer);
    return Count(answer.substr(3));
}

bool FakeServer::running() noexcept
{
    if (pid_ <= 0)
        return false;
    int status = 0;
    pid_t done = waitpid(pid_, &status, WNOHANG);
    // waitpid returns 0 while the child runs and its pid once it has ended, which also reaps it.
    // ECHILD means there is no such child left to wait for. Either way pid_ is cleared, since the
    // system may reuse the number and quit() must not signal another process.
    if (done == pid_ || (done < 0 && errno == ECHILD)) {
        pid_ = -1;
        return false;
    }
    return true;
}

// May be called again: with fd_ and pid_ both at -1 it does nothing.
void FakeServer::quit() noexcept
{
    if (fd_ >= 0 && running()) {
        const char line[] = "QUIT\n";
        (void)send(fd_, line, sizeof line - 1, MSG_NOSIGNAL);
    }
    if (fd_ >= 0) {
        // Closing our end also ends a program that could not read the QUIT line.
        close(fd_);
        fd_ = -1;
    }
    const auto deadline = std::chrono::steady_clock::now() + quitTimeout;
    // Each running() call also reaps the child if it has ended, so pid_ is still positive below
    // only when the time ran out.
    while (running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        int status = 0;
        // After SIGKILL this wait blocks until the child is reaped, retrying when a signal
        // interrupts it, so no zombie remains.
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
    }
}

} // namespace pvtest
