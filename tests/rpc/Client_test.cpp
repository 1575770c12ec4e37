/*
 * Drives an RPC client against a scripted peer over a local connection and checks both the bytes
 * it writes and what its callers get back. Most tests follow one path: issue a request, take its
 * frame at the peer, answer under the request's id, then read the future. Blocking calls run on a
 * helper thread, because the test thread plays the peer meanwhile. Later tests install a check
 * that waiting calls run between slices; it shares global flags with the tests and has to be
 * removed before the next test starts.
 */
#include "Client.h"

#include <atomic>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "BareBatch.h"
#include "BareClient.h"
#include "CapturedLog.h"
#include "ClientPeerSession.h"
#include "EchoRequest.h"
#include "FakeServer.h"
#include "HexBytes.h"
#include "MessageClient.h"
#include "RawPeer.h"
#include "UnknownCommand.h"

namespace {

using namespace std::chrono_literals;
using Korvanta::Communication::Batch;
using Korvanta::Communication::Bound;
using Korvanta::Logging::CRITICAL;
using Korvanta::Logging::ERROR;
using Korvanta::Logging::INFO;
using Korvanta::RPC::Client;
using pvtest::BareClient;
using Korvanta::RPC::Pack;
using Korvanta::RPC::RemoteId;
using Korvanta::RPC::MessageProtocol::MessageClient;
namespace Req = Korvanta::Communication::Test;
namespace Pb = pvtest::Pb;
using pvtest::EntriesOf;
using pvtest::Hex;
using pvtest::Ready;
using pvtest::ReceivedFrame;
using pvtest::SettledThreadCount;
using pvtest::ThreadCountSettledAt;
using pvtest::ToHex;
using Session = pvtest::ClientPeerSession;

// A mapper standing for the owner's translation: every error becomes a runtime_error
// "mapped <what>", and the calls are counted.
struct CountingMapper {
    // Held by shared pointer so that copies of this struct and the functions handed to a client
    // all count into the same atomic, whichever of them lives longest.
    std::shared_ptr<std::atomic<int>> calls = std::make_shared<std::atomic<int>>(0);

