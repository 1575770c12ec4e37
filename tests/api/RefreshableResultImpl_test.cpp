/*
 * Checks the code that gives a result class its batch refresh: RefreshObjects sends one batch for
 * a list of objects, and accepting its reply hands the values to the objects by position. The
 * first tests use meters on a fake server to show which objects have changed after an error, a
 * reply of the wrong length or an object of the wrong type. The last one answers by hand from a
 * raw peer and compares the errors of a single refresh with those of a batch, using a result whose
 * value is a map.
 */
#include "RefreshableResultImpl.h"

#include <chrono>
#include <future>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "ClientObject.h"
#include "ExpectMessage.h"
#include "RPCException.h"
#include "RawSession.h"
#include "RefreshTestResults.h"
#include "Request.h"

namespace Korvanta {
namespace Communication {
namespace Roster {

/// The names on a roster, by number.
struct Get : ObjectRequest<std::map<long long, std::string>()> {};

} // namespace Roster
} // namespace Communication
} // namespace Korvanta

namespace {

using API::AbstractRefreshableResult;
using pvtest::GaugeResult;
using pvtest::MeterResult;
using pvtest::ResultServer;

class RefreshableResultImplTest : public ::testing::Test {
protected:
    RefreshableResultImplTest()
        : server(true), first(owner, *server.client, 1), second(owner, *server.client, 2),
          third(owner, *server.client, 3)
    {
    }

    std::vector<long long> values() const { return {first.value, second.value, third.value}; }

    /// Sends the batch of the three meters and accepts its reply.
    void refreshAndAccept()
    {
        // The two steps are joined here, so an error from either one reaches the test through this
        // single call.
        MeterResult::RefreshObjects(*server.carrier, {&first, &second, &third})->AcceptResults();
    }

