/*
 * Exercises the fake traffic server from both sides: a driver object sets its behaviour through
 * control lines, and raw clients send it framed requests and get replies rendered as value text. A
 * typical test sets something up, sends requests, then compares reply texts or reads the server's
 * log. A reply is a list headed by I32[100] for a result, or by I32[101] for an error with type
 * names and a message. Identifiers, sessions and logs build up within one server, so the order of
 * requests in a test matters.
 */
#include "FakeServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "HexBytes.h"
#include "RawFrameClient.h"
#include "RawPeer.h"
#include "ValueText.h"

using pvtest::FakeServer;
using pvtest::RawFrameClient;
using pvtest::ReceivedFrame;
namespace Pb = pvtest::Pb;
using namespace std::chrono_literals;

namespace {

// Requests for this command are mostly sent without arguments, which the server logs as an empty
// list, L[].
const std::string getCommands = "RPC.Server.GetCommands";
// The opening of an error reply whose only type name is TechnicalError. It stops inside the
// message node, so a case appends the quoted message and three closing brackets: one for the S,
// one for the error list, one for the whole reply.
const std::string technical = "L[I32[101],L[S[\"TechnicalError\"],S[";

// GoogleTest builds a new fixture for each test, so each starts with its own server, where objects
// count from 1, sessions from 0 and the log is empty.
class FakeServerTest : public ::testing::Test {
protected:
    // Opens a further connection to the given server; the caller owns the client, and destroying
    // it does not affect the server object.
    std::unique_ptr<RawFrameClient> connect(FakeServer& server)
    {
        return std::make_unique<RawFrameClient>(server.address(), server.port());
    }
    std::unique_ptr<RawFrameClient> connect() { return connect(fake_); }

    // Outlives the clients a test keeps in local variables, since the fixture's members are
    // destroyed after the test body has returned.
    FakeServer fake_;
};

TEST_F(FakeServerTest, AnswersEveryControlLineWithOneLine)
{
    EXPECT_NE(fake_.port(), 0);
    EXPECT_EQ(fake_.control("PING"), "OK");
    // The offsets count from the start of the value text, not of the control line: "L[I32[1]" has
    // eight characters, so the missing bracket is reported at offset 8, the end of the text.
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"BOGUS", "ERR BOGUS: unknown control command"},
        {"REPLY Echo", "ERR REPLY: expects 2 argument(s)"},
        {"REPLY Echo L[I32[1]", "ERR REPLY: value text, offset 8: expected ']'"},
        {"REPLY Echo X[1]", "ERR REPLY: value text, offset 0: unknown kind 'X' (I32, I64, D, S or L)"},
        {"FAIL Echo I32[1]", "ERR FAIL: expects L[S[type names...],S[\"message\"]]"},
        {"CLOSE_AFTER many", "ERR CLOSE_AFTER: not a count: many"},
        {"RELEASE Echo 1x", "ERR RELEASE: not a count: 1x"},
        {"RELEASE", "ERR RELEASE: expects 1 argument(s)"},
        {"WAIT_LOG", "ERR WAIT_LOG: expects a count"},
    };
    for (const auto& c : refused)
        EXPECT_EQ(fake_.control(c.first), c.second) << c.first;
    // Had a refused command given no line or two lines, this PING would read an answer that
    // belongs to another command.
    EXPECT_EQ(fake_.control("PING"), "OK") << "answers stay in step";
}

/// The reply to "RPC.Server.GetCommands" that lists these names.
std::string CommandList(const std::vector<std::string>& names)
{
    // Joins the quoted names with commas in the order given, so the caller must pass them in the
    // order the server uses. No names give S[].
    std::string list;
    for (const std::string& name : names)
        list += (list.empty() ? "" : ",") + pvtest::QuoteText(name);
    return "L[I32[100],S[" + list + "]]";
}

TEST_F(FakeServerTest, AdvertisesTheDefaultTableAndWhatItIsTold)
{
    // The default table grows with the suites; it always holds these.
    const std::vector<std::string> defaults = fake_.commands();
    for (const char* name : {"Echo", "RPC.Server.GetCommands", "Test.Create", "Test.GetValue"})
        EXPECT_NE(std::find(defaults.begin(), defaults.end(), name), defaults.end()) << name;
    // The expected reply below is built from this list as it stands, so the order is part of what
    // is compared.
    EXPECT_TRUE(std::is_sorted(defaults.begin(), defaults.end()));
    auto client = connect();
    EXPECT_EQ(client->call(1, getCommands), CommandList(defaults));

    // Taking away all the default names first leaves exactly the three advertised next.
    fake_.unadvertise(defaults);
    fake_.advertise({"Port.Create", "Port.Destroy", getCommands});
    EXPECT_EQ(fake_.commands(), (std::vector<std::string>{"Port.Create", "Port.Destroy", getCommands}));
    EXPECT_EQ(client->call(2, getCommands),
              "L[I32[100],S[\"Port.Create\",\"Port.Destroy\",\"RPC.Server.GetCommands\"]]");
    // Only the listing changes: the command is still answered after its own name has been taken
    // from the list.
    fake_.unadvertise({getCommands});
    EXPECT_EQ(client->call(3, getCommands), "L[I32[100],S[\"Port.Create\",\"Port.Destroy\"]]");
}

