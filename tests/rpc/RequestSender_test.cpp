/*
 * Checks how requests sent through an object or a client become frames, and how replies come back
 * to the caller. The test plays the server: it starts a send, takes the frame with session.expect,
 * compares the arguments and writes a reply under the request's id. The same requests are sent
 * blocking, asynchronously, without return and in batches, which must agree on the wire form and
 * on errors. The last test counts calls to two installed hooks to tell take_ready, which skips
 * them, from get, which runs them.
 */
#include "RequestSender.h"

#include <chrono>
#include <cstdint>
#include <future>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "BareBatch.h"
#include "ClientObject.h"
#include "ExpectMessage.h"
#include "HexBytes.h"
#include "RawSession.h"
#include "Request.h"
#include "SendGate.h"
#include "WaitInterruption.h"

namespace Korvanta {
namespace Communication {
namespace Roster {

/// The names on an object's roster, by number.
struct Get : ObjectRequest<std::map<long long, std::string>()> {};
/// Puts a name on the roster.
struct Put : ObjectRequest<void(int, std::string)> {};
/// The rosters the server holds.
struct Count : Request<long long()> {};

} // namespace Roster
} // namespace Communication
} // namespace Korvanta

namespace {

using namespace std::chrono_literals;
using Korvanta::Communication::Batch;
using Korvanta::Communication::Bound;
using Korvanta::RPC::Client;
using Korvanta::RPC::RemoteId;
namespace Roster = Korvanta::Communication::Roster;
namespace Pb = pvtest::Pb;
using pvtest::ReceivedFrame;

// An object request gets the RemoteId put in front of its declared parameters; a plain request
// keeps its parameters as they are.
static_assert(std::is_same_v<Roster::Put::argument_type, std::tuple<RemoteId, int, std::string>>);
static_assert(std::is_same_v<Roster::Put::result_type, void>);
static_assert(std::is_same_v<Roster::Count::argument_type, std::tuple<>>);
static_assert(Korvanta::Communication::IsObjectRequest<Roster::Get>);
static_assert(!Korvanta::Communication::IsObjectRequest<Roster::Count>);

/// An object mirrored on the server as roster 42.
class RosterObject : public Korvanta::RPC::ClientObject<RosterObject> {
public:
    // The fixed identifier 42 is what the tests look for as the first argument.
    explicit RosterObject(Client& client) : ClientObject<RosterObject>(client, RemoteId(42)) {}
};

class RequestSenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The batch form travels under a name of its own, so it is listed beside the single one.
        ASSERT_TRUE(session.connect({"Roster.Get", "Roster.Get/Batch", "Roster.Put", "Roster.Count"}));
        roster = std::make_unique<RosterObject>(*session.client);
    }

    pvtest::RawSession session;
    // Declared after the session and so destroyed before it, because the object refers to the
    // session's client.
    std::unique_ptr<RosterObject> roster;
};

TEST_F(RequestSenderTest, AnObjectRequestCarriesTheObjectsIdentifierFirst)
{
    // The command name comes from the request type: its innermost namespace, a dot and the
    // struct's name.
    EXPECT_EQ("Roster.Put", Korvanta::RPC::Detail::CommandName<Roster::Put>());

    // send blocks until the reply arrives, so it runs on another thread while this one answers.
    // Called here directly it would wait for a reply that nobody writes.
    auto put = std::async(std::launch::async, [this] { roster->send<Roster::Put>(7, std::string("ada")); });
    ReceivedFrame request = session.expect("Roster.Put");
    EXPECT_EQ(Pb::List({Pb::Int64({42}), Pb::Int32({7}), Pb::Strings({"ada"})}), request.request().arguments);
    session.reply(request, Pb::List({}));
    // The result type is void, so an empty list is enough to complete the call.
    EXPECT_EQ(std::future_status::ready, put.wait_for(4s));

    // A plain request goes with its own arguments only.
    auto count = std::async(std::launch::async, [this] { return roster->send<Roster::Count>(); });
    request = session.expect("Roster.Count");
    EXPECT_EQ(Pb::List({}), request.request().arguments);
    session.reply(request, Pb::Int64({3}));
    EXPECT_EQ(3, count.get());

    auto async = roster->send_async<Roster::Get>();
    request = session.expect("Roster.Get");
    EXPECT_EQ(Pb::List({Pb::Int64({42})}), request.request().arguments);
    session.reply(request, Pb::List({Pb::Int64({1}), Pb::Strings({"ada"})}));
    EXPECT_EQ((std::map<long long, std::string>{{1, "ada"}}), async.get());

    // No reply is written for this one; the call returns without waiting for any.
    roster->send_no_return<Roster::Put>(8, std::string("bob"));
    request = session.expect("Roster.Put");
    EXPECT_EQ(Pb::List({Pb::Int64({42}), Pb::Int32({8}), Pb::Strings({"bob"})}), request.request().arguments);

    // A batch sends one column per argument, not one list per request: the identifiers 42 and 43
    // share a single INT64 node. The reply is a list with one map per object in the same order,
    // here an empty map for 42 and {2: "cy"} for 43.
    pvtest::BareBatch<Roster::Get> batch;
    roster->append_to(batch);
    batch.Emplace(RemoteId(43));
    auto batched = session.client->send_bound_async(batch.sent());
    request = session.expect("Roster.Get/Batch");
    EXPECT_EQ(Pb::List({Pb::Int64({42, 43})}), request.request().arguments);
    session.reply(request, Pb::List({Pb::List({Pb::Int64({}), Pb::Strings({})}),
                                     Pb::List({Pb::Int64({2}), Pb::Strings({"cy"})})}));
    EXPECT_EQ((std::vector<std::map<long long, std::string>>{{}, {{2, "cy"}}}), batched.get());
}

