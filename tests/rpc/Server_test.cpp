/*
 * Drives a Server over real connections and compares its replies as text. A typical test registers
 * handlers, starts the listening loop on its own thread, connects a raw client and sends frames; a
 * reply reads L[I32[code], body], with code 100 for a result and 101 for an error given as type
 * names and a message. While the loop runs, most work on the server's state is handed to it
 * through onLoop(), and EventuallyOnLoop() waits for effects that have no reply. The tests cover
 * commands, errors, connection life, broken frames, typed handlers, timer ticks and shutdown.
 */
#include "Server.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <boost/system/system_error.hpp>

#include "CapturedLog.h"
#include "ClientSession.h"
#include "ExpectMessage.h"
#include "RPCException.h"
#include "RawFrameClient.h"
#include "RawPeer.h"
#include "Request.h"
#include "ServerFixture.h"
#include "ServerThread.h"

using Korvanta::RPC::ClientSession;
using Korvanta::RPC::Completion;
using Korvanta::RPC::Exception;
using Korvanta::RPC::RecursiveAttribute;
using Korvanta::RPC::Server;
using Korvanta::RPC::TimerTickListener;
using pvtest::Echo;
using pvtest::EventuallyOnLoop;
using pvtest::RawFrameClient;
using pvtest::ReceivedFrame;
using pvtest::Request;
using pvtest::ServerThread;
using ServerTest = pvtest::ServerFixture;
namespace Pb = pvtest::Pb;
using namespace std::chrono_literals;