TEST_F(FakeServerTest, LogsEveryRequestInOrder)
{
    auto first = connect();
    // The length 6 is passed because the text holds a zero byte, at which a plain literal would
    // end: a, quote, b, backslash, zero, newline.
    first->call(7, "Echo", Pb::List({Pb::Int64({7, -1}), Pb::Strings({std::string("a\"b\\\0\n", 6), ""}), Pb::List({})}));
    first->call(8, getCommands);
    auto second = connect();
    second->call(9, "No Such\tName", Pb::Int32({}));

    // A line holds the session, the message id, the command and the arguments, separated by
    // blanks. A blank or tab inside a command name is therefore written as \x20 or \x09, which
    // keeps the fields apart. Sessions are numbered from 0 in the order of connecting.
    EXPECT_EQ(fake_.logLines(), (std::vector<std::string>{
                                    "0 7 Echo L[I64[7,-1],S[\"a\\\"b\\\\\\x00\\x0a\",\"\"],L[]]",
                                    "0 8 RPC.Server.GetCommands L[]",
                                    "1 9 No\\x20Such\\x09Name I32[]",
                                }));
    // The argument is the number of entries to skip: with three logged, log(1) gives the last two.
    std::vector<FakeServer::LogEntry> entries = fake_.log(1);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].session, 0);
    EXPECT_EQ(entries[0].messageId, 8u);
    EXPECT_EQ(entries[0].command, getCommands);
    EXPECT_EQ(entries[0].arguments, "L[]");
    EXPECT_EQ(entries[1].session, 1);

    fake_.clearLog();
    EXPECT_TRUE(fake_.log().empty());
    // A request after clearing shows that logging goes on and that the earlier entries do not come
    // back.
    second->call(10, "Echo", Pb::Int32({1}));
    EXPECT_EQ(fake_.loggedCommands(), (std::vector<std::string>{"Echo"}));
}

// One request with the reply it must get: the command name, the encoded arguments and the expected
// reply as value text.
struct ReplyCase {
    std::string command;
    std::string arguments;
    std::string reply;
};

// Sends the cases one after another over the same connection, waiting for each reply, so a later
// case can rely on what an earlier one created or set. Message ids start at 101 in every call of
// this function. A mismatch is reported with the command and the argument bytes in hex, and the
// remaining cases still run.
void ExpectReplies(RawFrameClient& client, const std::vector<ReplyCase>& cases)
{
    std::uint32_t id = 100;
    for (const ReplyCase& c : cases)
        EXPECT_EQ(client.call(++id, c.command, c.arguments), c.reply) << c.command << " " << pvtest::ToHex(c.arguments);
}

TEST_F(FakeServerTest, CannedRepliesAndErrors)
{
    // The canned text is only the result; the server puts it into the list headed by I32[100]. The
    // value covers the four leaf kinds, with infinity and the lowest 32-bit integer among them.
    fake_.reply("Echo", "L[I64[1],S[\"x\"],D[1.5,-0.25,inf],I32[-2147483648]]");
    fake_.fail("Port.Create", {"DomainError", "ConfigError"}, "bad \"port\"");
    // An error without type names keeps its place in the reply as an empty S[] before the message.
    fake_.fail("Port.Destroy", {}, "no chain");
    // A canned reply also takes the place of the server's own answer to the command listing.
    fake_.reply(getCommands, "S[\"Only.This\"]");
    auto client = connect();
    ExpectReplies(*client, {
                               {"Echo", Pb::Int32({5}), "L[I32[100],L[I64[1],S[\"x\"],D[1.5,-0.25,inf],I32[-2147483648]]]"},
                               {"Port.Create", Pb::List({}), "L[I32[101],L[S[\"DomainError\",\"ConfigError\"],S[\"bad \\\"port\\\"\"]]]"},
                               {"Port.Destroy", Pb::List({}), "L[I32[101],L[S[],S[\"no chain\"]]]"},
                               {getCommands, Pb::List({}), "L[I32[100],S[\"Only.This\"]]"},
                           });
    // Resetting one command leaves the others canned. Echo then returns its arguments again.
    fake_.reset("Echo");
    fake_.reset(getCommands);
    EXPECT_EQ(client->call(1, "Echo", Pb::Int32({5})), "L[I32[100],I32[5]]");
    // Without a name, reset drops what is left of the canned answers. Port.Create then hands out
    // identifier 1, so the creation that was made to fail used none up.
    fake_.reset();
    EXPECT_EQ(client->call(2, "Port.Create"), "L[I32[100],I64[1]]");
}