TEST_F(RequestSenderTest, AMalformedReplyRaisesItsDecodingErrorOnEveryRoad)
{
    // Remote errors would be translated; decoding errors must not reach the mapper.
    int mapped = 0;
    // The mapper replaces the error with one of its own and counts its calls, so an unwanted call
    // shows both in the error text and in the counter.
    session.client->setExceptionMapper([&mapped] {
        ++mapped;
        throw std::logic_error("translated");
    });
    const std::string mapLengths = "Deserialization failed for std::map: number of keys != number of values.";
    const struct {
        const char* name;
        std::string single; // reply payload to one object's request
        std::string batch;  // reply payload to the batch of one object
        std::string error;  // "<type>: <what>", or the type alone when the text is the runtime's
    } cases[] = {
        {"short list", Pb::List({Pb::Int32({100})}), Pb::List({Pb::Int32({100})}), "std::out_of_range"},
        {"wrong node kind", Pb::Reply(100, Pb::Strings({"x"})), Pb::Reply(100, Pb::Strings({"x"})),
         "std::bad_cast: std::bad_cast"},
        {"map of unequal lengths", Pb::Reply(100, Pb::List({Pb::Int64({1, 2}), Pb::Strings({"a"})})),
         Pb::Reply(100, Pb::List({Pb::List({Pb::Int64({1, 2}), Pb::Strings({"a"})})})),
         "std::runtime_error: " + mapLengths},
        {"error reply without a message", Pb::Reply(101, Pb::List({Pb::Strings({"TechnicalError"})})),
         Pb::Reply(101, Pb::List({Pb::Strings({"TechnicalError"})})), "std::out_of_range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Blocking: the request is answered while the caller waits.
        auto blocking = std::async(std::launch::async, [this] { return pvtest::ErrorText([this] { roster->send<Roster::Get>(); }); });
        ReceivedFrame request = session.expect("Roster.Get");
        // Writes the payload as a raw frame, since it need not be a well-formed reply. The id must
        // be that of the request, which ties the answer to the waiting call.
        session.peer.write(pvtest::Frame(request.id(), c.single));
        // Asynchronous.
        auto pending = roster->send_async<Roster::Get>();
        request = session.expect("Roster.Get");
        session.peer.write(pvtest::Frame(request.id(), c.single));
        // Batched.
        Batch<Bound<Roster::Get>> batch;
        // The batch holds just this one object, so its reply carries one result, and the error has
        // to surface from the whole batch.
        roster->append_to(batch);
        auto batched = session.client->send_bound_async(batch);
        request = session.expect("Roster.Get/Batch");
        session.peer.write(pvtest::Frame(request.id(), c.batch));

        const std::string errors[] = {blocking.get(), pvtest::ErrorText([&] { pending.get(); }), pvtest::ErrorText([&] { batched.get(); })};
        // Only the leading part is compared, so a row that gives the type alone accepts whatever
        // text the runtime adds.
        for (const std::string& error : errors)
            EXPECT_EQ(c.error, error.substr(0, c.error.size())) << error;
    }
    EXPECT_EQ(0, mapped);

    // A well-formed error reply still goes through the mapper, on every road alike.
    auto pending = roster->send_async<Roster::Get>();
    // Code 101 with both a type chain and a message is a complete error reply, unlike the last row
    // above, which lacks the message.
    session.reply(session.expect("Roster.Get"), Pb::Error({"TechnicalError"}, "lost"), 101);
    EXPECT_EQ("std::logic_error: translated", pvtest::ErrorText([&] { pending.get(); }));
    EXPECT_EQ(1, mapped);
}

// What a take of a reply runs: the installed wait check, and the gate's admissions of waits.
int checksRun = 0;
int waitsAdmitted = 0;
// Returns false every time, and with that answer the wait goes on to its normal result.
bool CountedCheck() noexcept
{
    ++checksRun;
    return false;
}
// Counts only the calls that announce a wait, so that other admissions do not disturb the number.
unsigned long long CountedEnter(const Korvanta::RPC::RequestSender&, bool waits)
{
    if (waits)
        ++waitsAdmitted;
    return 1;
}
void NoLeave(unsigned long long) noexcept {}

TEST_F(RequestSenderTest, AReplyThatIsThereIsTakenWithoutTheWaitCheckOrTheGate)
{
    using Korvanta::RPC::SendGate;
    using Korvanta::RPC::WaitInterruption;
    struct Case {
        const char* name;
        bool error;           // the server's error reply
        const char* outcome;  // what the take gives
    };
    const Case cases[] = {{"a value", false, "1:ada"}, {"an error", true, "std::logic_error: translated"}};
    session.client->setExceptionMapper([] { throw std::logic_error("translated"); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto pending = roster->send_async<Roster::Get>();
        const ReceivedFrame request = session.expect("Roster.Get");
        EXPECT_FALSE(pending.ready());
        // Asking too early throws but does not use up the future; the same one takes the reply
        // further down.
        EXPECT_THROW(pending.take_ready(), std::logic_error);  // not there yet: the future stays
        EXPECT_TRUE(pending.valid());
        if (c.error)
            session.reply(request, Pb::Error({"TechnicalError"}, "refused"), 101);
        else
            session.reply(request, Pb::List({Pb::Int64({1}), Pb::Strings({"ada"})}));
        ASSERT_EQ(std::future_status::ready, pending.wait_for(4s));  // runs no check
        EXPECT_TRUE(pending.ready());

        // On a thread of its own, where the check has never run and so is due at the first wait.
        checksRun = 0;
        waitsAdmitted = 0;
        // The hooks go in only after wait_for has seen the reply, so the counters cover the take
        // alone.
        WaitInterruption::Install(&CountedCheck);
        SendGate::Install(&CountedEnter, &NoLeave);
        std::string value;
        std::string error;
        // The thread is joined at once, so value and error can be read afterwards without a lock.
        std::thread([&] {
            error = pvtest::ErrorText([&] {
                for (const auto& [number, name] : pending.take_ready())
                    value += std::to_string(number) + ":" + name;
            });
        }).join();
        const std::string outcome = error == "no error" ? value : error;
        // The hooks are set through static functions and do not end with the session. They are
        // removed before the next row sends its request, which would otherwise run with them in
        // place.
        WaitInterruption::Install(nullptr);
        SendGate::Install(nullptr, nullptr);
        EXPECT_EQ(c.outcome, outcome);
        EXPECT_EQ(0, checksRun);
        EXPECT_EQ(0, waitsAdmitted);
        // Taking the reply uses up the future whether it gave a value or an error.
        EXPECT_FALSE(pending.valid());
        EXPECT_FALSE(pending.ready());
    }

    // get() of a reply that is there runs both, as every wait does.
    auto pending = roster->send_async<Roster::Get>();
    session.reply(session.expect("Roster.Get"), Pb::List({Pb::Int64({}), Pb::Strings({})}));
    ASSERT_EQ(std::future_status::ready, pending.wait_for(4s));
    checksRun = 0;
    waitsAdmitted = 0;
    WaitInterruption::Install(&CountedCheck);
    SendGate::Install(&CountedEnter, &NoLeave);
    std::string outcome;
    // Again a new thread, so that the check is due. On a thread that had already run it, the count
    // of 1 could not be relied on.
    std::thread([&] { outcome = pvtest::ErrorText([&] { pending.get(); }); }).join();
    WaitInterruption::Install(nullptr);
    SendGate::Install(nullptr, nullptr);
    EXPECT_EQ("no error", outcome);
    EXPECT_EQ(1, checksRun);
    EXPECT_EQ(1, waitsAdmitted);
}

} // namespace
