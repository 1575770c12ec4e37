/*
 * Checks the error types of the RPC layer and the Expected holder that carries a value or an
 * exception. Client errors derive from RpcError, which stores a message and a chain of type names
 * from base to derived; errors decoded from a peer carry the same data without a matching C++
 * type. MessageClient's errors share names with Client's but form a separate family with host and
 * port fields. Expected must keep the exact dynamic type of what it stores, so that rethrowing
 * reaches the same handlers as the original throw.
 */
#include "Client.h"
#include "Expected.h"
#include "MessageClient.h"
#include "RPCException.h"
#include "UnknownCommand.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using Korvanta::RPC::Client;
using Korvanta::RPC::Expected;
using Korvanta::RPC::UnknownCommand;
using Korvanta::RPC::MessageProtocol::MessageClient;
typedef Korvanta::RPC::Exception RpcError;
typedef std::vector<std::string> Chain;

namespace {

// Runs the callable and returns what it threw; the pointer keeps the dynamic type. A null result
// means that nothing was thrown.
std::exception_ptr capture(const std::function<void()>& raise)
{
    try {
        raise();
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

} // namespace

TEST(ClientErrors, MessagesChainsAndWhat)
{
    // The message is the bare detail: host and port joined by a colon, the result code in decimal,
    // or the command name. Empty parts are kept, so an empty host with port 0 gives ":0".
    const struct {
        std::function<void()> raise;
        std::string message;
        Chain chain;
    } cases[] = {
        {[] { throw Client::ConnectionError("127.0.0.1", 9002); }, "127.0.0.1:9002", {"ConnectionError"}},
        {[] { throw Client::ConnectionTimeout("127.0.0.1", 9002); },
         "127.0.0.1:9002",
         {"ConnectionError", "ConnectionTimeout"}},
        {[] { throw Client::ConnectionError("", 0); }, ":0", {"ConnectionError"}},
        {[] { throw Client::BadResultCode(static_cast<Korvanta::RPC::ResultCode>(102)); }, "102", {"BadResultCode"}},
        {[] { throw Client::BadResultCode(static_cast<Korvanta::RPC::ResultCode>(-7)); }, "-7", {"BadResultCode"}},
        {[] { throw UnknownCommand("Port.Create"); }, "Port.Create", {"UnknownCommand"}},
        {[] { throw UnknownCommand(""); }, "", {"UnknownCommand"}},
    };
    for (const auto& c : cases) {
        try {
            c.raise();
            ADD_FAILURE() << "nothing thrown";
        } catch (const RpcError& error) {
            EXPECT_EQ(c.message, error.message());
            EXPECT_EQ(c.chain, error.typeChain());
            // what() is the last, most derived name of the chain. Each row needs a chain that is
            // not empty, or back() would be undefined.
            EXPECT_EQ(c.chain.back(), error.what());
        }
    }
}

TEST(ClientErrors, TimeoutIsCaughtAsConnectionError)
{
    try {
        throw Client::ConnectionTimeout("localhost", 9002);
    } catch (const Client::ConnectionError& error) {
        // The handler names the base, but what() still gives the derived name.
        EXPECT_STREQ("ConnectionTimeout", error.what());
        EXPECT_EQ("localhost:9002", error.message());
    }
}

TEST(ClientErrors, RethrownWithDynamicTypeIntact)
{
    std::exception_ptr stored = capture([] { throw Client::ConnectionTimeout("127.0.0.1", 1); });
    EXPECT_THROW(std::rethrow_exception(stored), Client::ConnectionTimeout);

    // A copy through the base keeps chain and message.
    const Client::ConnectionTimeout timeout("127.0.0.1", 2);
    // The copy is sliced to RpcError on purpose. Whatever survives has to be data held in the base
    // part, not something that depends on the derived type.
    const RpcError copy(timeout);
    EXPECT_EQ(timeout.typeChain(), copy.typeChain());
    EXPECT_EQ("127.0.0.1:2", copy.message());
}

TEST(RemoteErrors, DecodedErrorKeepsChainAndMessage)
{
    const struct {
        Chain chain;
        std::string message;
        std::string what;
    } cases[] = {
        {{"TechnicalError"}, "server text", "TechnicalError"},
        {{"DomainError", "ConfigError"}, "bad value", "ConfigError"},
        // A peer may send an empty chain: the message stands in for the name.
        {{}, "only a message", "only a message"},
        {{}, "", ""},
    };
    for (const auto& c : cases) {
        // The names come from the peer as plain strings, so the result is an RpcError whatever
        // they say; only the chain tells a ConfigError from a DomainError.
        const RpcError error = RpcError::FromRemote(c.chain, c.message);
        EXPECT_EQ(c.chain, error.typeChain());
        EXPECT_EQ(c.message, error.message());
        EXPECT_EQ(c.what, error.what());
    }
}

TEST(RemoteErrors, ConstructorsAndConvertToString)
{
    EXPECT_EQ("", RpcError().message());
    EXPECT_TRUE(RpcError().typeChain().empty());
    EXPECT_STREQ("", RpcError().what());
    EXPECT_EQ("text", RpcError(std::string("text")).message());
    EXPECT_EQ("literal", RpcError("literal").message());
    // A number becomes its decimal text and adds no type name.
    EXPECT_EQ("102", RpcError(102u).message());
    EXPECT_TRUE(RpcError(102u).typeChain().empty());
    EXPECT_EQ("102", RpcError::ConvertToString(102u));
    // The smallest 64-bit value has no positive counterpart, so a conversion that negates first
    // would overflow here.
    EXPECT_EQ("-9223372036854775808", RpcError::ConvertToString(INT64_MIN));
    EXPECT_EQ("as is", RpcError::ConvertToString(std::string("as is")));
}

TEST(SocketErrors, AreNotRpcErrors)
{
    const struct {
        std::function<void()> raise;
        const char* what;
    } cases[] = {
        {[] { throw MessageClient::ConnectionError("127.0.0.1", 9002); }, "ConnectionError"},
        {[] { throw MessageClient::ConnectionTimeout("127.0.0.1", 9002); }, "ConnectionTimeout"},
    };
    for (const auto& c : cases) {
        // The RpcError handler stands first: if the two families were ever joined by inheritance,
        // it would catch the error and set the flag.
        bool asRpcError = false;
        try {
            c.raise();
        } catch (const RpcError&) {
            asRpcError = true;
        } catch (const MessageClient::ConnectionError& error) {
            EXPECT_STREQ(c.what, error.what());
            EXPECT_EQ("127.0.0.1", error.host);
            EXPECT_EQ(9002, error.port);
        }
        EXPECT_FALSE(asRpcError) << c.what;
    }
}

TEST(ExpectedValue, HoldsValue)
{
    // The length is given explicitly, so the bytes are taken as binary data and not as text that
    // ends at a zero.
    Expected<std::string> reply(std::string("\x01\x02", 2));
    ASSERT_TRUE(reply.hasValue());
    EXPECT_EQ(std::string("\x01\x02", 2), reply.value());
    EXPECT_FALSE(reply.exception());
}

TEST(ExpectedValue, StoresExactErrorType)
{
    const MessageClient::ConnectionError error("127.0.0.1", 9002);
    const Expected<std::string> failed = Expected<std::string>::fromException(error);
    ASSERT_FALSE(failed.hasValue());
    ASSERT_TRUE(failed.exception());
    // The timeout handler must come before the one for its base, which would otherwise catch a
    // timeout too and hide a wrong dynamic type.
    try {
        std::rethrow_exception(failed.exception());
    } catch (const MessageClient::ConnectionTimeout&) {
        ADD_FAILURE() << "wrong dynamic type";
    } catch (const MessageClient::ConnectionError& rethrown) {
        EXPECT_STREQ("ConnectionError", rethrown.what());
        EXPECT_EQ("127.0.0.1", rethrown.host);
        EXPECT_EQ(9002, rethrown.port);
    }
    // Reaching for the value rethrows the stored error.
    EXPECT_THROW(failed.value(), MessageClient::ConnectionError);

    const Client::ConnectionTimeout timeout("127.0.0.1", 5);
    // The same holds for the RPC family: the stored type is the derived one, not ConnectionError
    // or RpcError.
    EXPECT_THROW(std::rethrow_exception(Expected<std::string>::fromException(timeout).exception()),
                 Client::ConnectionTimeout);
}

TEST(ExpectedValue, RefusesToSliceTheError)
{
    const MessageClient::ConnectionTimeout timeout("127.0.0.1", 9002);
    const MessageClient::ConnectionError& asBase = timeout;
    try {
        // The static type is ConnectionError but the object is a ConnectionTimeout. Storing a copy
        // by static type would lose the derived part, so the mismatch is refused with
        // invalid_argument.
        Expected<std::string>::fromException<MessageClient::ConnectionError>(asBase);
        ADD_FAILURE() << "sliced error accepted";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ("slicing detected", error.what());
    }

    const Client::ConnectionTimeout rpcTimeout("127.0.0.1", 1);
    const RpcError& rpcBase = rpcTimeout;
    // Here the template argument is deduced from the reference as RpcError, and the check catches
    // this as well.
    EXPECT_THROW(Expected<std::string>::fromException(rpcBase), std::invalid_argument);
}

TEST(ExpectedValue, FromExceptionPtr)
{
    const Expected<std::string> failed =
        Expected<std::string>::fromExceptionPtr(capture([] { throw UnknownCommand("X.Y"); }));
    EXPECT_THROW(failed.value(), UnknownCommand);
    // A null pointer would leave the object with neither a value nor an error, so it is refused at
    // construction.
    EXPECT_THROW(Expected<std::string>::fromExceptionPtr(nullptr), std::invalid_argument);
}