TEST_F(FakeServerTest, QueuedRepliesAnswerOnceEachInOrderBeforeTheCannedOne)
{
    // The canned reply is set before the two queued ones, yet comes last: queued replies are used
    // up first, whatever the order of the control commands.
    fake_.reply("Echo", "S[\"canned\"]");
    fake_.queue("Echo", "S[\"first\"]");
    fake_.queue("Echo", "I64[2]");
    auto client = connect();
    ExpectReplies(*client, {
                               {"Echo", Pb::Int32({5}), "L[I32[100],S[\"first\"]]"},
                               {"Echo", Pb::Int32({5}), "L[I32[100],I64[2]]"},
                               {"Echo", Pb::Int32({5}), "L[I32[100],S[\"canned\"]]"},
                           });
    // Resetting discards queued replies along with the canned one, so Echo returns its argument at
    // once.
    fake_.queue("Echo", "S[\"dropped\"]");
    fake_.reset("Echo");
    EXPECT_EQ(client->call(9, "Echo", Pb::Int32({5})), "L[I32[100],I32[5]]");
}

TEST_F(FakeServerTest, ObjectStoreKeepsValuesPerObject)
{
    auto client = connect();
    const std::string one = Pb::Int64({1});
    // Create commands of different kinds share one run of identifiers: the first gets 1, the
    // second 2. One set value comes back as it is, several as a list: "a" and 3 give
    // L[S["a"],I32[3]]. The order of the rows matters: object 1 must be destroyed before its
    // lookup is expected to fail. An identifier may also be a text, but an I32 node is refused.
    ExpectReplies(*client, {
                               {"Test.Create", Pb::List({}), "L[I32[100],I64[1]]"},
                               {"Stream.CreateOnPort", Pb::List({one}), "L[I32[100],I64[2]]"},
                               {"Test.SetValue", Pb::List({one, Pb::Int32({5})}), "L[I32[100],I32[]]"},
                               {"Test.SetName", Pb::List({Pb::Int64({2}), Pb::Strings({"a"}), Pb::Int32({3})}), "L[I32[100],I32[]]"},
                               {"Test.GetValue", Pb::List({one}), "L[I32[100],I32[5]]"},
                               {"Test.GetName", Pb::List({Pb::Int64({2})}), "L[I32[100],L[S[\"a\"],I32[3]]]"},
                               {"Test.GetName", Pb::List({one}), technical + "\"No value set for Name of object 1\"]]]"},
                               {"Test.SetValue", Pb::List({one}), technical + "\"Test.SetValue expects a list of at least 2 arguments\"]]]"},
                               {"Test.GetValue", Pb::List({Pb::Int32({1})}),
                                technical + "\"Test.GetValue expects an object identifier (INT64 or STRING) as its first argument\"]]]"},
                               {"Test.Destroy", Pb::List({one}), "L[I32[100],I32[]]"},
                               {"Test.GetValue", Pb::List({one}), technical + "\"Remote object not found: 1\"]]]"},
                               {"Test.Destroy", Pb::List({Pb::Strings({"port-1"})}), technical + "\"Remote object not found: port-1\"]]]"},
                               {"Unknown.Command", Pb::List({}), technical + "\"The fake traffic server has no reply for command Unknown.Command\"]]]"},
                           });
    // The objects left, each with the command that created it.
    EXPECT_EQ(fake_.ok("OBJECTS"), "2:Stream.CreateOnPort");
}

TEST_F(FakeServerTest, ABatchAnswersEachObjectAsItsCommandAnswersItsArguments)
{
    auto client = connect();
    const std::string ids = Pb::Int64({1, 2});
    // Columns are turned into one argument list per object: identifiers 1 and 2, texts "a" and
    // "b", and a list of I32[3] and L[] give [1,"a",3] and [2,"b",[]]. Results follow the order
    // and the repeats of the request, so 2, 1, 2 answers 7, 5, 7. An empty column gives an empty
    // list, and columns of unequal length are refused as a whole.
    ExpectReplies(*client, {
                               {"Test.Create", Pb::List({}), "L[I32[100],I64[1]]"},
                               {"Test.Create", Pb::List({}), "L[I32[100],I64[2]]"},
                               {"Test.SetValue", Pb::List({Pb::Int64({1}), Pb::Int32({5})}), "L[I32[100],I32[]]"},
                               {"Test.SetValue", Pb::List({Pb::Int64({2}), Pb::Int32({7})}), "L[I32[100],I32[]]"},
                               // Entry i of every column is object i's: a number or text column
                               // gives a node of its one value, a list column its element.
                               {"Echo/Batch", Pb::List({ids, Pb::Strings({"a", "b"}), Pb::List({Pb::Int32({3}), Pb::List({})})}),
                                "L[I32[100],L[L[I64[1],S[\"a\"],I32[3]],L[I64[2],S[\"b\"],L[]]]]"},
                               {"Test.GetValue/Batch", Pb::List({Pb::Int64({2, 1, 2})}), "L[I32[100],L[I32[7],I32[5],I32[7]]]"},
                               {"Test.GetValue/Batch", Pb::List({Pb::Int64({})}), "L[I32[100],L[]]"},
                               // One object's refusal is the batch's.
                               {"Test.GetValue/Batch", Pb::List({Pb::Int64({1, 9})}), technical + "\"Remote object not found: 9\"]]]"},
                               {"Echo/Batch", Pb::List({ids, Pb::Strings({"a"})}),
                                technical + "\"Echo/Batch has argument columns of different lengths\"]]]"},
                               {"Echo/Batch", Pb::Int64({1}), technical + "\"Echo/Batch expects a list of argument columns\"]]]"},
                               {"Unknown.Command/Batch", Pb::List({Pb::Int64({1})}),
                                technical + "\"The fake traffic server has no reply for command Unknown.Command\"]]]"},
                           });
    // A canned reply of the command answers every object; the batch's own comes first.
    fake_.reply("Test.GetValue", "I64[4]");
    // Both objects get 4 although 5 and 7 were set for them, because the canned reply is used
    // before the store.
    EXPECT_EQ(client->call(1, "Test.GetValue/Batch", Pb::List({ids})), "L[I32[100],L[I64[4],I64[4]]]");
    fake_.reply("Test.GetValue/Batch", "S[\"own\"]");
    // The batch's own canned reply is the complete result, so it appears once and not per object.
    EXPECT_EQ(client->call(2, "Test.GetValue/Batch", Pb::List({ids})), "L[I32[100],S[\"own\"]]");
}