    std::function<void()> function() const
    {
        // Copies the pointer instead of capturing this, so the returned function keeps working
        // after the mapper object has gone.
        auto counter = calls;
        return [counter] {
            ++*counter;
            try {
                // Rethrows the exception being handled, so the function may only run inside a
                // catch block; with no active exception this statement ends the program. An error
                // not derived from std::exception is counted but leaves unchanged.
                throw;
            } catch (const std::exception& e) {
                throw std::runtime_error(std::string("mapped ") + e.what());
            }
        };
    }
};

// The error a future holds, as "<type>|<what>|<message or host:port>".
template <class F>
std::string ErrorOf(F& future)
{
    // Avoids a get() that could block the whole run when no reply comes; the returned text then
    // shows up as a mismatch in the caller's comparison.
    if (Ready(future).wait_for(0s) != std::future_status::ready)
        return "still waiting";
    // The std::exception handler has to stay last: the RPC errors derive from it too, and a
    // broader handler in front would swallow them and lose the host, port or message.
    try {
        future.get();
        return "no error";
    } catch (const MessageClient::ConnectionError& e) {
        return std::string("MessageClient::ConnectionError|") + e.what() + "|" + e.host + ":" +
               std::to_string(e.port);
    } catch (const Korvanta::RPC::Exception& e) {
        return std::string("RPC::Exception|") + e.what() + "|" + e.message();
    } catch (const std::exception& e) {
        return std::string("std::exception|") + e.what();
    }
}

TEST(Client, BlockingRequestTravelsAsAHandBuiltTree)
{
    Session s;
    ASSERT_TRUE(s.connect());
    // send does not return before its reply is in, so it runs on another thread while this one
    // reads the request and answers it.
    auto result = std::async(std::launch::async, [&] { return s.client->send<Req::Add>(2, 3); });
    // Each length byte in the expected payload counts what follows it. 0c is 12: the four bytes 08
    // 05 32 08 plus the eight letters of Test.Add. 10 is 16: the two bytes 08 01 plus two argument
    // entries of seven bytes each.
    ReceivedFrame const request = s.expect("Test.Add");
    // LIST [STRING ["Test.Add"], LIST [INT32 [2], INT32 [3]]]
    EXPECT_EQ(ToHex(request.payload), ToHex(Hex("08 01 12 0c 08 05 32 08") + "Test.Add" +
                                            Hex("12 10 08 01 12 05 08 02 1a 01 02 12 05 08 02 1a 01 03")));
    // The header opens with version 1, while flags and options stay zero. pvtest::Header takes the
    // same fields in the order version, flags, options, id, length.
    EXPECT_EQ(ToHex(request.header.substr(0, 4)), "01 00 00 00");
    s.reply(request, Pb::Int32({5}));
    EXPECT_EQ(Ready(result).get(), 5);
}

TEST(Client, AsyncRepliesInReverseOrderReachTheirOwnFutures)
{
    Session s;
    ASSERT_TRUE(s.connect());
    auto first = s.client->send_async<Req::Echo>("one");
    auto second = s.client->send_async<Req::Echo>(std::string("two"));
    ReceivedFrame const a = s.expect("Test.Echo");
    ReceivedFrame const b = s.expect("Test.Echo");
    EXPECT_EQ(a.request().arguments, Pb::List({Pb::Strings({"one"})}));  // written in issue order
    // Ids rise by one per request, and a reply finds its future by id alone. The peer therefore
    // answers b before a below, and neither future may receive the other's text.
    EXPECT_EQ(b.id(), a.id() + 1);
    s.reply(b, Pb::Strings({"second"}));
    // A reply flag other than bit 0 is not examined.
    s.peer.write(pvtest::Header(1, 0x02, 0, a.id(), 12 + Pb::Reply(100, Pb::Strings({"first"})).size()) +
                 Pb::Reply(100, Pb::Strings({"first"})));
    EXPECT_EQ(Ready(second).get(), "second");
    EXPECT_EQ(Ready(first).get(), "first");
}

TEST(Client, BatchOfThreeIsOneRequestWithThreeEntriesPerColumn)
{
    Session s;
    ASSERT_TRUE(s.connect());
    pvtest::BareBatch<Req::GetFrame> batch;
    batch.Emplace(RemoteId(1), 7);
    batch.Emplace(RemoteId(2), 8);
    batch.Emplace(RemoteId(3), 9);
    // Each column keeps the order of the Emplace calls, and the reply is read the same way: its
    // second string, "b", belongs to RemoteId(2) with argument 8.
    auto results = s.client->send_bound_async(batch.sent());
    ReceivedFrame const request = s.expect("Test.GetFrame/Batch");
    // LIST [STRING ["Test.GetFrame/Batch"], LIST [INT64 [1, 2, 3], INT32 [7, 8, 9]]]
    EXPECT_EQ(ToHex(request.payload), ToHex(Hex("08 01 12 17 08 05 32 13") + "Test.GetFrame/Batch" +
                                            Hex("12 14 08 01 12 07 08 03 22 03 01 02 03 12 07 08 02 1a 03 07 08 09")));
    s.reply(request, Pb::Strings({"a", "b", "c"}));
    EXPECT_EQ(Ready(results).get(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(s.peer.silentFor(100ms));  // one request for the three objects
}

TEST(Client, SendNoReturnSendsAndKeepsTheMapper)
{
    Session s;
    ASSERT_TRUE(s.connect());
    // The counter must stay at 0 through all three situations below: a remote error reply, an
    // unlisted command and a broken connection.
    CountingMapper mapper;
    s.client->setExceptionMapper(mapper.function());

    s.client->send_no_return<Req::Ping>();
    ReceivedFrame const request = s.expect("Test.Ping");
    EXPECT_EQ(ToHex(request.payload), ToHex(Hex("08 01 12 0d 08 05 32 09") + "Test.Ping" + Hex("12 02 08 01")));
    s.reply(request, Pb::Strings({"ignored"}), 101);  // nobody reads it

    // On a broken connection and for an unlisted command it returns quietly, without the mapper.
    s.peer.closeConnection();
    s.client->send_no_return<Req::Unlisted>();
    // The pause gives the client time to notice the close, so that the Ping below meets a
    // connection already broken rather than one that still looks open.
    std::this_thread::sleep_for(100ms);
    s.client->send_no_return<Req::Ping>();
    EXPECT_EQ(*mapper.calls, 0);
    auto restored = s.client->setExceptionMapper(&Client::DefaultExceptionMapper);
    auto probe = restored;  // the mapper installed before is still in place
    // probe rethrows the active exception and therefore has to be called from a handler. A
    // logic_error is not a runtime_error, so this passes only if the function handed back really
    // is the counting mapper's translation.
    EXPECT_THROW(
        {
            try {
                throw std::logic_error("x");
            } catch (...) {
                probe();
            }
        },
        std::runtime_error);
}

TEST(Client, ResultCodes)
{
    Session s;
    ASSERT_TRUE(s.connect());
    CountingMapper mapper;

    struct Case {
        std::string reply;        // the whole reply tree
        std::string error;        // ErrorOf the blocking request
        int mapperCalls;          // with the counting mapper installed
    };
    // The cases run in order on one connection and depend on their position. Entries 0 to 4 use
    // the mapper the client starts with; entry 5 installs the counting one, which stays in place
    // for entry 6. Inserting or moving an entry means adjusting the index tests in the loop.
    Case const cases[] = {
        {Pb::Reply(100, Pb::Strings({"v"})), "no error", 0},
        {Pb::Reply(101, Pb::Error({"DomainError", "ConfigError"}, "bad thing")),
         "RPC::Exception|ConfigError|bad thing", 0},
        {Pb::Reply(102, Pb::Strings({"v"})), "RPC::Exception|BadResultCode|102", 0},
        {Pb::Reply(-1, Pb::Strings({"v"})), "RPC::Exception|BadResultCode|-1", 0},
        {Pb::List({Pb::Int32({100})}), "std::exception|" + std::string(std::out_of_range("").what()), 0},
        {Pb::Reply(101, Pb::Error({"DomainError", "ConfigError"}, "bad thing")),
         "std::exception|mapped ConfigError", 1},
        {Pb::Reply(102, Pb::Strings({"v"})), "RPC::Exception|BadResultCode|102", 0},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        auto const& c = cases[i];
        SCOPED_TRACE(i);
        if (i == 5)
            s.client->setExceptionMapper(mapper.function());
        // The counter is never reset, so each case is judged by how much it grew.
        int const callsBefore = *mapper.calls;
        auto result = std::async(std::launch::async, [&] { return s.client->send<Req::Echo>("x"); });
        ReceivedFrame const request = s.expect("Test.Echo");
        // Written as a raw frame because each case brings a complete reply tree with its own
        // result code, and entry 4 has a code but no value behind it.
        s.peer.write(pvtest::Frame(request.id(), c.reply));
        std::string error = ErrorOf(result);
        // Entry 4 fails while reading the absent value. The standard library words that
        // out_of_range text differently depending on where it is thrown, so only the
        // "std::exception|" prefix is compared and the rest is taken over from the expectation.
        if (error.rfind("std::exception|", 0) == 0 && c.error.rfind("std::exception|", 0) == 0 && i == 4)
            error = c.error;  // the out_of_range text is the library's own
        EXPECT_EQ(error, c.error);
        // A remote error passes through the mapper exactly once. The unknown code 102 of entry 6
        // bypasses it, although the counting mapper is still installed by then.
        EXPECT_EQ(*mapper.calls - callsBefore, c.mapperCalls);
    }

    // A void result accepts any value; a remote error keeps its whole chain.
    auto ping = s.client->send_async<Req::Ping>();
    s.reply(s.expect("Test.Ping"), Pb::List({}));
    EXPECT_NO_THROW(Ready(ping).get());
    // Without this the counting mapper from entry 5 would still be active and would turn the
    // remote error into a runtime_error, losing the type chain checked below.
    s.client->setDefaultExceptionMapper();
    auto failing = s.client->send_async<Req::Ping>();
    s.reply(s.expect("Test.Ping"), Pb::Error({"A", "B", "C"}, "m"), 101);
    try {
        Ready(failing).get();
        ADD_FAILURE() << "no error";
    } catch (const Korvanta::RPC::Exception& e) {
        EXPECT_EQ(e.typeChain(), (std::vector<std::string>{"A", "B", "C"}));
        EXPECT_EQ(e.message(), "m");
    }
}

TEST(Client, UnlistedCommandFailsThroughTheMapperWithoutWritingAnything)
{
    Session s;
    // The client learns at connect time which commands the peer offers, here just these two.
    // hasCommand and the requests below are judged against that list.
    ASSERT_TRUE(s.connect({"Test.Echo", "Test.GetFrame"}));
    EXPECT_TRUE(s.client->hasCommand<Req::Echo>());
    EXPECT_TRUE(s.client->hasCommand<Bound<Req::GetFrame>>());
    EXPECT_FALSE(s.client->hasCommand<Batch<Bound<Req::GetFrame>>>());  // only the plain name is listed
    EXPECT_FALSE(s.client->hasCommand<Req::Add>());

    auto plain = s.client->send_async<Req::Add>(1, 2);
    EXPECT_EQ(ErrorOf(plain), "RPC::Exception|UnknownCommand|Test.Add");
    CountingMapper mapper;
    s.client->setExceptionMapper(mapper.function());
    // sendImpl takes a command name and packed arguments directly, so this shows that the list is
    // also consulted beneath the typed send functions.
    auto mapped = s.client->sendImpl("Test.Unlisted", Pack(std::make_tuple()));
    EXPECT_EQ(ErrorOf(mapped), "std::exception|mapped UnknownCommand");
    EXPECT_EQ(*mapper.calls, 1);
    EXPECT_TRUE(s.peer.silentFor(200ms));
}

TEST(Client, SetExceptionMapperReturnsTheOneItReplaced)
{
    Session s;
    ASSERT_TRUE(s.connect());
    CountingMapper first, second;
    s.client->setExceptionMapper(first.function());
    // replaced now holds the function of first. Installing it again further down must bring back
    // the same counter, which is why first ends with exactly one call.
    auto replaced = s.client->setExceptionMapper(second.function());
    {
        // Puts the default mapper in place for this block and the previous one back at its end;
        // the next request, mapped through second, confirms the restoration.
        Client::ScopedExceptionMapper scoped(*s.client, &Client::DefaultExceptionMapper);
        auto unmapped = s.client->send_async<Req::Unlisted>();
        EXPECT_EQ(ErrorOf(unmapped), "RPC::Exception|UnknownCommand|Test.Unlisted");
    }
    auto viaSecond = s.client->send_async<Req::Unlisted>();
    EXPECT_EQ(ErrorOf(viaSecond), "std::exception|mapped UnknownCommand");
    s.client->setExceptionMapper(replaced);
    auto viaFirst = s.client->send_async<Req::Unlisted>();
    EXPECT_EQ(ErrorOf(viaFirst), "std::exception|mapped UnknownCommand");
    EXPECT_EQ(*first.calls, 1);
    EXPECT_EQ(*second.calls, 1);

    // An asynchronous reply is decoded, and a remote error mapped, when get() is called.
    s.client->setDefaultExceptionMapper();
    auto later = s.client->send_async<Req::Ping>();
    s.reply(s.expect("Test.Ping"), Pb::Error({"TechnicalError"}, "late"), 101);
    // Waiting for the reply first fixes the order: it arrives while the default mapper is
    // installed, and the mapper set afterwards is still the one applied. Waiting therefore must
    // not decode the reply or map its error.
    ASSERT_EQ(later.wait_for(4s), std::future_status::ready);
    s.client->setExceptionMapper(first.function());
    EXPECT_EQ(ErrorOf(later), "std::exception|mapped TechnicalError");
}

TEST(Client, PeerClosingFailsPendingRequestsThenRefusesNewOnes)
{
    Session s;
    ASSERT_TRUE(s.connect());
    std::vector<std::future<std::string>> pending;
    for (int i = 0; i < 3; ++i)
        pending.push_back(s.add(i, i));
    // Taking all three frames first makes sure the requests were written and are waiting for
    // replies when the connection closes. Otherwise some of them might be refused as new requests
    // and fail in the other way shown below.
    for (int i = 0; i < 3; ++i)
        s.expect("Test.Add");
    s.peer.closeConnection();
    std::string const broken = "MessageClient::ConnectionError|ConnectionError|" + s.hostPort();
    for (auto& f : pending)
        EXPECT_EQ(ErrorOf(f), broken);

    // Requests made after the break are refused through the mapper. The ones already waiting
    // received their ConnectionError from the connection itself, untouched by any mapper.
    CountingMapper mapper;
    s.client->setExceptionMapper(mapper.function());
    auto late = s.add(1, 1);
    EXPECT_EQ(ErrorOf(late), "std::exception|mapped ConnectionError");
    s.client->setDefaultExceptionMapper();
    auto later = s.client->send_async<Req::Add>(1, 1);
    // A refused typed request reports an RPC::Exception with host and port as its message, whereas
    // the pending ones above carried MessageClient::ConnectionError with host and port as separate
    // fields.
    EXPECT_EQ(ErrorOf(later), "RPC::Exception|ConnectionError|" + s.hostPort());
    EXPECT_GE(*mapper.calls, 1);
}

TEST(Client, ConnectFailures)
{
    // Nothing listens on the port any more.
    unsigned short closedPort;
    {
        // The listener picks a port and releases it when this scope ends, which leaves a number
        // that was in use a moment ago and now has nobody behind it.
        pvtest::RawPeer gone;
        closedPort = gone.port();
    }
    try {
        BareClient client("127.0.0.1", closedPort, 2);
        ADD_FAILURE() << "connected";
    } catch (const Client::ConnectionTimeout& e) {
        EXPECT_STREQ(e.what(), "ConnectionTimeout");
        EXPECT_EQ(e.message(), "127.0.0.1:" + std::to_string(closedPort));
    }

    // Names under .invalid are reserved and never resolve, so this fails before any connection is
    // tried. The timeout handler stands first so that a ConnectionTimeout is noticed even where
    // the ConnectionError handler would accept it as well.
    try {
        BareClient client("host.invalid", 9002, 2);
        ADD_FAILURE() << "connected";
    } catch (const Client::ConnectionTimeout&) {
        ADD_FAILURE() << "a name that does not resolve is no timeout";
    } catch (const Client::ConnectionError& e) {
        EXPECT_EQ(e.message(), "host.invalid:9002");
    }
}

TEST(Client, CommandListFailures)
{
    struct Case {
        const char* name;
        // What the peer does with the command-list request once it has been read; the references
        // let a case answer it or close the connection.
        std::function<void(Session&, const ReceivedFrame&)> peer;
        std::string error;
    };
    Case const cases[] = {
        {"closed before answering", [](Session& s, const ReceivedFrame&) { s.peer.closeConnection(); },
         "MessageClient::ConnectionError|ConnectionError|"},
        {"never answers", [](Session&, const ReceivedFrame&) {}, "RPC::Exception|ConnectionTimeout|"},
        {"remote error",
         [](Session& s, const ReceivedFrame& r) { s.reply(r, Pb::Error({"TechnicalError"}, "no"), 101); },
         "RPC::Exception|TechnicalError|no"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        // Counted before any client exists, so a failed start has to bring the number back to
        // exactly this value.
        std::size_t const threads = SettledThreadCount();
        // Starting a client includes fetching the command list, so it happens in the background
        // while this thread accepts the connection and acts out the case.
        auto pending = s.startClient(1);
        ASSERT_TRUE(s.peer.accept());
        ReceivedFrame const request = s.expect("RPC.Server.GetCommands");
        c.peer(s, request);
        ASSERT_EQ(pending.wait_for(4s), std::future_status::ready);
        std::string expected = c.error;
        // Expectations ending in '|' still lack the peer's address. It is added here because each
        // case has a session of its own, whose port is not known when the table is built.
        if (expected.back() == '|')
            expected += s.hostPort();
        EXPECT_EQ(ErrorOf(pending), expected);
        EXPECT_EQ(ThreadCountSettledAt(threads), threads);  // the I/O thread is gone
    }
}

TEST(Client, DestroyingWithARequestPendingFailsItAndReturns)
{
    Session s;
    ASSERT_TRUE(s.connect());
    // Taken while the client is alive, so its I/O thread is included; once the client is gone, one
    // thread fewer is expected.
    std::size_t const threads = SettledThreadCount();
    auto pending = s.add(1, 2);
    s.expect("Test.Add");
    // Destruction runs on a helper thread so that the 4 s wait can tell a destructor that returns
    // from one that hangs on the unanswered request.
    auto destroyed = std::async(std::launch::async, [&] { s.client.reset(); });
    ASSERT_EQ(destroyed.wait_for(4s), std::future_status::ready);
    EXPECT_EQ(ErrorOf(pending), "MessageClient::ConnectionError|ConnectionError|" + s.hostPort());
    EXPECT_TRUE(s.peer.waitForClose());
    // Collecting the result finishes the helper thread as well, which would otherwise blur the
    // thread count taken next.
    destroyed.get();
    EXPECT_EQ(ThreadCountSettledAt(threads - 1), threads - 1);
}

TEST(Client, EachAnsweredRequestLogsOneTimingLine)
{
    pvtest::CapturedLog log(INFO);
    Session s;
    ASSERT_TRUE(s.connect());
    std::vector<std::future<std::string>> answered;
    for (int i = 0; i < 3; ++i)
        answered.push_back(s.add(i, 1));
    for (int i = 0; i < 3; ++i)
        s.reply(s.expect("Test.Add"), Pb::Int32({i + 1}));
    for (auto& f : answered)
        Ready(f).get();

    auto const lines = log.matching(INFO, "RPC: Test.Add ");
    ASSERT_EQ(lines.size(), 3u);
    // The prefix "RPC: Test.Add " is 14 characters and the suffix " us" is 3. For "RPC: Test.Add
    // 57 us", 19 characters long, the number is substr(14, 2), which gives "57".
    for (auto const& l : lines) {
        // "RPC: Test.Add <whole microseconds> us"
        std::string const number = l.substr(14, l.size() - 14 - 3);
        EXPECT_TRUE(!number.empty() && number.find_first_not_of("0123456789") == std::string::npos) << l;
        EXPECT_EQ(l.substr(l.size() - 3), " us") << l;
    }
    // Fetching the command list during connect is a request like the others and gets its own
    // timing line.
    EXPECT_EQ(log.matching(INFO, "RPC: RPC.Server.GetCommands ").size(), 1u);
}

TEST(Client, RefusedHeadersBreakTheConnection)
{
    struct Case {
        std::string header;
        const char* errorLine;
    };
    // The announced length includes the 12 header bytes, so 0 and 11 are too short, while the last
    // two exceed the limit of 104857588, which equals 100 MiB minus 12. The largest value a 32-bit
    // length can hold must be refused like the others and not wrap around.
    Case const cases[] = {
        {pvtest::Header(0, 0, 0, 1, 20), "RPC Error: unsupported version: 0"},
        {pvtest::Header(2, 0, 0, 1, 20), "RPC Error: unsupported version: 2"},
        {pvtest::Header(1, 0, 0x0100, 1, 20), "RPC Error: Unsupported Message options detected."},
        {pvtest::Header(1, 0, 0x0001, 1, 20), "RPC Error: Unsupported Message options detected."},
        {pvtest::Header(1, 0, 0, 1, 0), "RPC Error: Message is shorter than its header: 0"},
        {pvtest::Header(1, 0, 0, 1, 11), "RPC Error: Message is shorter than its header: 11"},
        {pvtest::Header(1, 0, 0, 1, 104857601), "RPC Error: Message exceeds maximum allowed length 104857601/104857588"},
        {pvtest::Header(1, 0, 0, 1, 0xFFFFFFFFu),
         "RPC Error: Message exceeds maximum allowed length 4294967295/104857588"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.errorLine);
        pvtest::CapturedLog log(ERROR);
        Session s;
        ASSERT_TRUE(s.connect());
        auto first = s.add(1, 1);
        auto second = s.add(2, 2);
        s.expect("Test.Add");
        s.expect("Test.Add");
        // With the 8 filler bytes the first four cases form a complete message of 12 + 8 = 20
        // bytes, so the version or the options alone can be the reason for refusal. The remaining
        // cases have to be refused on the announced length.
        s.peer.write(c.header + std::string(8, 'x'));
        std::string const broken = "MessageClient::ConnectionError|ConnectionError|" + s.hostPort();
        // The refused header names a single id, yet both waiting requests fail, because the error
        // ends the connection and not just one reply.
        EXPECT_EQ(ErrorOf(first), broken);
        EXPECT_EQ(ErrorOf(second), broken);
        EXPECT_TRUE(log.contains(ERROR, c.errorLine));
        EXPECT_TRUE(s.peer.waitForClose());
    }
}

TEST(Client, PeerAnnouncingMoreThanItSendsDoesNotHoldTheClient)
{
    Session s;
    ASSERT_TRUE(s.connect());
    std::size_t const threads = SettledThreadCount();
    auto pending = s.add(1, 1);
    ReceivedFrame const request = s.expect("Test.Add");
    // The length counts the 12 header bytes, so this announces 1048576 payload bytes. Only 100 of
    // them arrive before the peer closes, and the client must not go on waiting for the rest.
    s.peer.write(pvtest::Header(1, 0, 0, request.id(), 12 + (1u << 20)) + std::string(100, 'p'));
    s.peer.closeConnection();
    EXPECT_EQ(ErrorOf(pending), "MessageClient::ConnectionError|ConnectionError|" + s.hostPort());
    auto destroyed = std::async(std::launch::async, [&] { s.client.reset(); });
    ASSERT_EQ(destroyed.wait_for(4500ms), std::future_status::ready);
    destroyed.get();
    EXPECT_EQ(ThreadCountSettledAt(threads - 1), threads - 1);
}

TEST(Client, CompressedReplies)
{
    std::string const abcReply = Pb::Reply(100, Pb::Strings({"abc"}));
    // Three damaged variants come from the same good reply: one bit flipped inside the stream, one
    // flipped in the last byte, where the checksum ends, and the stream cut to 6 bytes. All three
    // have to end with the same reason in the log.
    std::string corrupt = pvtest::Deflate(abcReply);
    corrupt[4] = static_cast<char>(corrupt[4] ^ 0x20);
    std::string badChecksum = pvtest::Deflate(abcReply);
    badChecksum.back() = static_cast<char>(badChecksum.back() ^ 0x01);
    // The compressed form is small enough to pass the check on the announced length. Only the
    // inflated size, 105000000 bytes, exceeds 104857588, so the limit has to hold for the
    // decompressed data as well.
    std::string const bomb = pvtest::Deflate(std::string(105000000, '\0'));  // about 100 KB

    struct Case {
        const char* name;
        std::string payload;  // sent with flag bit 0 set
        const char* reason;   // of the CRITICAL line; null when the reply is good
    };
    Case const cases[] = {
        {"valid", pvtest::Deflate(Pb::Reply(100, Pb::Strings({std::string(30000, 'z')}))), nullptr},
        {"flipped bit", corrupt, "Data error occurred during decompression."},
        {"truncated", pvtest::Deflate(abcReply).substr(0, 6), "Data error occurred during decompression."},
        {"bad checksum", badChecksum, "Data error occurred during decompression."},
        {"bomb", bomb, "Decompressed data exceeds the limit of 104857588 bytes."},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        pvtest::CapturedLog log(ERROR);
        Session s;
        ASSERT_TRUE(s.connect());
        auto pending = s.client->send_async<Req::Echo>("x");
        s.peer.write(pvtest::Frame(s.expect("Test.Echo").id(), c.payload, 0x01));
        if (!c.reason) {
            EXPECT_EQ(Ready(pending).get(), std::string(30000, 'z'));
            continue;
        }
        // A payload that cannot be decompressed ends the whole connection. A reply that arrives
        // intact but cannot be decoded fails just its own request, as the malformed payloads
        // further down show.
        EXPECT_EQ(ErrorOf(pending), "MessageClient::ConnectionError|ConnectionError|" + s.hostPort());
        EXPECT_TRUE(log.contains(CRITICAL, std::string("RPC Error: Message decompression failed. Reason: ") + c.reason));
    }
}

TEST(Client, UnsolicitedRepliesAreLoggedAndSkipped)
{
    pvtest::CapturedLog log(ERROR);
    Session s;
    ASSERT_TRUE(s.connect());
    auto first = s.add(1, 1);
    ReceivedFrame const a = s.expect("Test.Add");
    // Just the id of this made-up frame matters, since the reply is addressed with it. An id 1000
    // above the latest request has not been issued yet, so no request can be waiting for it.
    s.reply(ReceivedFrame{pvtest::Header(1, 0, 0, a.id() + 1000, 12), ""}, Pb::Int32({-1}));
    s.reply(a, Pb::Int32({2}));
    s.reply(a, Pb::Int32({3}));  // a second reply to an answered request
    // Replies are handled in the order they arrive, so once this later request has been answered,
    // both stray replies before it have been processed and logged.
    auto second = s.add(2, 2);
    ReceivedFrame const b = s.expect("Test.Add");
    s.reply(b, Pb::Int32({4}));
    // s.add hands out the undecoded reply, hence the comparison with the whole tree including code
    // 100. The value has to be 2: the second reply to the same id, carrying 3, must not replace
    // it.
    EXPECT_EQ(Ready(first).get(), std::string(Pb::Reply(100, Pb::Int32({2}))));
    EXPECT_EQ(Ready(second).get(), std::string(Pb::Reply(100, Pb::Int32({4}))));
    EXPECT_EQ(log.matching(ERROR, "Client received response with unknown message id: "),
              (std::vector<std::string>{"Client received response with unknown message id: " + std::to_string(a.id() + 1000),
                                        "Client received response with unknown message id: " + std::to_string(a.id())}));
}

TEST(Client, MalformedReplyPayloadsFailOnlyTheirRequest)
{
    Session s;
    ASSERT_TRUE(s.connect());
    std::string const payloads[] = {
        Hex("ff ff ff ff 01 02 03"),  // not a message
        Hex("08 01 12 7f 08 02"),     // a list entry longer than the rest
        Pb::Strings({"x"}),           // a message, but not a list
    };
    for (auto const& payload : payloads) {
        SCOPED_TRACE(ToHex(payload));
        auto pending = s.client->send_async<Req::Echo>("x");
        s.peer.write(pvtest::Frame(s.expect("Test.Echo").id(), payload));
        // rfind with position 0 matches only at the very start, so this is a prefix test. It
        // requires a plain standard error rather than an RPC exception and leaves the wording
        // open.
        EXPECT_NE(ErrorOf(pending).rfind("std::exception|", 0), std::string::npos);
    }
    // The same connection serves one more request, which shows that none of the three payloads
    // broke it.
    auto good = s.client->send_async<Req::Echo>("x");
    s.reply(s.expect("Test.Echo"), Pb::Strings({"fine"}));
    EXPECT_EQ(Ready(good).get(), "fine");
}

TEST(Client, PersistentCallbackReceivesEveryReplyUntilRemoved)
{
    pvtest::CapturedLog log(ERROR);
    Session s;
    ASSERT_TRUE(s.connect());
    // The callback adds to replies while this thread waits for them, so each access to replies
    // holds this mutex.
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<std::string> replies;
    unsigned const id = s.client->sendImplWithPersistentCallback(
        "Test.Watch", Pack(std::make_tuple()), [&](Korvanta::RPC::Expected<std::string> reply) {
            std::lock_guard<std::mutex> lock(mutex);
            replies.push_back(reply.hasValue() ? reply.value() : "error");
            arrived.notify_all();
        });
    ReceivedFrame const request = s.expect("Test.Watch");  // not in the command list, sent anyway
    EXPECT_EQ(request.id(), id);
    // The registration survives a reply, so the same id can be answered repeatedly, and each
    // answer reaches the callback as an undecoded tree.
    s.reply(request, Pb::Int32({1}));
    s.reply(request, Pb::Int32({2}));
    {
        std::unique_lock<std::mutex> lock(mutex);
        ASSERT_TRUE(arrived.wait_for(lock, 4s, [&] { return replies.size() == 2; }));
    }
    // From here on the id is unknown. The third reply must end in the error log like any
    // unsolicited one, and waiting for that line proves it was handled before the connection is
    // closed.
    s.client->removePersistentCallback(id);
    s.reply(request, Pb::Int32({3}));
    EXPECT_TRUE(log.waitFor(ERROR, "Client received response with unknown message id: " + std::to_string(id), 1));
    s.peer.closeConnection();
    // This request can finish only once the client has dealt with the close. Waiting for it
    // ensures that an error delivered to the removed callback by mistake would already be in
    // replies when the list is compared.
    auto after = s.add(1, 1);
    ErrorOf(after);
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(replies, (std::vector<std::string>{Pb::Reply(100, Pb::Int32({1})), Pb::Reply(100, Pb::Int32({2}))}));
}

TEST(Client, RequestsRacingTheEndOfTheConnectionAllComplete)
{
    Session s;
    ASSERT_TRUE(s.connect());
    CountingMapper mapper;
    // Holds the issuers back until all have been launched, so that their 4 * 200 = 800 requests
    // compete with each other and with the close.
    std::atomic<bool> go{false};
    std::vector<std::future<std::vector<std::future<std::string>>>> issuers;
    for (int t = 0; t < 4; ++t)
        issuers.push_back(std::async(std::launch::async, [&, t] {
            std::vector<std::future<std::string>> futures;
            while (!go)
                std::this_thread::yield();
            for (int i = 0; i < 200; ++i)
                futures.push_back(s.add(i, t));
            return futures;
        }));
    go = true;
    // Break the connection while the requests are being issued, and swap the mapper meanwhile.
    ReceivedFrame frame;
    // Reading one frame shows that requests have started to flow, so the close lands among them
    // and not before the first.
    s.peer.read(frame);
    s.peer.closeConnection();
    for (int i = 0; i < 50; ++i) {
        // Each round installs the counting mapper and then puts back the one it replaced, while
        // the issuers may be using either for their failures.
        auto previous = s.client->setExceptionMapper(mapper.function());
        s.client->setExceptionMapper(previous);
    }
    for (auto& issuer : issuers) {
        ASSERT_EQ(issuer.wait_for(10s), std::future_status::ready);
        for (auto& f : issuer.get()) {
            ASSERT_EQ(f.wait_for(4s), std::future_status::ready) << "a request was left waiting";
            // Which error a request meets depends on when the break reached it. Either way is
            // accepted; what counts is that its future became ready.
            try {
                f.get();
            } catch (const std::exception&) {
            }
        }
    }
}

TEST(Client, DestroyingWritesTheRequestsAlreadyQueued)
{
    // Fire-and-forget requests issued right before the client goes (a server object's removal
    // while its parent is torn down) still reach the server.
    pvtest::FakeServer server;
    auto client = std::make_unique<BareClient>("127.0.0.1", server.port(), 4);
    std::string const large(20000, 'x');  // frames large enough to queue behind each other
    constexpr int requests = 40;
    for (int i = 0; i < requests; ++i)
        client->send_no_return<Korvanta::Communication::Echo>(std::to_string(i) + large);
    // No futures are kept for these requests, so the client itself could not report a lost one.
    // The server's log is the only place where it would show.
    client.reset();

    // The command-list request and every queued request.
    EXPECT_EQ(server.waitLog(1 + requests, 10s), static_cast<std::size_t>(1 + requests));
    std::vector<std::string> const commands = server.loggedCommands();
    EXPECT_EQ(std::count(commands.begin(), commands.end(), "Echo"), requests);
}

TEST(Client, DestroyingEndsTheStreamOnceTheQueuedRequestsAreWritten)
{
    // Requests queued together with the close leave in one go; the client then ends its side of
    // the stream at once, while the peer still keeps its own open, instead of waiting out its
    // bound for a write completion that a write done at once never brings.
    Session s;
    ASSERT_TRUE(s.connect());
    std::string const large(20000, 'x');
    constexpr int requests = 40;
    for (int i = 0; i < requests; ++i)
        s.client->send_no_return<Req::Echo>(std::to_string(i) + large);
    // Destruction runs beside the test thread, which has to keep reading the queued frames and
    // hold its own side open while the client finishes.
    std::thread destroyer([&s] { s.client.reset(); });
    // Everything the client sent arrives first, then the end of its stream.
    EXPECT_TRUE(s.peer.waitForClose(2000ms));
    // The peer closes only after the client's end of stream has been observed, so that end cannot
    // have been a reaction to the peer closing.
    s.peer.closeConnection();
    destroyer.join();
}

TEST(Client, SoakLeavesThreadsAndDescriptorsAsTheyWere)
{
    pvtest::FakeServer server;
    // Hold is offered to clients but its replies are withheld, which gives the cycles below a
    // request that is certain to be pending at destruction.
    server.withhold("Hold");
    server.advertise({"Hold"});
    // Both baselines are taken with the server running and before the first client, so the
    // server's own threads and descriptors do not count as leftovers.
    std::size_t const threads = SettledThreadCount();
    std::size_t const descriptors = EntriesOf("/proc/self/fd");

    {
        BareClient client("127.0.0.1", server.port(), 4);
        int answered = 0;
        std::vector<Korvanta::RPC::Future<std::tuple<std::string>>> window;
        // The count advances in the inner loop, which issues up to 256 requests before any reply
        // is awaited. After 390 full windows, 99840 requests, the last window holds the remaining
        // 160.
        for (int sent = 0; sent < 100000;) {
            window.clear();
            for (int i = 0; i < 256 && sent < 100000; ++i, ++sent)
                window.push_back(client.send_async<Korvanta::Communication::Echo>(std::to_string(sent)));
            for (auto& reply : window) {
                ASSERT_EQ(reply.wait_for(10s), std::future_status::ready);
                // answered runs on across windows and follows the order of issue, so a reply
                // delivered to the wrong future is noticed by its text.
                EXPECT_EQ(std::get<0>(reply.get()), std::to_string(answered++));
            }
        }
    }

    for (int cycle = 0; cycle < 100; ++cycle) {
        SCOPED_TRACE(cycle);
        auto client = std::make_unique<BareClient>("127.0.0.1", server.port(), 4);
        if (cycle % 4 == 0) {
            // Destroyed with requests pending: they fail, nothing is left behind.
            auto pending = client->sendImpl("Hold", Pack(std::make_tuple()));
            auto answered = client->send_async<Korvanta::Communication::Echo>("x");
            // Requests are written in issue order, so an answer to this Echo means that Hold went
            // out before it and is truly waiting when the client is destroyed.
            ASSERT_EQ(answered.wait_for(4s), std::future_status::ready);
            client.reset();
            EXPECT_EQ(ErrorOf(pending).rfind("MessageClient::ConnectionError|", 0), 0u);
        } else {
            EXPECT_EQ(std::get<0>(client->send<Korvanta::Communication::Echo>("y")), "y");
        }
    }

    EXPECT_EQ(ThreadCountSettledAt(threads), threads);
    EXPECT_EQ(EntriesOf("/proc/self/fd"), descriptors);
}

} // namespace

namespace Interruption {

using Korvanta::RPC::WaitInterruption;

// The check the tests install: ends waits while `stop` is set, and counts its calls.
std::atomic<bool> stop{false};
std::atomic<int> calls{0};
bool Check() noexcept
{
    ++calls;
    return stop.load();
}

// Installs Check while it lives.
struct Installed {
    // The flags are cleared before installing, because a stop left over from an earlier case would
    // end the next wait at its first check.
    Installed()
    {
        stop = false;
        calls = 0;
        // Installed by the test thread, the check also applies to waits on the helper threads,
        // which is where the waiting calls of these tests run.
        WaitInterruption::Install(&Check);
    }
    // Removes the check again, so that waits in later tests cannot be interrupted by it.
    ~Installed() { WaitInterruption::Install(nullptr); }
};

// "interrupted", or the value or error of the wait.
template <class F>
std::string OutcomeOf(F wait)
{
    try {
        // The prefix keeps a returned text apart from the other outcomes: a reply saying
        // "interrupted" would read "value interrupted".
        return "value " + wait();
    } catch (const WaitInterruption::Interrupted&) {
        return "interrupted";
    } catch (const Client::ConnectionTimeout& e) {
        return std::string("timeout ") + e.message();
    } catch (const std::exception& e) {
        return std::string("error ") + e.what();
    }
}

// How a wait that ended early ended (OutcomeOf), and its request, left without a reply.
struct EndedEarly {
    std::string outcome;
    ReceivedFrame request;
};

// Runs `wait` on its own thread (Check installed when `withCheck`), takes its request of
// `command` at the peer, then ends the wait with `end`.
EndedEarly EndEarly(Session& s, const std::string& command, bool withCheck, const std::function<std::string()>& wait,
                    const std::function<void()>& end)
{
    // Lives until this function returns, which is after the waiting thread has delivered its
    // outcome, so the check stays in place for the whole wait.
    std::optional<Installed> check;
    if (withCheck)
        check.emplace();
    auto waiting = std::async(std::launch::async, wait);
    // The wait is ended only after its request has been read at the peer. The caller thus always
    // gives up on a request that is really out and can still be answered late.
    EndedEarly ended{{}, s.expect(command)};
    end();
    EXPECT_EQ(waiting.wait_for(4s), std::future_status::ready);
    ended.outcome = waiting.get();
    // Reset here as well as on installation, because end may set the flag in a case that has no
    // check installed.
    stop = false;
    return ended;
}

// Makes `call` on its own thread and answers its request of `command` with `reply`: how the call
// ended (OutcomeOf). Its request is the next frame the peer reads.
std::string AnsweredNext(Session& s, const std::string& command, const std::function<std::string()>& call,
                         const std::string& reply)
{
    auto next = std::async(std::launch::async, [&] { return OutcomeOf(call); });
    // The peer takes whatever frame comes next, so one that the client sent on its own account,
    // ahead of the call's request, would be noticed here.
    s.reply(s.expect(command), reply);
    EXPECT_EQ(next.wait_for(4s), std::future_status::ready);
    return next.get();
}

} // namespace Interruption

TEST(Client, WaitsThatEndEarlyDropTheLateReplyAndLeaveTheConnectionUsable)
{
    using Interruption::OutcomeOf;
    pvtest::CapturedLog log(ERROR);
    Session s;
    ASSERT_TRUE(s.connect());
    auto echo = [&s](const std::string& text) { return s.client->send<Req::Echo>(text); };

    struct Case {
        const char* name;
        bool withCheck;                     // Interruption::Check installed
        std::function<std::string()> wait;  // issues "Test.Echo" and waits for it
        std::function<void()> end;          // ends the wait, once the request is out
        std::string outcome;
    };
    const Case cases[] = {
        {"deadline passes", false,
         [&] {
             // No reply is sent and nothing sets stop in this case, so the call can end only
             // through this 300 ms deadline.
             Client::ScopedDeadline deadline(*s.client, Client::Clock::now() + 300ms);
             // A later deadline inside it does not extend it.
             Client::ScopedDeadline later(*s.client, Client::Clock::now() + 60s);
             return OutcomeOf([&] { return echo("late"); });
         },
         [] {}, "timeout " + s.hostPort()},
        {"installed check ends sendAndWait", true,
         [&] { return OutcomeOf([&] { return echo("late"); }); },
         [] { Interruption::stop = true; }, "interrupted"},
        {"installed check ends Future::get", true,
         [&] {
             // The request is issued outside OutcomeOf, so an interruption can be recorded only
             // from the wait inside get().
             auto future = s.client->send_async<Req::Echo>("late");
             return OutcomeOf([&] { return future.get(); });
         },
         [] { Interruption::stop = true; }, "interrupted"},
    };
    // The cases share one connection, so each also builds on the late reply that the case before
    // it left behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Interruption::EndedEarly ended = Interruption::EndEarly(s, "Test.Echo", c.withCheck, c.wait, c.end);
        EXPECT_EQ(ended.outcome, c.outcome);

        // The late reply is dropped; the next request gets its own.
        s.reply(ended.request, Pb::Strings({"late"}));
        EXPECT_EQ(Interruption::AnsweredNext(s, "Test.Echo", [&] { return echo("next"); }, Pb::Strings({"next"})),
                  "value next");
    }
    // The client has to remember the id of an abandoned request until its reply arrives. If it
    // forgot the id at once, the late reply would be logged as having an unknown message id.
    EXPECT_TRUE(log.lines().empty());  // no reply went astray
}

namespace Korvanta::Communication::Test {
// Carries the identifier of the object as its argument: undoing the creation that returned 41
// sends the list [INT64 [41]].
struct Destroy : ObjectRequest<void()> {};
/// A creation that names its undo.
struct Create : Request<RPC::RemoteId(std::string)>, UndoneBy<Destroy> {};
} // namespace Korvanta::Communication::Test

// A client whose peer also lists the creation above and its undo.
::testing::AssertionResult ConnectWithCreation(Session& s)
{
    // The undo has to be offered by the peer too, since an ordinary request whose command is not
    // listed is never written.
    std::vector<std::string> commands = pvtest::TestCommands;
    commands.insert(commands.end(), {"Test.Create", "Test.Destroy"});
    return s.connect(commands);
}

TEST(Client, ACreationWhoseCallerStoppedWaitingIsUndoneOnceItsLateReplyBringsTheIdentifier)
{
    using Interruption::OutcomeOf;
    Session s;
    ASSERT_TRUE(ConnectWithCreation(s));
    auto create = [&s] { return s.client->send<Req::Create>("made").toString(); };

    struct Case {
        const char* name;
        bool withCheck;                     // Interruption::Check installed
        std::function<std::string()> wait;  // issues "Test.Create" and stops waiting for it
        std::string outcome;
        std::string reply;                  // the late reply's value
        std::int32_t code;
        std::optional<long long> undone;    // the identifier destroyed, if any
    };
    // The first three creations succeed too late and bring the identifiers 41, 42 and 43, each of
    // which has to be destroyed. The last one is refused, so there is no identifier and nothing to
    // undo.
    const Case cases[] = {
        {"deadline passes", false,
         [&] {
             Client::ScopedDeadline deadline(*s.client, Client::Clock::now() + 200ms);
             return OutcomeOf(create);
         },
         "timeout " + s.hostPort(), Pb::Int64({41}), 100, 41},
        {"installed check ends sendAndWait", true, [&] { return OutcomeOf(create); }, "interrupted", Pb::Int64({42}),
         100, 42},
        {"installed check ends Future::get, the future then dropped", true,
         [&] {
             // The future is local to this function and gone before the late reply is sent, so the
             // undo cannot depend on anyone still holding it.
             auto future = s.client->send_async<Req::Create>("made");
             return OutcomeOf([&] { return future.get().toString(); });
         },
         "interrupted", Pb::Int64({43}), 100, 43},
        {"the server refuses it", true, [&] { return OutcomeOf(create); }, "interrupted",
         Pb::Error({"ConfigError"}, "no room"), 101, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Setting stop has no effect in the deadline case, where no check is installed and the
        // wait ends by itself after 200 ms.
        const Interruption::EndedEarly ended =
            Interruption::EndEarly(s, "Test.Create", c.withCheck, c.wait, [] { Interruption::stop = true; });
        EXPECT_EQ(ended.outcome, c.outcome);

        // The caller has already given up when the reply goes out, so the client itself has to
        // read the identifier from it and issue the undo: a reply of 41 leads to Test.Destroy for
        // 41.
        s.reply(ended.request, c.reply, c.code);
        if (c.undone) {
            ReceivedFrame const undo = s.expect("Test.Destroy");
            EXPECT_EQ(ToHex(undo.request().arguments), ToHex(Pb::List({Pb::Int64({*c.undone})})));
            s.reply(undo, Pb::List({}));
        }
        // Nothing else follows: the next request is the next frame.
        const auto ping = [&s] {
            s.client->send<Req::Ping>();
            return std::string();
        };
        // ping returns an empty string, so a normal answer reads "value " with nothing after it.
        EXPECT_EQ(Interruption::AnsweredNext(s, "Test.Ping", ping, Pb::List({})), "value ");
    }
}

TEST(Client, ALateReplyOfACreationAfterItsClientIsGoneUndoesNothing)
{
    Session s;
    ASSERT_TRUE(ConnectWithCreation(s));
    // Wrapped in an optional so that the future can be dropped at a chosen moment, after the
    // client has been destroyed.
    std::optional<Korvanta::RPC::Future<RemoteId>> future(s.client->send_async<Req::Create>("made"));
    ReceivedFrame const late = s.expect("Test.Create");
    auto destroyed = std::async(std::launch::async, [&] { s.client.reset(); });
    s.reply(late, Pb::Int64({44}));  // the reply races the end of the connection
    ASSERT_EQ(destroyed.wait_for(8s), std::future_status::ready);
    future.reset();  // given up after the client went: nothing to send, nothing touched
    ReceivedFrame frame;
    // Reads what is left until no further frame comes within 200 ms. Whichever side won the race,
    // an undo must not be among the frames.
    while (s.peer.read(frame, 200ms))
        EXPECT_NE(frame.request().command, "Test.Destroy");
}

TEST(Client, AnInstalledCheckRunsBetweenTheSlicesOfAWaitThatGoesOn)
{
    Session s;
    ASSERT_TRUE(s.connect());
    // stop stays false here, so the check only counts its calls and lets the wait continue.
    Interruption::Installed installed;
    auto waiting = std::async(std::launch::async, [&] { return s.client->send<Req::Echo>("x"); });
    ReceivedFrame const request = s.expect("Test.Echo");
    // A slice is 20 ms: the check runs again and again while the reply is awaited.
    for (auto const limit = std::chrono::steady_clock::now() + 10s;
         Interruption::calls < 3 && std::chrono::steady_clock::now() < limit;)
        std::this_thread::sleep_for(1ms);
    EXPECT_GE(Interruption::calls, 3);
    // A zero wait merely asks for the state: the call must still be blocked, although the check
    // has run at least three times.
    EXPECT_EQ(waiting.wait_for(0s), std::future_status::timeout) << "the call went on while the reply was awaited";
    s.reply(request, Pb::Strings({"z"}));
    EXPECT_EQ(Ready(waiting).get(), "z");
}

namespace Interruption {

// What a signal handler that removes objects does to a waiting call: the objects that hold the
// call's future and its connection are destroyed during the check, which reports them gone.
struct Victim {
    std::unique_ptr<Session> session;
    std::unique_ptr<Korvanta::RPC::Future<std::string>> future;
};
// A global because the check is a plain function without arguments and has no other way to reach
// the objects it destroys.
Victim* victim = nullptr;
bool RemovingCheck() noexcept
{
    // The future is given up while its session still exists, and both go inside the very wait that
    // called this check.
    victim->future.reset();
    victim->session.reset();
    // Returning true by itself only ends the wait. This report makes the resulting Interrupted
    // exception say that the objects are gone, so the code it passes through knows not to touch
    // them.
    WaitInterruption::ReportObjectsGone();
    return true;
}

} // namespace Interruption

TEST(Client, EndingTheConnectionTellsEveryReplyStillHeldInsteadOfFreeingIt)
{
    Session s;
    ASSERT_TRUE(s.connect());
    auto future = s.client->send_async<Req::Echo>("x");
    s.expect("Test.Echo");
    // Held directly through a shared pointer next to the typed future above, so that both ways of
    // keeping a reply beyond the client's life are covered.
    std::shared_ptr<Korvanta::RPC::PendingReply> const raw =
        s.client->sendPendingImpl("Test.Echo", Pack(Req::Echo::argument_type("y")));
    s.expect("Test.Echo");
    auto destroyed = std::async(std::launch::async, [&] { s.client.reset(); });
    ASSERT_EQ(destroyed.wait_for(4s), std::future_status::ready);
    destroyed.get();
    // The replies outlive the connection; each holds the connection's end as its error.
    EXPECT_TRUE(future.wait_until(Client::Clock::now() + 1s));
    EXPECT_THROW(future.get(), MessageClient::ConnectionError);
    // The end of the connection counts as an outcome, so wait returns true even though no reply
    // came, and take() then throws the stored error.
    ASSERT_TRUE(raw->wait(Client::Clock::now() + 1s, nullptr));
    EXPECT_THROW(raw->take(), MessageClient::ConnectionError);
}

TEST(Client, AWaitWhoseCheckRemovedItsOwnersEndsWithoutTouchingThem)
{
    using Interruption::victim;
    using Interruption::Victim;
    using Korvanta::RPC::WaitInterruption;
    struct Case {
        const char* name;
        std::function<void(Korvanta::RPC::Future<std::string>&)> wait;
    };
    const Case cases[] = {
        {"Future::get", [](Korvanta::RPC::Future<std::string>& f) { f.get(); }},
        {"Future::wait_until",
         [](Korvanta::RPC::Future<std::string>& f) { f.wait_until(Client::Clock::now() + 10s); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Victim held;
        held.session = std::make_unique<Session>();
        ASSERT_TRUE(held.session->connect());
        held.future = std::make_unique<Korvanta::RPC::Future<std::string>>(
            held.session->client->send_async<Req::Echo>("never answered"));
        held.session->expect("Test.Echo");
        // Set before the check is installed, because RemovingCheck dereferences this pointer
        // without testing it.
        victim = &held;
        WaitInterruption::Install(&Interruption::RemovingCheck);
        bool objectsGone = false;
        try {
            // The future is freed by the check, in the middle of this call (the sanitizer tree
            // reports any touch after that).
            c.wait(*held.future);
            ADD_FAILURE() << "the wait went on";
        } catch (const WaitInterruption::Interrupted& interrupted) {
            // Copied out so that the result can be examined after the check has been removed.
            objectsGone = interrupted.ObjectsGone();
        }
        // Removed before victim is cleared. In the reverse order there would be a moment in which
        // an installed check could dereference a null pointer.
        WaitInterruption::Install(nullptr);
        victim = nullptr;
        EXPECT_TRUE(objectsGone);
        // Both pointers being empty proves that the check did run and destroyed the objects during
        // the wait, so the outcome above was not reached some other way.
        EXPECT_FALSE(held.future);
        EXPECT_FALSE(held.session);
    }
}
