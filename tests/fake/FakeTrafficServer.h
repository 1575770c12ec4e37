#ifndef PV_FAKE_FAKETRAFFICSERVER_H
#define PV_FAKE_FAKETRAFFICSERVER_H

#include <deque>
#include <exception>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ClientSession.h"
#include "DefaultCommands.h"
#include "ObjectStore.h"
#include "RememberedValues.h"
#include "Server.h"

namespace pvfake {

/// One received request as the log shows it.
struct LoggedRequest {
    long long session;
    unsigned messageId;
    std::string command;
    std::string arguments; ///< canonical value text
};

/// The behaviour of the fake traffic server on top of a Korvanta::RPC::Server: every request,
/// "RPC.Server.GetCommands" included, goes through dispatch(), which logs it and answers it from
/// a canned reply, the default command table or the object store; control() changes that
/// behaviour. Everything runs on the server's loop thread.
class FakeTrafficServer {
public:
    /// Takes every command of the server over, advertising the rows (the traffic server's by
    /// default). Throws only std::bad_alloc.
    explicit FakeTrafficServer(Korvanta::RPC::Server& server, const std::vector<CommandRow>& rows = DefaultCommands());

    FakeTrafficServer(const FakeTrafficServer&) = delete;
    FakeTrafficServer& operator=(const FakeTrafficServer&) = delete;

    /// Runs one control command line and returns its answer: "OK ..." or "ERR ..."; the answer
    /// to LOG is followed by one line per entry. Loop thread only; never throws.
    std::string control(const std::string& line);

    /// The number of log entries. Loop thread only.
    std::size_t logSize() const { return log_.size(); }

private:
    struct Canned {
        bool isError = false;
        Korvanta::RPC::RecursiveAttribute value;
        std::vector<std::string> chain;
        std::string message;
    };

    /// A request whose reply is held back until it is released.
    struct Held {
        std::string command;
        unsigned messageId;
        Korvanta::RPC::Completion completion;
        Korvanta::RPC::RecursiveAttribute value;
        std::exception_ptr error;
    };

    void dispatch(const std::string& command, Korvanta::RPC::ClientSession& session,
                  const Korvanta::RPC::RecursiveAttribute& argument, Korvanta::RPC::Completion done);
    Korvanta::RPC::RecursiveAttribute answer(const std::string& command, const Korvanta::RPC::RecursiveAttribute& argument);
    Korvanta::RPC::RecursiveAttribute replyTo(const std::string& command, const Korvanta::RPC::RecursiveAttribute& argument);
    /// The reply to a batch ("X/Batch") that has no behaviour of its own: for each object, in
    /// order, what X answers that object's arguments (its canned reply included).
    Korvanta::RPC::RecursiveAttribute batchReply(const std::string& command,
                                                 const Korvanta::RPC::RecursiveAttribute& argument);
    bool closesConnection(const std::string& command, Korvanta::RPC::ClientSession& session);
    static void send(Held& held);

    std::string run(const std::string& verb, std::vector<std::string>& words, const std::string& rest);
    std::string release(const std::string& command, const std::vector<std::string>& words);
    std::string logText(std::size_t from) const;
    void reset(const std::string& command);

    Korvanta::RPC::Server& server_;
    ObjectStore store_;
    /// Whether gets answer what their sets sent (REMEMBER on), and what those sent.
    bool remember_ = false;
    RememberedValues remembered_;
    std::set<std::string> advertised_;
    std::map<std::string, Behaviour> behaviours_;
    std::map<std::string, Korvanta::RPC::RecursiveAttribute> constants_;
    std::map<std::string, Canned> canned_;
    /// One-shot code-100 replies per command, used oldest first before anything else.
    std::map<std::string, std::deque<Korvanta::RPC::RecursiveAttribute>> queued_;
    /// The commands whose replies (identifier lists) also report objects made for each request,
    /// and how many.
    std::map<std::string, long long> newcomers_;
    /// The commands whose replies carry their time stamps shifted, and by how much.
    std::map<std::string, long long> shifts_;
    std::set<std::string> deferred_;
    std::set<std::string> withheld_;
    std::set<std::string> closeOn_;
    std::set<std::string> closeAfterReply_;
    long long closeAfter_ = -1;
    std::deque<Held> held_;
    std::vector<LoggedRequest> log_;
    /// Requests received per open connection, and the connections themselves.
    std::map<long long, long long> requestCounts_;
    std::map<long long, Korvanta::RPC::ClientSession*> connections_;
};

} // namespace pvfake

#endif