TEST_F(FakeServerTest, RememberingGetsAnswerWhatTheirPairedSetSentPerObject)
{
    EXPECT_EQ(fake_.control("REMEMBER maybe"), "ERR REMEMBER: expects on or off");
    fake_.remember(true);
    auto client = connect();
    // Short builders for the two integer nodes. The kind matters, since it comes back unchanged: a
    // 64-bit 20 is read back as I64[20].
    auto id = [](std::int64_t n) { return Pb::Int64({n}); };
    auto i32 = [](std::int32_t n) { return Pb::Int32({n}); };
    // The first rows create objects 1 to 4, which later rows use. Gets answer a default even for
    // an identifier that was never created: Port.GetMDL for 77 gives 1514. The default also shapes
    // what is remembered: the port range 2000 and 3000 comes back as one I32 array, the tracker
    // range as a list of two nodes. Creating modifier 501 drops the 109 set for it beforehand, and
    // after port 1 is destroyed its 1500 gives way to 1514.
    ExpectReplies(*client, {
        {"Port.Create", Pb::List({}), "L[I32[100],I64[1]]"},
        {"Port.Create", Pb::List({}), "L[I32[100],I64[2]]"},
        {"HTTP.MultiClient.Create", Pb::List({}), "L[I32[100],I64[3]]"},
        {"HTTP.Client.Create", Pb::List({}), "L[I32[100],I64[4]]"},
        // X.SetY <-> X.GetY, per object; a get before any set answers its default.
        {"Port.GetMDL", Pb::List({id(1)}), "L[I32[100],I32[1514]]"},
        {"Port.SetMDL", Pb::List({id(1), i32(1500)}), "L[I32[100],I32[]]"},
        {"Port.GetMDL", Pb::List({id(1)}), "L[I32[100],I32[1500]]"},
        {"Port.GetMDL", Pb::List({id(2)}), "L[I32[100],I32[1514]]"},
        // A set the server refuses is not taken.
        {"Port.SetMDL", Pb::List({id(77), i32(9)}), technical + "\"Remote object not found: 77\"]]]"},
        {"Port.GetMDL", Pb::List({id(77)}), "L[I32[100],I32[1514]]"},
        // X.SetYByIndex [id, index, value] <-> X.GetYByIndex [id, index].
        {"VLAN.SetIdByIndex", Pb::List({id(5), i32(1), i32(42)}), "L[I32[100],L[]]"},
        {"VLAN.GetIdByIndex", Pb::List({id(5), i32(1)}), "L[I32[100],I32[42]]"},
        {"VLAN.GetIdByIndex", Pb::List({id(5), i32(0)}), "L[I32[100],I32[0]]"},
        // X.EnableY [id, v] <-> X.GetY.
        {"HTTP.Server.EnableWindowScaling", Pb::List({id(5), i32(0)}), "L[I32[100],L[]]"},
        {"HTTP.Server.GetWindowScaling", Pb::List({id(5)}), "L[I32[100],I32[0]]"},
        // X.SetYEnabled <-> X.IsYEnabled.
        {"HTTP.MultiClient.SetPragueEnabled", Pb::List({id(3), i32(1)}), "L[I32[100],I32[]]"},
        {"HTTP.MultiClient.IsPragueEnabled", Pb::List({id(3)}), "L[I32[100],I32[1]]"},
        // Several values: the list of them, or the array when the get answers one of that length.
        {"HTTP.MultiClient.SetLocalPortRange", Pb::List({id(3), i32(2000), i32(3000)}), "L[I32[100],I32[]]"},
        {"HTTP.MultiClient.GetLocalPortRange", Pb::List({id(3)}), "L[I32[100],I32[2000,3000]]"},
        {"Latency.Tracker.SetRange", Pb::List({id(9), id(5), id(10)}), "L[I32[100],L[]]"},
        {"Latency.Tracker.GetRange", Pb::List({id(9)}), "L[I32[100],L[I64[5],I64[10]]]"},
        // X.Set...IntervalBufferLength <-> X.Get...BufferLength.
        {"HTTP.Client.SetHistoryIntervalBufferLength", Pb::List({id(4), id(20)}), "L[I32[100],I32[]]"},
        {"HTTP.Client.GetHistoryBufferLength", Pb::List({id(4)}), "L[I32[100],I64[20]]"},
        // X.SetDefaultY forgets Y: its get answers its default again.
        {"Latency.Basic.SetTagFormat", Pb::List({id(9), Pb::List({i32(1), i32(1)})}), "L[I32[100],L[]]"},
        {"Latency.Basic.GetTagFormat", Pb::List({id(9)}), "L[I32[100],L[I32[1],I32[1]]]"},
        {"Latency.Basic.GetTagFormat", Pb::List({id(8)}), "L[I32[100],L[I32[0],I32[2]]]"},
        {"Latency.Basic.SetDefaultTagFormat", Pb::List({id(9)}), "L[I32[100],L[]]"},
        {"Latency.Basic.GetTagFormat", Pb::List({id(9)}), "L[I32[100],L[I32[0],I32[2]]]"},
        // A value of another shape than the get's reply leaves the get its default.
        {"IPv4.SetIP", Pb::List({id(9000), i32(1)}), "L[I32[100],L[]]"},
        {"IPv4.GetIP", Pb::List({id(9000)}), "L[I32[100],S[\"0.0.0.0\"]]"},
        // A creation forgets what was kept for the identifier it hands out, a destruction for
        // the one it names.
        {"FrameModifier.SetFieldModifierMinimumValue", Pb::List({id(501), id(109)}), "L[I32[100],L[]]"},
        {"FrameModifier.GetFieldModifierMinimumValue", Pb::List({id(501)}), "L[I32[100],I64[109]]"},
        {"FrameModifier.AddIncrementalFieldModifier", Pb::List({id(7)}), "L[I32[100],I64[501]]"},
        {"FrameModifier.GetFieldModifierMinimumValue", Pb::List({id(501)}), "L[I32[100],I64[0]]"},
        {"Port.Destroy", Pb::List({id(1)}), "L[I32[100],I32[]]"},
        {"Port.GetMDL", Pb::List({id(1)}), "L[I32[100],I32[1514]]"},
    });
    // Canned replies come first; RESET leaves the mode on.
    fake_.reply("VLAN.GetIdByIndex", "I32[7]");
    EXPECT_EQ(client->call(1, "VLAN.GetIdByIndex", Pb::List({id(5), i32(1)})), "L[I32[100],I32[7]]");
    fake_.reset();
    // The 42 was set before the canned 7, so it must have survived both the canned reply and the
    // reset.
    EXPECT_EQ(client->call(2, "VLAN.GetIdByIndex", Pb::List({id(5), i32(1)})), "L[I32[100],I32[42]]");
    // Off, the gets answer their fixed values again, and on again nothing is remembered.
    fake_.remember(false);
    EXPECT_EQ(client->call(3, "VLAN.GetIdByIndex", Pb::List({id(5), i32(1)})), "L[I32[100],I32[0]]");
    fake_.remember(true);
    // This call tells forgetting from mere hiding: if switching off had kept the value, 42 would
    // appear again.
    EXPECT_EQ(client->call(4, "VLAN.GetIdByIndex", Pb::List({id(5), i32(1)})), "L[I32[100],I32[0]]");
}