namespace {

// Present on a new server without any registration, so tests also call it to probe whether a
// connection still works.
const std::string getCommands = "RPC.Server.GetCommands";

// ---- registration and the built-in command ----

TEST_F(ServerTest, GetCommandsListsEveryNameInByteOrder)
{
    start();
    auto client = connect();
    EXPECT_EQ(client->call(1, getCommands), "L[I32[100],S[\"RPC.Server.GetCommands\"]]");

    // The loop is already running, so the registration is carried out on its thread. B.X goes in
    // before A.Y to show that the listing is sorted and not in order of registration.
    thread_->onLoop([this] {
        server_.registerCommandImpl("B.X", Echo);
        server_.registerCommandImpl("A.Y", Echo);
    });
    // Any argument is ignored.
    EXPECT_EQ(client->call(2, getCommands, Pb::Int64({5})),
              "L[I32[100],S[\"A.Y\",\"B.X\",\"RPC.Server.GetCommands\"]]");
}

TEST_F(ServerTest, RegistrationRefusesDuplicatesAndEmptyHandlers)
{
    // Captures from TRACE upwards, because both the refusal at ERROR and the attempt at TRACE are
    // checked. The attempt is logged even though it is refused.
    pvtest::CapturedLog log(Korvanta::Logging::TRACE);
    pvtest::ExpectThrowMessage<std::logic_error>([&] { server_.registerCommandImpl(getCommands, Echo); },
                                                 "Command already registered: RPC.Server.GetCommands");
    EXPECT_TRUE(log.contains(Korvanta::Logging::ERROR, "RPC Command already registered: RPC.Server.GetCommands"));
    EXPECT_TRUE(log.contains(Korvanta::Logging::TRACE, "Register RPC Command: RPC.Server.GetCommands"));

    pvtest::ExpectThrowMessage<std::logic_error>([&] { server_.registerCommandImpl("A", Korvanta::RPC::ExecuteFunction()); },
                                                 "Invalid ExecuteFunction.");
    // The duplicate test comes first.
    pvtest::ExpectThrowMessage<std::logic_error>(
        [&] { server_.registerCommandImpl(getCommands, Korvanta::RPC::ExecuteFunction()); },
        "Command already registered: RPC.Server.GetCommands");

    // The first handler stays; a removed command can be registered anew.
    start();
    auto client = connect();
    EXPECT_EQ(client->call(1, getCommands), "L[I32[100],S[\"RPC.Server.GetCommands\"]]");
    // The result tells whether something was removed: true the first time, false the second. The
    // built-in command gets no special treatment and is answered as unknown afterwards.
    EXPECT_TRUE(thread_->onLoop([this] { return server_.unregisterCommand(getCommands); }));
    EXPECT_FALSE(thread_->onLoop([this] { return server_.unregisterCommand(getCommands); }));
    EXPECT_EQ(client->call(2, getCommands),
              "L[I32[101],L[S[\"UnknownCommand\"],S[\"RPC.Server.GetCommands\"]]]");
}

// ---- replies ----

TEST_F(ServerTest, ValueReplyCarriesTheRequestIdAndLogsOneInfoLine)
{
    server_.registerCommandImpl("Echo", Echo);
    start();
    auto client = connect();
    pvtest::CapturedLog log(Korvanta::Logging::INFO);

    // The id has its top bit set and four different bytes, so a sign error or swapped byte order
    // would change it. The string is built with an explicit length of 3, since it would otherwise
    // end at its NUL byte.
    client->request(0xA1B2C3D4u, "Echo", Pb::List({Pb::Int64({7}), Pb::Strings({std::string("x\0y", 3)})}));
    ReceivedFrame frame;
    ASSERT_TRUE(client->read(frame));
    EXPECT_EQ(frame.id(), 0xA1B2C3D4u);
    EXPECT_EQ(frame.header.substr(0, 4), std::string("\x01\x00\x00\x00", 4));
    EXPECT_EQ(frame.payload, Pb::Reply(100, Pb::List({Pb::Int64({7}), Pb::Strings({std::string("x\0y", 3)})})));

    // The log line may be written after the client has read the reply, so the test waits for it
    // before counting.
    ASSERT_TRUE(log.waitFor(Korvanta::Logging::INFO, "RPC: ", 1));
    std::vector<std::string> lines = log.matching(Korvanta::Logging::INFO, "RPC: ");
    ASSERT_EQ(lines.size(), 1u);
    const std::string prefix = "RPC: Echo ";
    // Guards the substr() arithmetic below, which would wrap around on a shorter line, and demands
    // at least one character between prefix and unit.
    ASSERT_GT(lines[0].size(), prefix.size() + 3) << lines[0];
    EXPECT_EQ(lines[0].substr(0, prefix.size()), prefix);
    EXPECT_EQ(lines[0].substr(lines[0].size() - 3), " us");
    // Cuts out what lies between prefix and unit: "RPC: Echo 12 us" has 15 characters, less 10 and
    // 3 leaves the two digits "12".
    const std::string micros = lines[0].substr(prefix.size(), lines[0].size() - prefix.size() - 3);
    EXPECT_EQ(micros.find_first_not_of("0123456789"), std::string::npos) << lines[0];
}

// One row of the error table: setup prepares the server, payload is the content of the request
// frame, and reply is the expected answer.
struct ErrorCase {
    // Also becomes the name of the generated test, so it must be unique and consist of letters,
    // digits and underscores.
    const char* name;
    std::function<void(Server&)> setup;
    std::string payload;
    std::string reply; ///< exact reply text, or its beginning when it ends in "..."
};

// GoogleTest finds this overload by the argument type and prints the row's name instead of the
// bytes of the struct.
void PrintTo(const ErrorCase& c, std::ostream* out)
{
    *out << c.name;
}

class ServerErrorTest : public ServerTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(ServerErrorTest, EveryFailedRequestIsAnswered)
{
    const ErrorCase& c = GetParam();
    // Runs before start(), so handlers and mapper are in place before the loop can take a request.
    c.setup(server_);
    start();
    auto client = connect();
    // The payload is framed as it stands, which allows content that is not a valid request. The
    // frame around it is well formed, and that is why an answer with id 77 can be expected.
    client->write(pvtest::Frame(77, c.payload));
    std::string reply = client->replyTo(77);
    // With a trailing "..." both texts are cut to the length before the dots, so "abc..." accepts
    // any reply that begins with "abc". This serves errors whose wording is not fixed here.
    if (c.reply.size() > 3 && c.reply.compare(c.reply.size() - 3, 3, "...") == 0)
        EXPECT_EQ(reply.substr(0, c.reply.size() - 3), c.reply.substr(0, c.reply.size() - 3)) << reply;
    else
        EXPECT_EQ(reply, c.reply);
    // Exactly one reply, and the connection still serves.
    EXPECT_EQ(client->call(78, getCommands).substr(0, 10), "L[I32[100]");
}

// Registers a handler that ignores its completion, so the reply can only come from the server
// turning the exception into one. The callable is captured by copy because it runs long after this
// function has returned.
void Throws(Server& server, std::function<void()> fail)
{
    server.registerCommandImpl("Fail", [fail](ClientSession&, RecursiveAttribute, Completion) { fail(); });
}

// Left open at the end on purpose. Rows append the message and the closing brackets, so adding
// "\"boom\"]]]" gives L[I32[101],L[S["TechnicalError"],S["boom"]]].
const std::string technical = "L[I32[101],L[S[\"TechnicalError\"],S[";

// The mapper is called while the failed request's exception is being handled, so a bare throw
// inside it raises that exception again. Whatever leaves the mapper is reported; if it returns
// normally, the original error is. Errors that carry their own type names keep them, others are
// reported as TechnicalError.
INSTANTIATE_TEST_SUITE_P(
    Cases, ServerErrorTest,
    ::testing::Values(
        ErrorCase{"UnknownCommandWithoutMapper", [](Server&) {}, Request("No.Such"),
                  "L[I32[101],L[S[\"UnknownCommand\"],S[\"No.Such\"]]]"},
        ErrorCase{"UnknownCommandWithRethrowingMapper",
                  [](Server& s) { s.setExceptionMapper([] { throw; }); }, Request("No.Such"),
                  "L[I32[101],L[S[\"UnknownCommand\"],S[\"No.Such\"]]]"},
        ErrorCase{"RemoteErrorPassesWithItsChain",
                  [](Server& s) { Throws(s, [] { throw Exception::FromRemote({"DomainError", "ConfigError"}, "bad"); }); },
                  Request("Fail"), "L[I32[101],L[S[\"DomainError\",\"ConfigError\"],S[\"bad\"]]]"},
        ErrorCase{"StandardErrorBecomesTechnicalError",
                  [](Server& s) { Throws(s, [] { throw std::runtime_error("boom"); }); }, Request("Fail"),
                  technical + "\"boom\"]]]"},
        ErrorCase{"AnyOtherThrowBecomesTechnicalError", [](Server& s) { Throws(s, [] { throw 42; }); },
                  Request("Fail"), technical + "\"Unknown error\"]]]"},
        ErrorCase{"FutureHoldingAnError",
                  [](Server& s) {
                      // The handler itself returns normally here, and the error comes to light
                      // when the future is read. The future keeps the stored exception after the
                      // promise is gone.
                      s.registerCommandImpl("Fail", [](ClientSession&, RecursiveAttribute, Completion done) {
                          std::promise<RecursiveAttribute> p;
                          p.set_exception(std::make_exception_ptr(std::runtime_error("late")));
                          done(p.get_future());
                      });
                  },
                  Request("Fail"), technical + "\"late\"]]]"},
        ErrorCase{"MapperTranslates",
                  [](Server& s) {
                      Throws(s, [] { throw std::runtime_error("raw"); });
                      // Rethrows the current exception to learn its text and throws a named one in
                      // its place, so the client sees "Mapped" with the message "raw".
                      s.setExceptionMapper([] {
                          try {
                              throw;
                          } catch (const std::exception& e) {
                              throw Exception::FromRemote({"Mapped"}, e.what());
                          }
                      });
                  },
                  Request("Fail"), "L[I32[101],L[S[\"Mapped\"],S[\"raw\"]]]"},
        ErrorCase{"MapperThatFailsItself",
                  [](Server& s) {
                      Throws(s, [] { throw std::runtime_error("raw"); });
                      // The mapper's own exception takes the place of the handler's, so "raw" does
                      // not appear in the reply.
                      s.setExceptionMapper([] { throw std::logic_error("mapper failed"); });
                  },
                  Request("Fail"), technical + "\"mapper failed\"]]]"},
        ErrorCase{"MapperThatReturnsLetsTheErrorPass",
                  [](Server& s) {
                      Throws(s, [] { throw std::runtime_error("raw"); });
                      s.setExceptionMapper([] {});
                  },
                  Request("Fail"), technical + "\"raw\"]]]"},
        ErrorCase{"PayloadThatDoesNotDecode", [](Server&) {}, std::string("\xff\xff\x01", 3),
                  technical + "\"Failed to deserialize message.\"]]]"},
        ErrorCase{"EmptyPayload", [](Server&) {}, std::string(), technical + "\"Failed to deserialize message.\"]]]"},
        ErrorCase{"RequestThatIsNoList", [](Server&) {}, Pb::Strings({"Echo"}), technical + "..."},
        ErrorCase{"RequestWithoutArgument", [](Server&) {}, Pb::List({Pb::Strings({getCommands})}), technical + "..."},
        ErrorCase{"NameThatIsNoString", [](Server&) {}, Pb::List({Pb::Int64({1}), Pb::List({})}), technical + "..."},
        ErrorCase{"NameNodeWithoutElements", [](Server&) {}, Pb::List({Pb::Strings({}), Pb::List({})}), technical + "..."},
        ErrorCase{"HandlerThatAnswersTwice",
                  [](Server& s) {
                      // The first answer wins. Sending the second as well would give the client
                      // two replies with the same id.
                      s.registerCommandImpl("Twice", [](ClientSession&, RecursiveAttribute, Completion done) {
                          done(Korvanta::RPC::Detail::MakeReadyFuture(Korvanta::RPC::Pack(1)));
                          done(Korvanta::RPC::Detail::MakeReadyFuture(Korvanta::RPC::Pack(2)));
                      });
                  },
                  Request("Twice"), "L[I32[100],I32[1]]"},
        ErrorCase{"DirectAnswerThenFutureAnswersOnce",
                  [](Server& s) {
                      // The same rule across both ways of answering: a value handed over through
                      // Complete() uses up the one reply just as a call with a future does.
                      s.registerCommandImpl("Twice", [](ClientSession&, RecursiveAttribute, Completion done) {
                          Korvanta::RPC::Complete(done, Korvanta::RPC::Pack(1));
                          done(Korvanta::RPC::Detail::MakeReadyFuture(Korvanta::RPC::Pack(2)));
                      });
                  },
                  Request("Twice"), "L[I32[100],I32[1]]"},
        ErrorCase{"DirectAnswerThroughAWrappingCompletion",
                  [](Server& s) {
                      // A completion wrapped by the handler gets the value as a ready future.
                      s.registerCommandImpl("Wrap", [](ClientSession&, RecursiveAttribute, Completion done) {
                          // A future can be moved but not copied, so the wrapper has to pass it on
                          // with std::move.
                          Completion wrapped = [done](std::future<RecursiveAttribute> result) { done(std::move(result)); };
                          Korvanta::RPC::Complete(wrapped, Korvanta::RPC::Pack(7));
                      });
                  },
                  Request("Wrap"), "L[I32[100],I32[7]]"},
        ErrorCase{"HandlerThatAnswersAndThrows",
                  [](Server& s) {
                      s.registerCommandImpl("Both", [](ClientSession&, RecursiveAttribute, Completion done) {
                          done(Korvanta::RPC::Detail::MakeReadyFuture(Korvanta::RPC::Pack(1)));
                          // The request is already answered, so this exception must not lead to an
                          // additional error reply.
                          throw std::runtime_error("after the answer");
                      });
                  },
                  Request("Both"), "L[I32[100],I32[1]]"},
        ErrorCase{"DefaultCommandServesUnknownNames",
                  [](Server& s) {
                      // Called in place of the UnknownCommand error and given the requested name
                      // as its first argument, which it sends back.
                      s.setDefaultCommand([](const std::string& name, ClientSession&, RecursiveAttribute, Completion done) {
                          done(Korvanta::RPC::Detail::MakeReadyFuture(Korvanta::RPC::Pack(name)));
                      });
                  },
                  Request("No.Such"), "L[I32[100],S[\"No.Such\"]]"}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

// ---- requests in progress ----

TEST_F(ServerTest, RepliesLeaveInCompletionOrderAndUnansweredRequestsStayUnanswered)
{
    std::vector<Completion> held;
    server_.registerCommandImpl("Hold", [&held](ClientSession&, RecursiveAttribute argument, Completion done) {
        // Binds the request's argument to its completion and ignores the future passed in, so the
        // test can later release a request with an empty future and still get the right value
        // back.
        held.push_back([done, argument](std::future<RecursiveAttribute>) {
            done(Korvanta::RPC::Detail::MakeReadyFuture(argument));
        });
    });
    // Drops its completion without calling it. The server must not make up a reply for such a
    // request.
    server_.registerCommandImpl("Never", [](ClientSession&, RecursiveAttribute, Completion) {});
    server_.registerCommandImpl("Echo", Echo);
    start();
    auto client = connect();

    client->request(1, "Never");
    client->request(2, "Hold", Pb::Int32({2}));
    client->request(3, "Hold", Pb::Int32({3}));
    // Reading goes on while requests are in progress.
    EXPECT_EQ(client->call(4, "Echo", Pb::Int32({4})), "L[I32[100],I32[4]]");

    // Looks at the vector on the loop's thread, which is also where the handler fills it.
    ASSERT_TRUE(EventuallyOnLoop(*thread_, [&held] { return held.size() == 2; }));
    // Request 3 is released before request 2, so the replies arrive in the opposite order of the
    // requests.
    thread_->onLoop([&held] { held[1](std::future<RecursiveAttribute>()); });
    EXPECT_EQ(client->replyTo(3), "L[I32[100],I32[3]]");
    thread_->onLoop([&held] { held[0](std::future<RecursiveAttribute>()); });
    EXPECT_EQ(client->replyTo(2), "L[I32[100],I32[2]]");
    // Request 1 is the one still open, and a late reply to it would break the silence.
    EXPECT_TRUE(client->silentFor(100ms));
}

TEST_F(ServerTest, ReplyForAClosedConnectionIsDropped)
{
    Completion held;
    // Keeps a copy of the completion that outlives both the handler call and the connection.
    server_.registerCommandImpl("Hold", [&held](ClientSession&, RecursiveAttribute, Completion done) { held = done; });
    start();
    auto client = connect();
    client->request(1, "Hold");
    ASSERT_TRUE(EventuallyOnLoop(*thread_, [&held] { return static_cast<bool>(held); }));
    client.reset();
    // The session has to be gone before the completion is called. Otherwise the reply might still
    // be written to a connection that the server considers open.
    ASSERT_TRUE(EventuallyOnLoop(*thread_, [this] { return server_.getNumberOfSessions() == 0; }));
    thread_->onLoop([&held] { held(Korvanta::RPC::Detail::MakeReadyFuture(RecursiveAttribute())); });

    // A new connection shows that the loop survived the late answer.
    auto next = connect();
    EXPECT_EQ(next->call(2, getCommands).substr(0, 10), "L[I32[100]");
}

TEST_F(ServerTest, LargeRequestsAndRepliesTravelCompressed)
{
    server_.registerCommandImpl("Echo", Echo);
    start();
    auto client = connect();
    const std::string big(200000, 'a');
    const std::string payload = Request("Echo", Pb::Strings({big}));
    // The last argument sets the flag that marks the payload as deflated, so the server has to
    // inflate it before it can decode the request.
    client->write(pvtest::Frame(5, pvtest::Deflate(payload), 1));
    ReceivedFrame frame;
    ASSERT_TRUE(client->read(frame));
    EXPECT_EQ(frame.id(), 5u);
    EXPECT_EQ(frame.payload, Pb::Reply(100, Pb::Strings({big})));
}

// ---- connections ----

TEST_F(ServerTest, SessionsAreCountedAndCleanedUpOnceWhenTheyEnd)
{
    std::vector<std::string> events;
    std::vector<long long> ids;
    server_.registerCommandImpl("Watch", [&](ClientSession& session, RecursiveAttribute, Completion done) {
        ids.push_back(session.getId());
        // The id is copied because the callbacks run when the session ends and should not depend
        // on the handler's reference to it.
        const long long id = session.getId();
        session.addCleanupCallback([&events, id] { events.push_back("A" + std::to_string(id)); });
        session.addCleanupCallback([&events, id] { events.push_back("B" + std::to_string(id)); });
        done(Korvanta::RPC::Detail::MakeReadyFuture(RecursiveAttribute()));
    });
    start();
    EXPECT_EQ(sessions(), 0u);
    auto first = connect();
    auto second = connect();
    ASSERT_TRUE(EventuallyOnLoop(*thread_, [this] { return server_.getNumberOfSessions() == 2; }));
    first->call(1, "Watch");
    second->call(2, "Watch");
    // Each call() has waited for its reply, so both handlers have run by now.
    ASSERT_EQ(ids.size(), 2u);
    // Ids are handed out in steps of one, in the order in which the connections were made.
    EXPECT_EQ(ids[1], ids[0] + 1);

    first.reset();
    ASSERT_TRUE(EventuallyOnLoop(*thread_, [this] { return server_.getNumberOfSessions() == 1; }));
    const std::string a = std::to_string(ids[0]);
    // Callbacks run in reverse order of registration, B before A, and so far for the ended session
    // alone.
    EXPECT_EQ(thread_->onLoop([&] { return events; }), (std::vector<std::string>{"B" + a, "A" + a}));

    // stop() cleans up the remaining session; a second stop() finds nothing to clean up.
    thread_->onLoop([this] { server_.stop(); });
    // A null result means that listen() returned without an exception.
    EXPECT_EQ(thread_->stop(), nullptr);
    EXPECT_FALSE(server_.is_running());
    EXPECT_EQ(server_.getNumberOfSessions(), 0u);
    // Two sessions with two callbacks each make four events. The count stays at four after the
    // second stop(), so no callback runs twice.
    EXPECT_EQ(events.size(), 4u);
    server_.stop();
    EXPECT_EQ(events.size(), 4u);
}

TEST_F(ServerTest, HandlerCanCloseItsConnection)
{
    server_.registerCommandImpl("Close", [](ClientSession& session, RecursiveAttribute, Completion) {
        // The session is used again after the first close(), so closing must not destroy it while
        // its handler is running, and a repeated close() must do no harm.
        session.close();
        session.close();
    });
    start();
    auto client = connect();
    client->request(1, "Close");
    EXPECT_TRUE(client->waitForClose());
    EXPECT_TRUE(EventuallyOnLoop(*thread_, [this] { return server_.getNumberOfSessions() == 0; }));
}

// Raw bytes to put on the wire as they are, with a name that also serves as the test's name.
struct BadFrame {
    const char* name;
    std::string bytes;
    // Shuts down the client's sending side after the bytes. A frame cut short needs this, because
    // the server would otherwise keep waiting for the rest.
    bool endSending = false;
};

void PrintTo(const BadFrame& c, std::ostream* out)
{
    *out << c.name;
}

class ServerBadFrameTest : public ServerTest, public ::testing::WithParamInterface<BadFrame> {};

TEST_P(ServerBadFrameTest, ClosesTheConnectionWithoutReplyAndServesOthers)
{
    server_.registerCommandImpl("Echo", Echo);
    start();
    auto client = connect();
    client->write(GetParam().bytes);
    if (GetParam().endSending)
        client->shutdownWrite();
    // Faults in the framing end the connection without a reply. This differs from an unreadable
    // payload in a sound frame, which is answered with an error while the connection stays open.
    EXPECT_TRUE(client->waitForClose());
    EXPECT_TRUE(EventuallyOnLoop(*thread_, [this] { return server_.getNumberOfSessions() == 0; }));

    auto next = connect();
    EXPECT_EQ(next->call(9, "Echo", Pb::Int32({1})), "L[I32[100],I32[1]]");
}

// The header's last value is the total length. Rows with another fault use 12, while 11 is already
// too short. The upper row uses 104857601, one byte more than 100 MiB (100 * 1048576 = 104857600).
INSTANTIATE_TEST_SUITE_P(
    Cases, ServerBadFrameTest,
    ::testing::Values(BadFrame{"Version0", pvtest::Header(0, 0, 0, 1, 12)},
                      BadFrame{"Version2", pvtest::Header(2, 0, 0, 1, 12)},
                      BadFrame{"Options", pvtest::Header(1, 0, 1, 1, 12)},
                      BadFrame{"TotalLength0", pvtest::Header(1, 0, 0, 1, 0)},
                      BadFrame{"TotalLength11", pvtest::Header(1, 0, 0, 1, 11)},
                      BadFrame{"TotalLengthAboveLimit", pvtest::Header(1, 0, 0, 1, 104857601)},
                      BadFrame{"CorruptZlib", pvtest::Frame(1, "not a zlib stream", 1)},
                      // Announces 1 MiB, sends 100 bytes and ends its sending side.
                      BadFrame{"CutOffFrame", pvtest::Header(1, 0, 0, 1, 1048576) + std::string(100, 'x'), true}),
    [](const ::testing::TestParamInfo<BadFrame>& info) { return std::string(info.param.name); });

// Zeros deflate to a tiny fraction of their size, so the frame itself stays far below the length
// limit. The excess shows only while inflating, which is where the refusal has to happen.
TEST_F(ServerTest, DecompressionBombIsRefusedAtTheBound)
{
    pvtest::CapturedLog log(Korvanta::Logging::CRITICAL);
    start();
    auto client = connect();
    // Inflates to 120 MiB, past the largest payload a frame may carry.
    client->write(pvtest::Frame(1, pvtest::Deflate(std::string(120u << 20, '\0')), 1));
    // Inflating 100 MiB under the sanitizers on a loaded machine takes tens of seconds: the bound
    // only tells a refusal from a hang.
    EXPECT_TRUE(client->waitForClose(60000ms));
    // Read right after the close without waiting, so the server has to log the refusal before it
    // closes the connection.
    EXPECT_EQ(log.matching(Korvanta::Logging::CRITICAL, "RPC Error: Message decompression failed. Reason: ").size(), 1u);
}

TEST_F(ServerTest, FlagsOtherThanCompressionAreAccepted)
{
    server_.registerCommandImpl("Echo", Echo);
    start();
    auto client = connect();
    // Flag 0x02 without 0x01 means that the payload is sent plain. The server must test the
    // compression bit by itself and not treat any nonzero flags as compressed.
    client->write(pvtest::Frame(3, Request("Echo", Pb::Int32({3})), 0x02));
    EXPECT_EQ(client->replyTo(3), "L[I32[100],I32[3]]");
}

// ---- typed registration ----

} // namespace
namespace Korvanta::Communication::Math {
// The function type gives the result and the parameters. The type has to live in this namespace
// and not in the unnamed one, because its command name "Math.Add" follows from where it is
// declared.
struct Add : Request<long long(long long, long long)> {};
} // namespace Korvanta::Communication::Math
namespace {

// These two are registered under explicit names, so their place in the unnamed namespace does not
// matter. The base is written out in full because plain Request means the pvtest helper here.
struct Hello : Korvanta::Communication::Request<std::string()> {};
struct Reset : Korvanta::Communication::Request<void()> {};

TEST_F(ServerTest, TypedRegistrationUnpacksArgumentsAndPacksTheResult)
{
    // Changed on the loop's thread and read by the test once the reply has arrived, when the
    // handler is done.
    int resets = 0;
    // Registered under the name the client sends the request type under.
    server_.registerCommand<Korvanta::Communication::Math::Add>([](long long a, long long b) { return a + b; });
    server_.registerCommand<Hello>("Hello", [] { return std::string("hi"); });
    server_.registerCommand<Reset>("Reset", [&resets] { ++resets; });
    start();
    auto client = connect();
    // Arguments travel as a list with one node per parameter, and the result comes back as a
    // single node.
    EXPECT_EQ(client->call(1, "Math.Add", Pb::List({Pb::Int64({2}), Pb::Int64({3})})), "L[I32[100],I64[5]]");
    // A command without parameters does not look at what is sent, so the 9 goes unnoticed.
    EXPECT_EQ(client->call(2, "Hello", Pb::Int32({9})), "L[I32[100],S[\"hi\"]]");
    // A void result is sent as an empty node, so the client still gets a reply to wait for.
    EXPECT_EQ(client->call(3, "Reset"), "L[I32[100],I32[]]");
    EXPECT_EQ(resets, 1);
    // With a missing argument the handler is not called, and the client gets a TechnicalError
    // whose text is left open here.
    EXPECT_EQ(client->call(4, "Math.Add", Pb::List({Pb::Int64({2})})).substr(0, technical.size()), technical);
    // Argument types must match exactly: an Int32 is not widened to long long.
    EXPECT_EQ(client->call(5, "Math.Add", Pb::List({Pb::Int32({2}), Pb::Int64({3})})),
              technical + "\"std::bad_cast\"]]]");
}

// ---- ticks ----

struct CountingListener : TimerTickListener {
    // Atomic because the loop's thread counts while the test's thread reads.
    std::atomic<int> ticks{0};
    void onTimerTick() override { ++ticks; }
};

TEST_F(ServerTest, TicksReachServerAndSessionListenersWhileListening)
{
    CountingListener global;
    CountingListener other;
    CountingListener perSession;
    server_.addGlobalTimerTickListener(global);
    // Adds the same listener a second time. The listener called other is added once and serves as
    // the yardstick for the comparison below.
    server_.addGlobalTimerTickListener(global);
    server_.addGlobalTimerTickListener(other);
    server_.registerCommandImpl("Tick", [&perSession](ClientSession& session, RecursiveAttribute, Completion done) {
        session.addTimerTickListener(perSession);
        done(Korvanta::RPC::Detail::MakeReadyFuture(RecursiveAttribute()));
    });
    // Nothing runs the loop yet, so time passing must not cause a tick.
    std::this_thread::sleep_for(250ms);
    EXPECT_EQ(global.ticks, 0) << "no ticks before listen()";

    start();
    auto client = connect();
    client->call(1, "Tick");
    ASSERT_TRUE(EventuallyOnLoop(*thread_, [&] { return perSession.ticks >= 2; }));
    // Added twice, ticked once per tick.
    EXPECT_TRUE(thread_->onLoop([&] { return global.ticks == other.ticks; }));

    client.reset();
    ASSERT_TRUE(EventuallyOnLoop(*thread_, [this] { return server_.getNumberOfSessions() == 0; }));
    // Taken after the session is gone, so any later increase would come from a tick to an ended
    // session.
    const int sessionTicks = perSession.ticks;
    const int globalTicks = global.ticks;
    // Two more global ticks prove that the timer kept running. Without them, an unchanged session
    // count would say nothing.
    ASSERT_TRUE(EventuallyOnLoop(*thread_, [&] { return global.ticks >= globalTicks + 2; }));
    EXPECT_EQ(perSession.ticks, sessionTicks) << "an ended session is no longer ticked";

    thread_->onLoop([&] { server_.removeGlobalTimerTickListener(global); });
    // Removing a listener that is no longer registered must be accepted.
    server_.removeGlobalTimerTickListener(global);
}

// ---- listening ----

TEST_F(ServerTest, ListenFailuresAreThrown)
{
    start();
    Server other;
    // The port is already taken by the running server, so listen() throws on the calling thread
    // instead of entering its loop.
    EXPECT_THROW(other.listen("127.0.0.1", thread_->port()), boost::system::system_error);
    Server third;
    EXPECT_THROW(third.listen("not an address", 0), boost::system::system_error);
}

TEST_F(ServerTest, ErrorOfAPostedTaskLeavesListenAndStopsTheServer)
{
    start();
    EXPECT_TRUE(server_.is_running());
    EXPECT_NE(server_.localPort(), 0);
    // The task runs on the loop's thread, where its exception ends listen(). The thread helper
    // keeps it, and stop() below hands it to the test.
    server_.post_task([] { throw std::runtime_error("task failed"); });
    std::exception_ptr error = thread_->stop();
    ASSERT_NE(error, nullptr);
    pvtest::ExpectThrowMessage<std::runtime_error>([&] { std::rethrow_exception(error); }, "task failed");
    EXPECT_FALSE(server_.is_running());
    // The port is nonzero while listening and goes back to 0 once the server has stopped.
    EXPECT_EQ(server_.localPort(), 0);
}

TEST(ServerLifecycle, IsRunningUntilStopped)
{
    Server server;
    // True from construction on, so it does not mean that the server is listening already.
    EXPECT_TRUE(server.is_running());
    EXPECT_EQ(server.getNumberOfSessions(), 0u);
    server.stop();
    EXPECT_FALSE(server.is_running());
    // A repeated stop() must be harmless, even on a server that has not listened.
    server.stop();
    // A stopped loop is never restarted: listen() returns at once.
    server.listen("127.0.0.1", 0);
    EXPECT_FALSE(server.is_running());
}

} // namespace