    // Server and owner come before the meters because members are built in order of declaration
    // and the meters are given references to both.
    ResultServer server;
    pvtest::MeasuredObject owner;
    MeterResult first, second, third;
};

TEST_F(RefreshableResultImplTest, ARemoteErrorOfTheBatchUpdatesNoObject)
{
    server.fake.fail("Meter.GetResult/Batch", {"TechnicalError"}, "counters lost");
    // The error arrives with the reply and is raised on accepting, before any value is handed out,
    // so all three meters keep -1.
    EXPECT_THROW(refreshAndAccept(), Korvanta::RPC::Exception);
    EXPECT_EQ((std::vector<long long>{-1, -1, -1}), values());
}

TEST_F(RefreshableResultImplTest, ReplyValuesAreMatchedByPosition)
{
    // Fewer values than objects: the objects without a value stay as they are.
    server.fake.reply("Meter.GetResult/Batch", "I64[5]");
    refreshAndAccept();
    // The missing values raise no error, so a caller cannot tell from the call alone that two
    // meters were not updated.
    EXPECT_EQ((std::vector<long long>{5, -1, -1}), values());

    // More values than objects: every object is updated before the surplus is refused.
    server.fake.reply("Meter.GetResult/Batch", "I64[6,7,8,9]");
    // 6, 7 and 8 are handed out first; only the 9, which has no object, raises the error. An
    // exception here therefore does not mean that nothing has changed.
    EXPECT_THROW(refreshAndAccept(), std::out_of_range);
    EXPECT_EQ((std::vector<long long>{6, 7, 8}), values());
}

TEST_F(RefreshableResultImplTest, AnObjectOfAnotherTypeIsRefusedBeforeTheBatchIsSent)
{
    GaugeResult gauge(owner, *server.client, 4, 10);
    // The meter in front is of the right type, yet it is not sent either: the list is checked as a
    // whole first.
    EXPECT_THROW(MeterResult::RefreshObjects(*server.carrier, {&first, &gauge}), std::bad_cast);
    EXPECT_THROW(MeterResult::RefreshObjects(*server.carrier, {&first, nullptr}), std::bad_cast);
    EXPECT_TRUE(server.newRequests().empty());

    // An empty list sends nothing and leaves nothing to accept.
    MeterResult::RefreshObjects(*server.carrier, {})->AcceptResults();
    EXPECT_TRUE(server.newRequests().empty());
}

TEST_F(RefreshableResultImplTest, AReplyForAnObjectOfAnotherTypeIsRefused)
{
    GaugeResult gauge(owner, *server.client, 4, 10);
    server.fake.reply("Meter.GetResult/Batch", "I64[5,6]");
    // Sends an empty batch directly, which goes round the type check of RefreshObjects and lets
    // the wrong object meet the reply itself.
    MeterResult::BatchReply reply = server.client->send_bound_async(MeterResult::Batch());
    EXPECT_THROW(MeterResult::AcceptResults({&first, &gauge}, reply), std::bad_cast);
    // The values are applied one at a time: the meter has taken its 5 before the gauge in second
    // place is refused, and it keeps it.
    EXPECT_EQ(5, first.value);
}

/// A result whose reply is a map, refreshed from a raw peer that the test answers by hand.
class RosterResult : public AbstractRefreshableResult,
                     public API::RefreshableResultImpl<RosterResult, Korvanta::Communication::Roster::Get>,
                     public Korvanta::RPC::ClientObject<RosterResult> {
public:
    RosterResult(API::AbstractObject& owner, Korvanta::RPC::Client& client)
        : AbstractRefreshableResult(owner, "RosterResult"), ClientObject<RosterResult>(client, Korvanta::RPC::RemoteId(9))
    {
        // Ties the type to its batch function, so that a bulk refresh can find it by typeid.
        API::Detail::RegisterRefreshFunction(typeid(RosterResult), &RefreshObjects);
    }
    bool Initialize() override { return AbstractObject::Initialize(); }
    bool Finalize() override { return AbstractObject::Finalize(); }
    // Waits for the reply and passes it to AcceptResult. If the reply cannot be read, `send`
    // throws first and `value` stays as it was.
    void RefreshImpl() override { AcceptResult(send<Korvanta::Communication::Roster::Get>()); }
    void AppendToBatch(Batch& batch) { append_to(batch); }
    void AcceptResult(const std::map<long long, std::string>& names) { value = names; }

    std::map<long long, std::string> value;
};

TEST(RefreshableResultMalformedTest, AMalformedReplyRaisesTheSameErrorAloneAndInABatch)
{
    namespace Pb = pvtest::Pb;
    pvtest::RawSession session;
    // The peer has to offer the batch command too, since the second half of each case waits for
    // it.
    ASSERT_TRUE(session.connect({"Roster.Get", "Roster.Get/Batch"}));
    pvtest::MeasuredObject owner;
    RosterResult roster(owner, *session.client);
    // Lacks the part that should follow the number, so it fails in the same way for both requests.
    const std::string shortList = Pb::List({Pb::Int32({100})});
    const std::string noMessage = Pb::Reply(101, Pb::List({Pb::Strings({"TechnicalError"})}));
    // The batch payload differs from the single one only for the map, which is wrapped in one more
    // list because a batch carries one map per object. Here that map has two keys and one value.
    const struct {
        const char* name;
        std::string single; // reply payload to the request of one roster
        std::string batch;  // reply payload to the batch of that roster
        std::string error;  // the start of "<type>: <what>"
    } cases[] = {
        {"short list", shortList, shortList, "std::out_of_range: "},
        {"wrong node kind", Pb::Reply(100, Pb::Strings({"x"})), Pb::Reply(100, Pb::Strings({"x"})),
         "std::bad_cast: std::bad_cast"},
        {"map of unequal lengths", Pb::Reply(100, Pb::List({Pb::Int64({1, 2}), Pb::Strings({"a"})})),
         Pb::Reply(100, Pb::List({Pb::List({Pb::Int64({1, 2}), Pb::Strings({"a"})})})),
         "std::runtime_error: Deserialization failed for std::map: number of keys != number of values."},
        {"error reply without a message", noMessage, noMessage, "std::out_of_range: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The refresh blocks until it is answered, so it runs on a thread of its own while this
        // one plays the server.
        auto single = std::async(std::launch::async, [&] { return pvtest::ErrorText([&] { roster.Refresh(); }); });
        // The reply has to carry the id of the request it answers, which is known only once the
        // request has been read.
        session.peer.write(pvtest::Frame(session.expect("Roster.Get").id(), c.single));
        // A find result of 0 means that the text starts with the expected error; what follows may
        // differ between standard libraries.
        EXPECT_EQ(0u, single.get().find(c.error)) << c.error;

        auto batched = std::async(std::launch::async, [&] {
            return pvtest::ErrorText([&] { RosterResult::RefreshObjects(API::Detail::OffTreeSender(*session.client, Korvanta::RPC::RemoteId()), {&roster})->AcceptResults(); });
        });
        session.peer.write(pvtest::Frame(session.expect("Roster.Get/Batch").id(), c.batch));
        EXPECT_EQ(0u, batched.get().find(c.error)) << c.error;
        // The roster is shared by all cases and starts empty, so a single entry would show that a
        // malformed reply was partly applied.
        EXPECT_TRUE(roster.value.empty());
    }
}

} // namespace