TEST_F(FakeServerTest, RememberingCountsTheVLANTagsEachPortTook)
{
    // VLAN.GetCount answers the adds each port took (a refused one is not), so that each tag has
    // an index, and values by index, of its own; the port's destruction forgets its count, and a
    // canned reply comes first.
    fake_.remember(true);
    auto client = connect();
    auto id = [](std::int64_t n) { return Pb::Int64({n}); };
    const std::string added = "L[I32[100],L[]]";
    // A port without added tags answers 1, and so does a port with one. The first port therefore
    // takes two tags, which gives 2, while the second port's single tag shows that counts are kept
    // apart. The value 9 set at index 1 leaves index 0 at its default.
    ExpectReplies(*client, {
        {"Port.Create", Pb::List({}), "L[I32[100],I64[1]]"},
        {"Port.Create", Pb::List({}), "L[I32[100],I64[2]]"},
        {"VLAN.GetCount", Pb::List({id(1)}), "L[I32[100],I32[1]]"},
        {"VLAN.AddVLANTag", Pb::List({id(1)}), added},
        {"VLAN.AddVLANTag", Pb::List({id(1)}), added},
        {"VLAN.AddVLANTag", Pb::List({id(2)}), added},
        {"VLAN.GetCount", Pb::List({id(1)}), "L[I32[100],I32[2]]"},
        {"VLAN.GetCount", Pb::List({id(2)}), "L[I32[100],I32[1]]"},
        {"VLAN.SetIdByIndex", Pb::List({id(1), Pb::Int32({1}), Pb::Int32({9})}), added},
        {"VLAN.GetIdByIndex", Pb::List({id(1), Pb::Int32({0})}), "L[I32[100],I32[0]]"},
        {"VLAN.GetIdByIndex", Pb::List({id(1), Pb::Int32({1})}), "L[I32[100],I32[9]]"},
    });
    fake_.fail("VLAN.AddVLANTag", {"DomainError", "ConfigError", "MaxVLANCountExceeded"}, "2");
    EXPECT_EQ(client->call(1, "VLAN.AddVLANTag", Pb::List({id(1)})),
              "L[I32[101],L[S[\"DomainError\",\"ConfigError\",\"MaxVLANCountExceeded\"],S[\"2\"]]]");
    // Removes the canned failure but not the count, which is still 2: the refused third add was
    // not counted.
    fake_.reset();
    EXPECT_EQ(client->call(2, "VLAN.GetCount", Pb::List({id(1)})), "L[I32[100],I32[2]]");
    fake_.reply("VLAN.GetCount", "I32[7]");
    EXPECT_EQ(client->call(3, "VLAN.GetCount", Pb::List({id(1)})), "L[I32[100],I32[7]]");
    fake_.reset();
    EXPECT_EQ(client->call(4, "Port.Destroy", Pb::List({id(1)})), "L[I32[100],I32[]]");
    // Back at the default of 1. The first port had reached 2 before it was destroyed, so the
    // change shows that its count was forgotten.
    EXPECT_EQ(client->call(5, "VLAN.GetCount", Pb::List({id(1)})), "L[I32[100],I32[1]]");
    EXPECT_EQ(client->call(6, "VLAN.GetCount", Pb::List({id(2)})), "L[I32[100],I32[1]]");
}

