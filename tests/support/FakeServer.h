#ifndef PV_TESTS_FAKESERVER_H
#define PV_TESTS_FAKESERVER_H

// Driver of the fake traffic server: starts the program as a child process, reads the port it
// listens on and drives it over its standard input and output. Every wait is bounded, and the
// destructor always ends the process.
//
// The program's control protocol (one command per line, one answer line "OK ..." or "ERR ..."):
//   PING                        OK
//   ADVERTISE name...           OK      adds names to the "RPC.Server.GetCommands" answer
//   UNADVERTISE name...         OK      removes them (the built-in name too, if asked)
//   COMMANDS                    OK name name ...   the advertised names, sorted
//   REPLY name value            OK      every request of name is answered with code 100 and the
//                                       value (canonical value text, see ValueText.h)
//   FAIL name value             OK      ... with code 101; value is L[S[type chain...],S["message"]]
//                                       (S[] is the empty chain)
//   QUEUE name value            OK      the next request of name (after those already queued) is
//                                       answered with code 100 and the value, once, before any
//                                       canned or default reply
//   DEFER name                  OK      replies of name are held until released
//   RELEASE name [messageId]    OK n    sends the held replies of name (oldest first), or the one
//                                       of that request
//   WITHHOLD name               OK      requests of name are never answered
//   CLOSE_ON name               OK      a request of name closes its connection, unanswered
//   CLOSE_AFTER n|OFF           OK      each connection serves n requests; its next request closes
//                                       it, unanswered
//   CLOSE_AFTER_REPLY name      OK      a request of name is answered, and its connection closed
//                                       right after the reply, without waiting for more requests
//   RESET [name...]             OK      forgets REPLY/QUEUE/FAIL/DEFER/WITHHOLD/CLOSE_ON/
//                                       CLOSE_AFTER_REPLY of the names; without names all of
//                                       them and CLOSE_AFTER
//   DISCONNECT                  OK n    closes every connection that has sent a request
//   SESSIONS                    OK n    open connections
//   LOG [from]                  OK n    then n lines "session messageId command arguments"
//                                       (entries from index `from` on; the command with bytes
//                                       outside 0x21-0x7E and backslash as \xHH, the arguments as
//                                       canonical value text)
//   WAIT_LOG n [ms]             OK count, or ERR timeout count (default 5000 ms)
//   CLEAR_LOG                   OK
//   FORGET session id...        OK n    removes the entries of those requests (pairs of session
//                                       and message identifier) from the log; n removed
//   REMEMBER on|off             OK      with on, a get request answers what its paired set sent
//                                       last for the same object, in the shape of the get's own
//                                       reply (see tests/fake/RememberedValues.h for the pairs and
//                                       shapes); what matches no set, or has another shape, keeps
//                                       its reply. Either way forgets what was remembered. RESET
//                                       leaves the mode as it is; canned and queued replies still
//                                       come first.
//   NEWCOMER name n             OK      every code-100 reply of name (a list of identifiers)
//                                       reports n more: objects the object store makes for that
//                                       request, created by name; 0 turns it off. RESET leaves it
//                                       as it is
//   SHIFT name n                OK      every code-100 reply of name carries its time stamps (its
//                                       64-bit integers of 10^18 and more) moved by n, so that a
//                                       test tells its replies from earlier ones; 0 turns it off.
//                                       RESET leaves it as it is
//   OBJECTS                     OK id:command ...   the objects of the object store (below), in
//                                       identifier order, each with the command that created it
//   QUIT                        OK      and the program ends (also when its input closes)
//
// Without a canned reply: "RPC.Server.GetCommands" lists the advertised names, "Echo" answers
// with its argument, X.Create... (and X.Add) hands out integer identifiers 1, 2, ..., X.SetY stores argument
// 2 for the object of argument 1, X.GetY returns it, X.Destroy forgets the object (see
// tests/fake/ObjectStore.h), X/Batch (X for many objects, its arguments in columns) answers the
// list of what X answers each object's arguments, its canned reply included; anything else is
// answered with code 101, chain ["TechnicalError"].

#include <chrono>
#include <cstddef>
#include <string>
#include <sys/types.h>
#include <vector>

