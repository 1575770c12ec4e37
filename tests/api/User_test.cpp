#include "User.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ExpectMessage.h"

#include "Exception.h"
#include "PacketvaneInterface.h"
#include "PacketvaneServer.h"
#include "Proxy.h"
#include "TrafficServerSetup.h"

namespace {

using API::User;
using pvtest::ConnectedServer;

/// "<slot>:<name>" per user, in order.
std::vector<std::string> Describe(const std::vector<User*>& users)
{
    std::vector<std::string> texts;
    for (User* user : users) {
        EXPECT_EQ(user->InterfaceGet(), user->ParentGet());
        texts.push_back(user->InterfaceGet()->NameGet() + ":" + user->NameGet());
    }
    return texts;
}

TEST(UserTest, UsersAreMadePerNameOnTheSlotTheServerNames)
{
    ConnectedServer connected(pvtest::TwoTrunksAndNonTrunk());
    // Keys come in any order and are taken in key order; a key for no slot is ignored; equal names
    // make distinct users.
    connected.fake.reply("Server.GetUsers", "L[I64[31,11,999],L[S[\"carol\",\"carol\"],S[\"alice\",\"bob\"],S[\"x\"]]]");
    const std::vector<User*> users = connected.server->UsersGet();
    EXPECT_EQ((std::vector<std::string>{"trunk-1-1:alice", "trunk-1-1:bob", "nontrunk-1:carol", "nontrunk-1:carol"}),
              Describe(users));
    EXPECT_NE(users[2], users[3]);
    EXPECT_EQ("alice", users[0]->GetAttributeGetters().at("Name")());
    const std::vector<pvtest::FakeServer::LogEntry> sent = connected.newRequests();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ("Server.GetUsers L[]", sent[0].command + " " + sent[0].arguments);

    // The next query replaces them: handles to the earlier users no longer reach anything.
    proxy::Proxy<User> earlier(users[0]);
    connected.fake.reply("Server.GetUsers", "L[I64[11,11],L[S[\"first\"],S[\"later\"]]]");
    EXPECT_EQ((std::vector<std::string>{"trunk-1-1:later"}), Describe(connected.server->UsersGet()));
    EXPECT_FALSE(earlier.IsSet());
}

TEST(UserTest, TextIdentifiersMatchSlotsWithTextIdentifiers)
{
    pvtest::FakeServer fake;
    fake.reply("Server.GetInterfaces", "L[L[I64[1],S[\"phys\"],S[\"slot-a\",\"slot-b\"],S[\"trunk\"],S[\"Online\"],"
                                       "S[\"00:00:00:00:00:01\"],S[\"V\"],S[\"P\"]]]");
    fake.reply("Server.GetUsers", "L[S[\"slot-b\",\"slot-z\"],L[S[\"dave\"],S[\"eve\"]]]");
    API::PacketvaneServer* server = API::Packetvane::InstanceGet()->ServerAdd(fake.address(), fake.port());
    EXPECT_EQ((std::vector<std::string>{"trunk-1-2:dave"}), Describe(server->UsersGet()));
    API::Packetvane::InstanceGet()->ServerRemove(*server);
}

TEST(UserTest, AnIdentifierTwoSlotsShareGoesToTheFirstOfTheWalk)
{
    // Slot 11 is reported by the trunk and by the non-trunk after it; slot 12 only by the trunk.
    ConnectedServer connected({
        {"trunk", {12, 11}, "00:00:00:00:00:01"},
        {"nontrunk", {11}, "00:00:00:00:00:02"},
    });
    connected.fake.reply("Server.GetUsers", "L[I64[11,12],L[S[\"alice\"],S[\"bob\"]]]");
    EXPECT_EQ((std::vector<std::string>{"trunk-1-2:alice", "trunk-1-1:bob"}), Describe(connected.server->UsersGet()));
}

TEST(UserTest, MalformedUserListsRaiseTheirDecodingErrorAndLeaveNoUsers)
{
    ConnectedServer connected(pvtest::TwoTrunksAndNonTrunk());
    const struct {
        const char* reply;
        const char* error; // the start of "<type>: <what>"
    } cases[] = {
        {"L[I64[11,31],L[S[\"alice\"]]]",
         "std::runtime_error: Deserialization failed for std::map: number of keys != number of values."},
        {"L[I64[11]]", "std::out_of_range: "},
        {"S[\"alice\"]", "std::bad_cast: "},
    };
    for (const auto& c : cases) {
        connected.fake.reply("Server.GetUsers", "L[I64[11],L[S[\"alice\"]]]");
        ASSERT_EQ(1u, connected.server->UsersGet().size());
        connected.fake.reply("Server.GetUsers", c.reply);
        const std::string error = pvtest::ErrorText([&] { connected.server->UsersGet(); });
        EXPECT_EQ(0u, error.find(c.error)) << error;
        EXPECT_TRUE(connected.server->GetChildrenByType<User>().empty()) << c.reply;
    }
    // A remote error is translated, and the earlier users are gone as well.
    connected.fake.fail("Server.GetUsers", {"DomainError", "InProgressError"}, "busy");
    EXPECT_THROW(connected.server->UsersGet(), API::InProgressError);
}

} // namespace