TEST_F(FakeServerTest, WithoutRememberingGetsAnswerTheirFixedValues)
{
    auto client = connect();
    // The same kinds of requests as with remembering on: the set of 42 still reads 0, two added
    // tags still count as 1, and the tag format stays at its default.
    ExpectReplies(*client, {
        {"VLAN.SetIdByIndex", Pb::List({Pb::Int64({5}), Pb::Int32({1}), Pb::Int32({42})}), "L[I32[100],L[]]"},
        {"VLAN.GetIdByIndex", Pb::List({Pb::Int64({5}), Pb::Int32({1})}), "L[I32[100],I32[0]]"},
        {"VLAN.AddVLANTag", Pb::List({Pb::Int64({5})}), "L[I32[100],L[]]"},
        {"VLAN.AddVLANTag", Pb::List({Pb::Int64({5})}), "L[I32[100],L[]]"},
        {"VLAN.GetCount", Pb::List({Pb::Int64({5})}), "L[I32[100],I32[1]]"},
        {"Latency.Basic.SetTagFormat", Pb::List({Pb::Int64({9}), Pb::List({Pb::Int32({1}), Pb::Int32({1})})}),
         "L[I32[100],L[]]"},
        {"Latency.Basic.GetTagFormat", Pb::List({Pb::Int64({9})}), "L[I32[100],L[I32[0],I32[2]]]"},
    });
}

TEST(FakeHubTest, RememberingPairsTheHubsSetAndGetSpellings)
{
    FakeServer::Options options;
    // Chooses the command table, and must be set before the server is constructed from these
    // options.
    options.commands = "hub";
    FakeServer hub(options);
    hub.remember(true);
    RawFrameClient client(hub.address(), hub.port());
    auto id = [](std::int64_t n) { return Pb::Int64({n}); };
    // A monitor's setting is kept under the device and the monitor together: 5 is set for device 1
    // and monitor 100, so device 2 with the same monitor still answers its default.
    ExpectReplies(client, {
        // X.YSet <-> X.YGet, and a monitor's setting per device and monitor.
        {"MobileDevice.LogLevelSet", Pb::List({id(1), Pb::Int32({300})}), "L[I32[100],L[]]"},
        {"MobileDevice.LogLevelGet", Pb::List({id(1)}), "L[I32[100],I32[300]]"},
        {"MobileDevice.NetworkInfoMonitorIntervalDurationSet", Pb::List({id(1), id(100), id(5)}), "L[I32[100],L[]]"},
        {"MobileDevice.NetworkInfoMonitorIntervalDurationGet", Pb::List({id(1), id(100)}), "L[I32[100],I64[5]]"},
        {"MobileDevice.NetworkInfoMonitorIntervalDurationGet", Pb::List({id(2), id(100)}),
         "L[I32[100],I64[1000000000]]"},
    });
}

TEST(FakeHubTest, ANewcomerListerReportsObjectsMadeForEachRequest)
{
    FakeServer::Options options;
    options.commands = "hub";
    FakeServer hub(options);
    RawFrameClient client(hub.address(), hub.port());
    const std::string user = Pb::List({Pb::Strings({"u"})});
    // Each later request to this lister makes one new object and reports it. The device created
    // first takes identifier 1, so the two requests report 2 and then 3.
    hub.ok("NEWCOMER TWDaemon.GetDevices 1");
    ExpectReplies(client, {
        {"MobileDevice.Create", Pb::List({Pb::Strings({"endpoint-1"})}), "L[I32[100],I64[1]]"},
        {"TWDaemon.GetDevices", user, "L[I32[100],I64[2]]"},
        {"TWDaemon.GetDevices", user, "L[I32[100],I64[3]]"},
    });
    // After a canned list, and after RESET, which leaves the setting as it is.
    hub.reply("TWDaemon.GetDevices", "I64[1]");
    // With a count of 2 the new objects follow the canned entries, giving 1, 4, 5. Once the canned
    // list is reset, only the next two, 6 and 7, are reported.
    hub.ok("NEWCOMER TWDaemon.GetDevices 2");
    EXPECT_EQ(client.call(4, "TWDaemon.GetDevices", user), "L[I32[100],I64[1,4,5]]");
    hub.reset("TWDaemon.GetDevices");
    EXPECT_EQ(client.call(5, "TWDaemon.GetDevices", user), "L[I32[100],I64[6,7]]");
    // The destroy command goes by identifier: object 7 was made by the lister, not by
    // MobileDevice.Create, and is removed all the same. It is then absent from the listing below.
    EXPECT_EQ(client.call(6, "MobileDevice.Destroy", Pb::List({Pb::Int64({7})})), "L[I32[100],I32[]]");
    EXPECT_EQ(hub.ok("OBJECTS"), "1:MobileDevice.Create 2:TWDaemon.GetDevices 3:TWDaemon.GetDevices "
                                 "4:TWDaemon.GetDevices 5:TWDaemon.GetDevices 6:TWDaemon.GetDevices");
    // A count of 0 ends the making of objects, and the lister answers its own empty list.
    hub.ok("NEWCOMER TWDaemon.GetDevices 0");
    EXPECT_EQ(client.call(7, "TWDaemon.GetDevices", user), "L[I32[100],I64[]]");
    EXPECT_EQ(hub.control("NEWCOMER TWDaemon.GetDevices on"), "ERR NEWCOMER: not a count: on");
}

