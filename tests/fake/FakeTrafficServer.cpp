/*
 * Plays a traffic server whose replies and failures a test steers by text commands. Each request
 * enters through dispatch, which logs it, may close the connection or withhold the reply, and
 * otherwise computes the reply with answer and sends it or holds it back. The answer comes from
 * replyTo, which tries queued and canned replies before the command table and the object store,
 * and is then extended, shifted or remembered as configured. On the other side, control hands a
 * line to run, which edits the maps and sets that dispatch and replyTo consult, so a setting
 * counts from the next request on.
 */
#include "FakeTrafficServer.h"

#include <algorithm>
#include <future>
#include <set>
#include <sstream>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <utility>

#include "../support/ValueText.h"
#include "CapturedFrames.h"
#include "GetCommands.h"
#include "Pack.h"
#include "RPCException.h"

namespace pvfake {

using Korvanta::RPC::ClientSession;
using Korvanta::RPC::Completion;
using Korvanta::RPC::Exception;
using Korvanta::RPC::RecursiveAttribute;

namespace {

const std::string getCommandsName =
    Korvanta::RPC::Detail::GetTypeName(Korvanta::RPC::Identity<Korvanta::RPC::Detail::GetCommands>());

// A reply's 64-bit integers that are time stamps (from about 2001 on in nanoseconds, as the
// fake's own are), each moved by `shift`; every other value as it was.
RecursiveAttribute Shifted(const RecursiveAttribute& value, long long shift)
{
    // Durations and counters lie below this limit and stay. With a shift of 5000000000, the stamp
    // 1700000000000000000 becomes 1700000005000000000, while an interval of 1000000000 is
    // unchanged.
    constexpr long long earliest = 1000000000000000000LL;
    RecursiveAttribute shifted;
    value.apply([&](const auto& values) {
        using Element = typename std::decay_t<decltype(values)>::value_type;
        if constexpr (std::is_same_v<Element, long long>) {
            std::vector<long long> moved(values);
            for (long long& each : moved)
                if (each >= earliest)
                    each += shift;
            shifted = RecursiveAttribute(std::move(moved));
        } else if constexpr (std::is_same_v<Element, RecursiveAttribute>) {
            std::vector<RecursiveAttribute> moved;
            moved.reserve(values.size());
            // Lists are walked to their full depth, so stamps inside nested records move by the
            // same amount as the outer one.
            for (const RecursiveAttribute& each : values)
                moved.push_back(Shifted(each, shift));
            shifted = RecursiveAttribute(std::move(moved));
        } else {
            shifted = value;
        }
    });
    return shifted;
}

Exception TechnicalError(const std::string& text)
{
    return Exception::FromRemote({"TechnicalError"}, text);
}

const std::string batchSuffix = "/Batch";

bool IsBatch(const std::string& command)
{
    // The name must be longer than the suffix, so the single command cut from it is never empty.
    return command.size() > batchSuffix.size() &&
           command.compare(command.size() - batchSuffix.size(), batchSuffix.size(), batchSuffix) == 0;
}

/// The number of entries of a batch's argument column.
std::size_t ColumnSize(const RecursiveAttribute& column)
{
    std::size_t size = 0;
    column.apply([&](const auto& values) { size = values.size(); });
    return size;
}

/// The arguments of object `index` of a batch, as its own request carries them: entry `index` of
/// each column (a column of numbers or texts gives a node of that one value, a list column its
/// element), in a list.
RecursiveAttribute BatchEntry(const std::string& command, const std::vector<RecursiveAttribute>& columns,
                              std::size_t index)
{
    // For the columns I64[7,8] and I64[0,5], index 1 gives L[I64[8],I64[5]], the shape a single
    // request has.
    std::vector<RecursiveAttribute> entry;
    for (const RecursiveAttribute& column : columns) {
        column.apply([&](const auto& values) {
            using Element = typename std::decay_t<decltype(values)>::value_type;
            // The caller counts the entries of the first column, so a shorter later column is
            // noticed here.
            if (index >= values.size())
                throw TechnicalError(command + " has argument columns of different lengths");
            if constexpr (std::is_same_v<Element, RecursiveAttribute>)
                entry.push_back(values[index]);
            else
                entry.push_back(RecursiveAttribute(std::vector<Element>{values[index]}));
        });
    }
    return RecursiveAttribute(std::move(entry));
}

/// A command name as one log word: bytes outside 0x21-0x7E and the backslash as \xHH.
std::string LogWord(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string word;
    // The byte must be unsigned: a negative char shifted right would index before the digits. A
    // blank becomes \x20 and a backslash \x5c, so an escape cannot be confused with plain text.
    for (unsigned char c : bytes) {
        if (c > 0x20 && c < 0x7F && c != '\\') {
            word += static_cast<char>(c);
        } else {
            word += "\\x";
            word += digits[c >> 4];
            word += digits[c & 0x0F];
        }
    }
    // An empty name still needs a word, or the log line would lose a field; \x without digits
    // stands for it, which no escaped byte produces.
    return word.empty() ? "\\x" : word;
}

std::vector<std::string> Words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

/// The text after the first `count` words.
std::string After(const std::string& line, std::size_t count)
{
    // Value texts may contain blanks, which Words would split. For the line REPLY Echo S["a b"]
    // and a count of 2 the result is S["a b"] with its inner spacing kept.
    std::size_t pos = 0;
    for (std::size_t i = 0; i < count; ++i) {
        pos = line.find_first_not_of(" \t", pos);
        pos = line.find_first_of(" \t", pos);
        if (pos == std::string::npos)
            return std::string();
    }
    pos = line.find_first_not_of(" \t", pos);
    return pos == std::string::npos ? std::string() : line.substr(pos);
}

long long Number(const std::string& word)
{
    std::size_t used = 0;
    // The starting values make a failed conversion fail the test below: a word without digits or
    // out of range leaves used at 0, and an empty word is caught by the -1. For 12x only two
    // characters are used, so it is refused too.
    long long value = -1;
    try {
        value = std::stoll(word, &used);
    } catch (const std::exception&) {
    }
    if (used != word.size() || value < 0)
        throw std::invalid_argument("not a count: " + word);
    return value;
}

} // namespace

// Value texts are parsed here once rather than at each request. The default command keeps a
// pointer to this object, which therefore has to live as long as the server may hand it requests.
FakeTrafficServer::FakeTrafficServer(Korvanta::RPC::Server& server, const std::vector<CommandRow>& rows)
    : server_(server)
{
    advertised_.insert(getCommandsName);
    for (const CommandRow& row : rows) {
        advertised_.insert(row.name);
        behaviours_[row.name] = row.behaviour;
        if (row.behaviour == Behaviour::Constant)
            constants_[row.name] = pvtest::ParseValueText(row.value);
    }
    // Every command, the built-in one included, goes through dispatch(), so that each can be
    // logged, canned, held back or advertised at will.
    server_.unregisterCommand(getCommandsName);
    server_.setDefaultCommand([this](const std::string& command, ClientSession& session, RecursiveAttribute argument,
                                     Completion done) { dispatch(command, session, argument, std::move(done)); });
}

// Counts the request and closes the session if a rule says so; true tells dispatch to drop the
// request.
bool FakeTrafficServer::closesConnection(const std::string& command, ClientSession& session)
{
    const long long id = session.getId();
    // Only the first request of a session inserts it, so the cleanup is registered once. It
    // removes the pointer when the session ends, before DISCONNECT or a posted close could use it.
    if (connections_.emplace(id, &session).second)
        session.addCleanupCallback([this, id] {
            connections_.erase(id);
            requestCounts_.erase(id);
        });
    const long long received = ++requestCounts_[id];
    // With a limit of 2 the third request closes the connection, with 0 the first one; -1 switches
    // the limit off. Requests received before the limit was set count as well.
    if ((closeAfter_ >= 0 && received > closeAfter_) || closeOn_.count(command) != 0) {
        session.close();
        return true;
    }
    return false;
}

void FakeTrafficServer::dispatch(const std::string& command, ClientSession& session, const RecursiveAttribute& argument,
                                 Completion done)
{
    // Logged before anything else, so that requests that are withheld or close the connection
    // appear in the log too.
    log_.push_back({session.getId(), session.getRequestId(), command, pvtest::ValueText(argument)});
    // The connection check stands first because it also counts the request, which has to happen
    // for withheld commands as well.
    if (closesConnection(command, session) || withheld_.count(command) != 0)
        return;

    Held reply{command, session.getRequestId(), std::move(done), RecursiveAttribute(), nullptr};
    try {
        // The reply is worked out on arrival even if it is deferred: a queued reply is used up and
        // the object store changed now, and RELEASE only sends the result. A failure is kept as an
        // exception pointer so that it can wait in the same way.
        reply.value = answer(command, argument);
    } catch (...) {
        reply.error = std::current_exception();
    }
    if (deferred_.count(command) != 0) {
        held_.push_back(std::move(reply));
        return;
    }
    send(reply);
    if (closeAfterReply_.count(command) != 0) {
        // The reply leaves once the requests of this receive are handed over; the close comes
        // after it on the loop.
        const long long id = session.getId();
        server_.post_task([this, id] {
            // Looked up again by identifier, because the session may have ended before the task
            // runs.
            auto connection = connections_.find(id);
            if (connection != connections_.end())
                connection->second->close();
        });
    }
}

void FakeTrafficServer::send(Held& held)
{
    // Uses up the held entry, completion and value being moved out, so each entry can be sent
    // once.
    Completion done = std::move(held.completion);
    if (!held.error) {
        Korvanta::RPC::Complete(done, std::move(held.value));
        return;
    }
    // An error travels as a future that is already ready and throws when read.
    std::promise<RecursiveAttribute> result;
    result.set_exception(held.error);
    done(result.get_future());
}

RecursiveAttribute FakeTrafficServer::answer(const std::string& command, const RecursiveAttribute& argument)
{
    // If this throws, the steps below are skipped. They run in a fixed order: added objects, then
    // the shift, then remembering, which thus sees the reply as the client gets it. They go by the
    // name as received, so a batch form needs its own NEWCOMER or SHIFT.
    RecursiveAttribute reply = replyTo(command, argument);
    const auto newcomers = newcomers_.find(command);
    if (newcomers != newcomers_.end()) {
        // The list reports more objects, made by the store for this request: elements no client
        // asked for and none holds yet.
        std::vector<Korvanta::RPC::RemoteId> ids;
        Korvanta::RPC::Unpack(reply, ids);
        for (long long made = 0; made < newcomers->second; ++made)
            ids.push_back(store_.make(command));
        reply = Korvanta::RPC::Pack(ids);
    }
    const auto shift = shifts_.find(command);
    if (shift != shifts_.end())
        reply = Shifted(reply, shift->second);
    if (remember_) {
        // Only a request answered with code 100 was taken.
        remembered_.request(command, argument);
        remembered_.replied(command, argument, reply);
    }
    return reply;
}

// The first source that has a reply wins: the queue, a canned reply, the command list, the batch
// splitting, remembered values, the row's behaviour and last the object store.
RecursiveAttribute FakeTrafficServer::replyTo(const std::string& command, const RecursiveAttribute& argument)
{
    auto queued = queued_.find(command);
    // Each queued reply serves one request; once the queue is empty, the canned reply or the
    // default takes over again.
    if (queued != queued_.end() && !queued->second.empty()) {
        RecursiveAttribute value = std::move(queued->second.front());
        queued->second.pop_front();
        return value;
    }
    auto canned = canned_.find(command);
    if (canned != canned_.end()) {
        if (canned->second.isError)
            throw Exception::FromRemote(canned->second.chain, canned->second.message);
        return canned->second.value;
    }
    // Built anew for each request, so ADVERTISE and UNADVERTISE show at once. They change only
    // this list: a command taken off it is still answered when sent.
    if (command == getCommandsName)
        return Korvanta::RPC::Pack(std::vector<std::string>(advertised_.begin(), advertised_.end()));
    auto behaviour = behaviours_.find(command);
    if (behaviour == behaviours_.end() && IsBatch(command))
        return batchReply(command, argument);
    // A command without a row counts as ByName, so the store can answer names that the table does
    // not know.
    const bool byName = behaviour == behaviours_.end() || behaviour->second == Behaviour::ByName;
    const bool constant = behaviour != behaviours_.end() && behaviour->second == Behaviour::Constant;
    if (remember_ && (byName || constant)) {
        if (auto value = remembered_.answer(command, argument, constant ? &constants_.at(command) : nullptr))
            return *value;
    }
    if (behaviour != behaviours_.end() && behaviour->second == Behaviour::Echo)
        return argument;
    if (behaviour != behaviours_.end() && behaviour->second == Behaviour::Constant)
        return constants_.at(command);
    if (behaviour != behaviours_.end() && behaviour->second == Behaviour::Frames)
        return CapturedFrames(command, argument);
    if (ObjectStore::Handles(command))
        return store_.apply(command, argument);
    throw TechnicalError("The fake traffic server has no reply for command " + command);
}

RecursiveAttribute FakeTrafficServer::batchReply(const std::string& command, const RecursiveAttribute& argument)
{
    const std::string single = command.substr(0, command.size() - batchSuffix.size());
    std::vector<RecursiveAttribute> columns;
    try {
        columns = argument.elements<RecursiveAttribute>();
    } catch (const std::exception&) {
        throw TechnicalError(command + " expects a list of argument columns");
    }
    const std::size_t count = columns.empty() ? 0 : ColumnSize(columns.front());
    std::vector<RecursiveAttribute> replies;
    // Each entry goes through replyTo under the single name, so replies queued for that command
    // are used up one per entry, and one failing entry fails the whole batch. Without columns the
    // reply is an empty list.
    for (std::size_t i = 0; i < count; ++i)
        replies.push_back(replyTo(single, BatchEntry(command, columns, i)));
    return RecursiveAttribute(std::move(replies));
}

std::string FakeTrafficServer::control(const std::string& line)
{
    std::vector<std::string> words = Words(line);
    if (words.empty())
        return "ERR empty control command";
    const std::string verb = words[0];
    words.erase(words.begin());
    // Bad arguments are reported by exceptions in run and its helpers; here they become an ERR
    // answer that names the verb.
    try {
        return run(verb, words, line);
    } catch (const std::exception& e) {
        return "ERR " + verb + ": " + e.what();
    }
}

std::string FakeTrafficServer::run(const std::string& verb, std::vector<std::string>& words, const std::string& line)
{
    // Has to be called before words is indexed, since the verb is already removed and words may be
    // empty.
    auto need = [&](std::size_t count) {
        if (words.size() < count)
            throw std::invalid_argument("expects " + std::to_string(count) + " argument(s)");
    };
    if (verb == "PING")
        return "OK";
    if (verb == "ADVERTISE" || verb == "UNADVERTISE") {
        for (const std::string& name : words)
            if (verb == "ADVERTISE")
                advertised_.insert(name);
            else
                advertised_.erase(name);
        return "OK";
    }
    if (verb == "COMMANDS") {
        std::string answer = "OK";
        for (const std::string& name : advertised_)
            answer += " " + name;
        return answer;
    }
    if (verb == "REPLY" || verb == "FAIL") {
        need(2);
        RecursiveAttribute value = pvtest::ParseValueText(After(line, 2));
        Canned canned;
        canned.value = value;
        if (verb == "FAIL") {
            // The value of a code-101 reply: L[S[type chain...],S["message"]].
            std::tuple<std::vector<std::string>, std::string> error;
            try {
                Korvanta::RPC::Unpack(value, error);
            } catch (const std::exception&) {
                throw std::invalid_argument("expects L[S[type names...],S[\"message\"]]");
            }
            canned.isError = true;
            canned.chain = std::get<0>(error);
            canned.message = std::get<1>(error);
        }
        canned_[words[0]] = canned;
        return "OK";
    }
    if (verb == "QUEUE") {
        need(2);
        queued_[words[0]].push_back(pvtest::ParseValueText(After(line, 2)));
        return "OK";
    }
    // These four verbs only differ in the set they add a command to; RESET takes it out again.
    const std::map<std::string, std::set<std::string>*> nameSets = {{"DEFER", &deferred_},
                                                                    {"WITHHOLD", &withheld_},
                                                                    {"CLOSE_ON", &closeOn_},
                                                                    {"CLOSE_AFTER_REPLY", &closeAfterReply_}};
    if (nameSets.count(verb) != 0) {
        need(1);
        nameSets.at(verb)->insert(words[0]);
        return "OK";
    }
    if (verb == "RELEASE") {
        need(1);
        return release(words[0], words);
    }
    if (verb == "RESET") {
        // Without names this clears the per-command rules and the close limit. Held replies,
        // newcomers, shifts, remembering, the advertised names and the log stay, so a deferred
        // reply can still be released afterwards.
        if (words.empty()) {
            closeAfter_ = -1;
            canned_.clear();
            queued_.clear();
            deferred_.clear();
            withheld_.clear();
            closeOn_.clear();
            closeAfterReply_.clear();
        }
        for (const std::string& name : words)
            reset(name);
        return "OK";
    }
    if (verb == "CLOSE_AFTER") {
        need(1);
        closeAfter_ = words[0] == "OFF" ? -1 : Number(words[0]);
        return "OK";
    }
    if (verb == "DISCONNECT") {
        // The pointers are copied first, because closing a session can run its cleanup, which
        // erases from the map and would upset a loop over it.
        std::vector<ClientSession*> open;
        for (const auto& connection : connections_)
            open.push_back(connection.second);
        for (ClientSession* session : open)
            session->close();
        return "OK " + std::to_string(open.size());
    }
    if (verb == "SESSIONS")
        return "OK " + std::to_string(server_.getNumberOfSessions());
    if (verb == "LOG")
        return logText(words.empty() ? 0 : static_cast<std::size_t>(Number(words[0])));
    if (verb == "OBJECTS") {
        const std::string objects = store_.list();
        return objects.empty() ? "OK" : "OK " + objects;
    }
    if (verb == "NEWCOMER") {
        need(2);
        const long long count = Number(words[1]);
        if (count == 0)
            newcomers_.erase(words[0]);
        else
            newcomers_[words[0]] = count;
        return "OK";
    }
    if (verb == "SHIFT") {
        need(2);
        const long long shift = Number(words[1]);
        if (shift == 0)
            shifts_.erase(words[0]);
        else
            shifts_[words[0]] = shift;
        return "OK";
    }
    if (verb == "REMEMBER") {
        need(1);
        if (words[0] != "on" && words[0] != "off")
            throw std::invalid_argument("expects on or off");
        remember_ = words[0] == "on";
        // Switching on or off both empty the memory, so remembering starts from nothing each time.
        remembered_.clear();
        return "OK";
    }
    if (verb == "CLEAR_LOG") {
        log_.clear();
        return "OK";
    }
    if (verb == "FORGET") {
        // Pairs of session and message identifier: those entries leave the log.
        if (words.empty() || words.size() % 2 != 0)
            throw std::invalid_argument("expects pairs of session and message identifier");
        std::set<std::pair<long long, long long>> named;
        for (std::size_t i = 0; i < words.size(); i += 2)
            named.emplace(Number(words[i]), Number(words[i + 1]));
        // The size before tells how many entries went; pairs that match no entry are not an error
        // and just do not count.
        const std::size_t before = log_.size();
        log_.erase(std::remove_if(log_.begin(), log_.end(),
                                  [&named](const LoggedRequest& entry) {
                                      return named.count({entry.session, entry.messageId}) != 0;
                                  }),
                   log_.end());
        return "OK " + std::to_string(before - log_.size());
    }
    throw std::invalid_argument("unknown control command");
}

std::string FakeTrafficServer::release(const std::string& command, const std::vector<std::string>& words)
{
    // The first word is the command and a second one picks a message identifier. The session is
    // not compared, so equal identifiers from two connections are both released.
    const bool one = words.size() > 1;
    const long long messageId = one ? Number(words[1]) : 0;
    std::deque<Held> releasing;
    for (auto it = held_.begin(); it != held_.end();) {
        if (it->command == command && (!one || it->messageId == messageId)) {
            releasing.push_back(std::move(*it));
            it = held_.erase(it);
        } else {
            ++it;
        }
    }
    // Sent only after the matches have left held_, in the order the requests came in, so sending
    // cannot disturb the loop above.
    for (Held& held : releasing)
        send(held);
    return "OK " + std::to_string(releasing.size());
}

void FakeTrafficServer::reset(const std::string& command)
{
    canned_.erase(command);
    queued_.erase(command);
    deferred_.erase(command);
    withheld_.erase(command);
    closeOn_.erase(command);
    closeAfterReply_.erase(command);
}

std::string FakeTrafficServer::logText(std::size_t from) const
{
    // A start beyond the end gives OK 0 instead of an unsigned difference that wraps. With five
    // entries and a start of 3 the answer is OK 2, followed by entries 3 and 4.
    std::string text = "OK " + std::to_string(from < log_.size() ? log_.size() - from : 0);
    for (std::size_t i = from; i < log_.size(); ++i) {
        const LoggedRequest& entry = log_[i];
        text += "\n" + std::to_string(entry.session) + " " + std::to_string(entry.messageId) + " " +
                LogWord(entry.command) + " " + entry.arguments;
    }
    return text;
}

} // namespace pvfake