namespace pvtest {

class FakeServer {
public:
    struct Options {
        std::string address = "127.0.0.1";
        unsigned short port = 0; ///< 0: a free port
        std::string logLevel;    ///< when set, library log lines at or above it go to standard error
        std::string commands;    ///< "hub": a wireless-endpoint hub's commands instead of a traffic server's
#ifdef FAKE_SERVER_PATH
        std::string program = FAKE_SERVER_PATH;
#else
        std::string program;
#endif
    };

    /// One request as the fake server logged it.
    struct LogEntry {
        long long session = 0;
        unsigned messageId = 0;
        std::string command;
        std::string arguments; ///< canonical value text
    };

    /// Starts the program and waits (at most 20 s) for its port. Throws std::runtime_error when
    /// it cannot be started or reports an error (a port in use, for instance).
    explicit FakeServer(const Options& options);
    /// The same with the default options (127.0.0.1, a free port).
    FakeServer();
    /// Ends the program: QUIT, at most 5 s, then SIGKILL. Never throws.
    ~FakeServer();

    FakeServer(const FakeServer&) = delete;
    FakeServer& operator=(const FakeServer&) = delete;

    unsigned short port() const { return port_; }
    const std::string& address() const { return address_; }
    pid_t pid() const { return pid_; }

    /// Sends one control line and returns the answer line. Blocks at most 30 s; throws
    /// std::runtime_error when the program does not answer or has ended.
    std::string control(const std::string& line);
    /// As control(), but throws std::runtime_error unless the answer starts with "OK"; returns
    /// the text after "OK " (empty when there is none).
    std::string ok(const std::string& line);

    void advertise(const std::vector<std::string>& names);
    void unadvertise(const std::vector<std::string>& names);
    std::vector<std::string> commands();
    /// Canned code-100 reply: valueText in the canonical form (ValueText.h).
    void reply(const std::string& command, const std::string& valueText);
    /// One-shot code-100 reply, after those queued before: valueText in the canonical form.
    void queue(const std::string& command, const std::string& valueText);
    /// Canned code-101 reply with this type chain (possibly empty) and message.
    void fail(const std::string& command, const std::vector<std::string>& chain, const std::string& message);
    void defer(const std::string& command);
    /// Sends the held replies of the command; returns how many.
    std::size_t release(const std::string& command);
    /// Sends the held reply of one request; returns 1, or 0 when none is held.
    std::size_t release(const std::string& command, unsigned messageId);
    void withhold(const std::string& command);
    void closeOn(const std::string& command);
    /// Each connection serves n requests and is closed by the next; a negative n turns it off.
    void closeAfter(long long n);
    /// Forgets the canned behaviour of the command, or of everything when empty.
    void reset(const std::string& command = std::string());
    /// Closes every connection that has sent a request; returns how many.
    std::size_t disconnect();
    std::size_t sessions();

    /// The log from entry `from` on.
    std::vector<LogEntry> log(std::size_t from = 0);
    /// The same as "session messageId command arguments" lines.
    std::vector<std::string> logLines(std::size_t from = 0);
    /// The commands of the log, in order.
    std::vector<std::string> loggedCommands(std::size_t from = 0);
    void clearLog();
    /// Turns the remembering mode (REMEMBER) on or off; either forgets what was remembered.
    void remember(bool on);
    /// Waits until the log holds at least `count` entries; returns the count. Throws
    /// std::runtime_error after the timeout. The default bounds a hang only: on a loaded two-core
    /// machine a relay of megabytes has been seen to take over five seconds to log its first send.
    std::size_t waitLog(std::size_t count, std::chrono::milliseconds timeout = std::chrono::milliseconds(30000));

    /// Ends the program now (bounded, as the destructor). Never throws.
    void quit() noexcept;
    /// Whether the program still runs. Never throws.
    bool running() noexcept;

private:
    std::string readLine(std::chrono::milliseconds timeout);
    void sendLine(const std::string& line);

    std::string address_;
    unsigned short port_ = 0;
    pid_t pid_ = -1;
    int fd_ = -1;
    std::string buffer_;
};

} // namespace pvtest

#endif