TEST_F(FakeServerTest, AShiftedCommandMovesTheTimeStampsOfItsRepliesOnly)
{
    auto client = connect();
    fake_.ok("SHIFT Echo 5");
    // A second shift for another command, to show that it does not add to the 5 for Echo.
    fake_.ok("SHIFT Other 7");
    // Nested lists too; integers below a time stamp, 32-bit ones and texts stay as they were.
    EXPECT_EQ(client->call(1, "Echo", Pb::List({Pb::Int64({1700000000000000000, 42}), Pb::Int32({1000000000}),
                                                Pb::List({Pb::Int64({1000000000000000000}), Pb::Strings({"a"})})})),
              "L[I32[100],L[I64[1700000000000000005,42],I32[1000000000],L[I64[1000000000000000005],S[\"a\"]]]]");
    // A canned reply is shifted too; RESET leaves the shift as it is.
    fake_.reply("Echo", "I64[1700000000000000000]");
    // The canned text is shifted when it is sent: 1700000000000000000 goes out with 5 added.
    EXPECT_EQ(client->call(2, "Echo", Pb::Int32({1})), "L[I32[100],I64[1700000000000000005]]");
    fake_.reset("Echo");
    EXPECT_EQ(client->call(3, "Echo", Pb::Int64({1700000000000000000})), "L[I32[100],I64[1700000000000000005]]");
    // A shift of 0 switches the feature off for this command, where a reset had left it on.
    fake_.ok("SHIFT Echo 0");
    EXPECT_EQ(client->call(4, "Echo", Pb::Int64({1700000000000000000})), "L[I32[100],I64[1700000000000000000]]");
    EXPECT_EQ(fake_.control("SHIFT Echo"), "ERR SHIFT: expects 2 argument(s)");
}

TEST_F(FakeServerTest, DeferredRepliesWaitForTheirRelease)
{
    fake_.defer("Echo");
    auto client = connect();
    // These use request, which sends without reading a reply; call would wait here for an answer
    // that is being held back.
    client->request(1, "Echo", Pb::Int32({1}));
    client->request(2, "Echo", Pb::Int32({2}));
    // The third request is answered while the first two are held, so a deferred reply does not
    // block its connection. Only the first ten characters, L[I32[100], are compared because the
    // command list is long.
    EXPECT_EQ(client->call(3, getCommands).substr(0, 10), "L[I32[100]");
    EXPECT_EQ(fake_.waitLog(3), 3u);

    // The second argument is a message id, so the later request is answered first. The result is
    // the number of replies let go, here 1.
    EXPECT_EQ(fake_.release("Echo", 2), 1u);
    ReceivedFrame frame;
    ASSERT_TRUE(client->read(frame));
    EXPECT_EQ(frame.id(), 2u);
    EXPECT_EQ(pvtest::ReplyText(frame), "L[I32[100],I32[2]]");
    // Without an id, release lets go of what is still held for the command, here only message 1; a
    // further release finds nothing and returns 0.
    EXPECT_EQ(fake_.release("Echo"), 1u);
    ASSERT_TRUE(client->read(frame));
    EXPECT_EQ(frame.id(), 1u);
    EXPECT_EQ(fake_.release("Echo"), 0u);
}

TEST_F(FakeServerTest, WithheldRequestsAreNeverAnswered)
{
    fake_.withhold("Echo");
    auto client = connect();
    client->request(1, "Echo", Pb::Int32({1}));
    // The reply to the later request must be the first thing this connection receives. It also
    // shows that the server has moved past the withheld one.
    EXPECT_EQ(client->call(2, "Test.Create"), "L[I32[100],I64[1]]");
    EXPECT_TRUE(client->silentFor(100ms));
    // Withholding stops the answer, not the logging.
    EXPECT_EQ(fake_.loggedCommands(), (std::vector<std::string>{"Echo", "Test.Create"}));
}

TEST_F(FakeServerTest, ClosesConnectionsAfterNRequestsOrOnACommand)
{
    // The first two requests are answered; the third closes the connection in place of a reply, so
    // it is sent without waiting for one.
    fake_.closeAfter(2);
    auto client = connect();
    EXPECT_EQ(client->call(1, "Echo", Pb::Int32({1})), "L[I32[100],I32[1]]");
    EXPECT_EQ(client->call(2, "Echo", Pb::Int32({2})), "L[I32[100],I32[2]]");
    client->request(3, "Echo", Pb::Int32({3}));
    EXPECT_TRUE(client->waitForClose());
    EXPECT_EQ(fake_.log().size(), 3u) << "the closing request is logged";

    // Each connection counts its own requests.
    auto next = connect();
    EXPECT_EQ(next->call(4, "Echo", Pb::Int32({4})), "L[I32[100],I32[4]]");
    // A negative count lifts the limit. Call 6 below is the third request on this connection,
    // which a limit of 2 would have closed.
    fake_.closeAfter(-1);
    fake_.closeOn("Test.Destroy");
    EXPECT_EQ(next->call(5, "Echo", Pb::Int32({5})), "L[I32[100],I32[5]]");
    EXPECT_EQ(next->call(6, "Echo", Pb::Int32({6})), "L[I32[100],I32[6]]");
    next->request(7, "Test.Destroy", Pb::List({Pb::Int64({1})}));
    EXPECT_TRUE(next->waitForClose());

    // Or right after answering a command, without waiting for another request.
    fake_.ok("CLOSE_AFTER_REPLY Echo");
    auto answered = connect();
    EXPECT_EQ(answered->call(8, "Echo", Pb::Int32({8})), "L[I32[100],I32[8]]");
    EXPECT_TRUE(answered->waitForClose());
}

TEST_F(FakeServerTest, DisconnectClosesEveryConnection)
{
    auto a = connect();
    auto b = connect();
    // A client may be connected before the server has taken the connection up. One answered
    // request on each makes sure that both sessions exist before they are counted.
    a->call(1, "Echo", Pb::Int32({1}));
    b->call(2, "Echo", Pb::Int32({2}));
    EXPECT_EQ(fake_.sessions(), 2u);
    EXPECT_EQ(fake_.disconnect(), 2u);
    EXPECT_TRUE(a->waitForClose());
    EXPECT_TRUE(b->waitForClose());
    // A client can see the close before the server has dropped the session from its count, so the
    // count is polled every 5 ms for up to 5 seconds.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (fake_.sessions() != 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    EXPECT_EQ(fake_.sessions(), 0u);
}

TEST_F(FakeServerTest, TwoInstancesRunAtOnce)
{
    FakeServer other;
    EXPECT_NE(other.port(), fake_.port());
    auto a = connect();
    auto b = connect(other);
    other.reply("Echo", "S[\"other\"]");
    EXPECT_EQ(a->call(1, "Echo", Pb::Int32({1})), "L[I32[100],I32[1]]");
    EXPECT_EQ(b->call(2, "Echo", Pb::Int32({1})), "L[I32[100],S[\"other\"]]");
    // Both logs show session 0 and only their own request, so sessions, logs and canned replies
    // belong to one server each.
    EXPECT_EQ(fake_.logLines(), (std::vector<std::string>{"0 1 Echo I32[1]"}));
    EXPECT_EQ(other.logLines(), (std::vector<std::string>{"0 2 Echo I32[1]"}));
}

TEST(FakeServerDriver, NeverLeavesAProcessBehind)
{
    // Declared outside the block so that the process can still be looked up after the driver
    // object is destroyed.
    pid_t pid = -1;
    unsigned short port = 0;
    {
        FakeServer fake;
        pid = fake.pid();
        port = fake.port();
        EXPECT_TRUE(fake.running());
        // Signal 0 delivers nothing and only tests whether the process exists.
        EXPECT_EQ(kill(pid, 0), 0);

        // A second program on the same port reports the failed listen and is gone.
        FakeServer::Options busy;
        busy.port = port;
        try {
            FakeServer second(busy);
            ADD_FAILURE() << "a second fake server listened on a busy port";
        } catch (const std::runtime_error& e) {
            // The constructor passes on the program's own error line, and the test looks for its
            // beginning because the rest depends on the system.
            EXPECT_NE(std::string(e.what()).find("ERR listen: "), std::string::npos) << e.what();
        }
    }
    // An ended child that has not been waited for still counts as existing, so ESRCH shows that
    // the destructor both stopped the server and collected it.
    EXPECT_EQ(kill(pid, 0), -1);
    EXPECT_EQ(errno, ESRCH);

    FakeServer::Options missing;
    missing.program = "/nonexistent/fake_traffic_server";
    // A program that cannot be started must surface as an exception from the constructor, not as
    // an object without a server.
    EXPECT_THROW(FakeServer bad(missing), std::runtime_error);

    FakeServer fake;
    // After quit the object remains usable for asking its state, but a control command throws. Its
    // destructor then runs with the server already ended.
    fake.quit();
    EXPECT_FALSE(fake.running());
    EXPECT_THROW(fake.control("PING"), std::runtime_error);
}

} // namespace
