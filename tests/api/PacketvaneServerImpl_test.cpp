// The translation of a traffic server's errors into API exceptions, seen from the requests of a
// connected server.

#include <exception>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "CapturedLog.h"
#include "CommunicationException.h"
#include "ErrorMessages.h"
#include "Exception.h"
#include "ExpectApiException.h"
#include "PacketvaneServer.h"
#include "TrafficServerSetup.h"
#include "UnknownCommand.h"

namespace {

using Korvanta::Logging::WARNING;
using pvtest::ConnectedServer;
using pvtest::ExpectExactly;

using Check = void (*)(const std::function<void()>&, const std::string&, const std::string&, const std::string&,
                       const std::string&);

// One remote error type with what the client must turn it into. The check is a pointer to
// ExpectExactly instantiated for the expected class, which lets rows for different classes share
// one type and one loop. It takes the failing call, the public name, the code, the message and the
// server's host.
struct Row {
    std::vector<std::string> chain; ///< as the server's class of that name sends it
    Check check;
    const char* publicName;
    const char* code;
};

// The remote name is used twice, as the class that supplies the chain and, through #Remote, as the
// expected code. So the BadFilter row takes its chain from Korvanta::Communication::BadFilter,
// expects the class P::BadFilter, the public name ConfigError and the code "BadFilter".
#define PV_ROW(Remote, Api, Public) \
    Row { Korvanta::Communication::Remote().typeChain(), &ExpectExactly<Api>, Public, #Remote }

const std::vector<Row>& RemoteErrorRows()
{
    namespace P = API::PrivateExceptions;
    // Built on the first call and then shared by reference. The rows for classes directly in API
    // repeat their own name as public name; those in P show the name of a public class instead,
    // mostly ConfigError, but InProgressError for ConfigAttemptedDuringRun and InitializationError
    // for PPPoEDiscoveryTimeout.
    static const std::vector<Row> rows = {
        PV_ROW(TechnicalError, API::TechnicalError, "TechnicalError"),
        PV_ROW(DomainError, API::DomainError, "DomainError"),
        PV_ROW(ConfigError, API::ConfigError, "ConfigError"),
        PV_ROW(InitializationError, API::InitializationError, "InitializationError"),
        PV_ROW(InProgressError, API::InProgressError, "InProgressError"),
        PV_ROW(AddressResolutionFailed, API::AddressResolutionFailed, "AddressResolutionFailed"),
        PV_ROW(DHCPFailed, API::DHCPFailed, "DHCPFailed"),
        PV_ROW(RouterRequired, API::RouterRequired, "RouterRequired"),
        PV_ROW(RouterSolicitationFailed, API::RouterSolicitationFailed, "RouterSolicitationFailed"),
        PV_ROW(TCPAlreadyConnected, API::TCPAlreadyConnected, "TCPAlreadyConnected"),
        PV_ROW(TCPConnectionRefused, API::TCPConnectionRefused, "TCPConnectionRefused"),
        PV_ROW(TCPConnectionTimeout, API::TCPConnectionTimeout, "TCPConnectionTimeout"),
        PV_ROW(TCPConnectionResetByPeer, API::TCPConnectionResetByPeer, "TCPConnectionResetByPeer"),
        PV_ROW(TCPConnectionAborted, API::TCPConnectionAborted, "TCPConnectionAborted"),
        PV_ROW(PortNumberAlreadyUsed, API::PortNumberAlreadyUsed, "PortNumberAlreadyUsed"),
        PV_ROW(BadIPAddress, P::BadIPAddress, "ConfigError"),
        PV_ROW(BadIPv4Address, P::BadIPv4Address, "ConfigError"),
        PV_ROW(BadIPv6Address, P::BadIPv6Address, "ConfigError"),
        PV_ROW(BadMACAddress, P::BadMACAddress, "ConfigError"),
        PV_ROW(IncompleteConfig, P::IncompleteConfig, "ConfigError"),
        PV_ROW(InvalidConfig, P::InvalidConfig, "ConfigError"),
        PV_ROW(UnsupportedConfig, P::UnsupportedConfig, "ConfigError"),
        PV_ROW(NotAllowed, P::NotAllowed, "ConfigError"),
        PV_ROW(ProtocolInUse, P::ProtocolInUse, "ConfigError"),
        PV_ROW(SessionAlreadyExists, P::SessionAlreadyExists, "ConfigError"),
        PV_ROW(ConfigAttemptedDuringRun, P::ConfigAttemptedDuringRun, "InProgressError"),
        PV_ROW(HTTPRestartNotAllowed, P::HTTPRestartNotAllowed, "ConfigError"),
        PV_ROW(DuplicateAddressDetected, P::DuplicateAddressDetected, "ConfigError"),
        PV_ROW(SessionUnavailable, P::SessionUnavailable, "ConfigError"),
        PV_ROW(InvalidWindowScaleFactor, P::InvalidWindowScaleFactor, "ConfigError"),
        PV_ROW(InvalidRequestSize, P::InvalidRequestSize, "ConfigError"),
        PV_ROW(InvalidRequestURI, P::InvalidRequestURI, "ConfigError"),
        PV_ROW(InvalidPortNumber, P::InvalidPortNumber, "ConfigError"),
        PV_ROW(InvalidCongestionAvoider, P::InvalidCongestionAvoider, "ConfigError"),
        PV_ROW(InvalidRangeBoundaries, P::InvalidRangeBoundaries, "ConfigError"),
        PV_ROW(BadFilter, P::BadFilter, "ConfigError"),
        PV_ROW(UnsupportedRxCounter, P::UnsupportedRxCounter, "ConfigError"),
        PV_ROW(FrameSizeExceedsMDL, P::FrameSizeExceedsMDL, "ConfigError"),
        PV_ROW(FrameTooSmall, P::FrameTooSmall, "ConfigError"),
        PV_ROW(BadFrameLength, P::BadFrameLength, "ConfigError"),
        PV_ROW(InvalidDestination, P::InvalidDestination, "ConfigError"),
        PV_ROW(MaxVLANCountExceeded, P::MaxVLANCountExceeded, "ConfigError"),
        PV_ROW(PPPoEDiscoveryTimeout, P::PPPoEDiscoveryTimeout, "InitializationError"),
        PV_ROW(PPPoEServiceNameError, P::PPPoEServiceNameError, "ConfigError"),
        PV_ROW(UnknownMobileDevice, P::UnknownMobileDevice, "ConfigError"),
        PV_ROW(OnlyOneFrameAllowed, P::OnlyOneFrameAllowed, "ConfigError"),
        PV_ROW(DeviceAlreadyLocked, P::DeviceAlreadyLocked, "ConfigError"),
        PV_ROW(DeviceNotLocked, P::DeviceNotLocked, "ConfigError"),
        PV_ROW(DeviceUnavailable, P::DeviceUnavailable, "ConfigError"),
        PV_ROW(MaxNumberOfDevicesLocked, P::MaxNumberOfDevicesLocked, "ConfigError"),
        PV_ROW(UnsupportedOSError, P::UnsupportedOSError, "ConfigError"),
        PV_ROW(SystemError, P::SystemError, "ConfigError"),
    };
    return rows;
}

#undef PV_ROW

class RemoteErrorTest : public ::testing::Test {
protected:
    // No interfaces are needed, because the tests provoke their errors with a request of the
    // server itself.
    RemoteErrorTest() : connected({}) {}

    /// The server's clock request, answered by the fake with this code-101 error.
    std::function<void()> failingRequest(const std::vector<std::string>& chain, const std::string& message)
    {
        // The failure is set up at once, but the request is sent when the returned function is
        // called. Run each function before asking for the next one, as they all share this command
        // and the fake would answer with the later error.
        connected.fake.fail("Server.GetCurrentTimestamp", chain, message);
        // The function refers to the fixture through this, so it must be run within the test that
        // asked for it.
        return [this] { connected.server->TimestampGet(); };
    }

    // The address of the fake, which is the server name the translated exceptions are expected to
    // carry.
    const std::string& host() const { return connected.fake.address(); }

    ConnectedServer connected;
};

TEST_F(RemoteErrorTest, EachRemoteTypeBecomesItsApiClassWithTheTableMessage)
{
    // Catches a row lost or added by accident, which the loop alone would not notice: 15 rows for
    // classes in API and 37 for those in P.
    ASSERT_EQ(52u, RemoteErrorRows().size());
    for (const Row& row : RemoteErrorRows()) {
        // The text differs from row to row, for example "message of BadFilter", so an error left
        // over from the previous row cannot pass for the current one.
        const std::string message = std::string("message of ") + row.code;
        row.check(failingRequest(row.chain, message), row.publicName, row.code, message, host());
    }
    // A few messages spelled out: the info fills the template, or follows it when it has no place.
    const struct {
        // The same info is used for all three, so the differences in the expected text come from
        // the templates alone: two take it after a colon, and the TCP one, having no place for it,
        // gets it appended after "Info:".
        std::vector<std::string> chain;
        const char* message;
    } spelled[] = {
        {{"DomainError", "ConfigError", "BadIPAddress", "BadIPv4Address"}, "Bad IPv4 address: 10.0.0.256"},
        {{"DomainError", "ConfigError"}, "Config error: 10.0.0.256"},
        {{"DomainError", "InitializationError", "TCPConnectionRefused"}, "TCP connection refused. Info: 10.0.0.256"},
    };
    for (const auto& s : spelled) {
        try {
            // The second pair of parentheses sends the request; without it the failure would be
            // prepared and the test would go straight to the failure report.
            failingRequest(s.chain, "10.0.0.256")();
            ADD_FAILURE() << s.message;
        } catch (const API::Exception& error) {
            EXPECT_EQ(s.message, std::string(error.what()));
        }
    }
}

// Chains run from the base name to the most derived one. With ConfigError, BrandNewError the
// search starts at BrandNewError, finds no entry and settles on ConfigError, and the code reported
// is that of the entry found, not the unknown name.
TEST_F(RemoteErrorTest, UnknownNamesMeetTheirNearestKnownAncestor)
{
    // A type the table does not know, below ConfigError, is a ConfigError carrying the message.
    ExpectExactly<API::ConfigError>(failingRequest({"DomainError", "ConfigError", "BrandNewError"}, "m"),
                                    "ConfigError", "ConfigError", "m", host());
    // The chain is read from its end: the most derived known name wins over its known ancestors.
    ExpectExactly<API::PrivateExceptions::BadIPv6Address>(
        failingRequest({"DomainError", "ConfigError", "BadIPAddress", "BadIPv6Address", "Newer"}, "m"),
        "ConfigError", "BadIPv6Address", "m", host());
    // The client's own errors have entries too.
    ExpectExactly<API::PacketvaneServerUnreachable>(failingRequest({"ConnectionError", "ConnectionTimeout"}, "h:1"),
                                                    "PacketvaneServerUnreachable", "PacketvaneServerUnreachable",
                                                    "h:1", host());
}

TEST_F(RemoteErrorTest, ChainsWithoutKnownNameBecomeTechnicalErrors)
{
    // Opened before the first request, since each warning is logged while its error is being
    // translated.
    pvtest::CapturedLog log(WARNING);
    // The info combines the last name of the chain with the message in parentheses, so the unknown
    // type is still visible to the caller although the class is just TechnicalError.
    ExpectExactly<API::TechnicalError>(failingRequest({"Strange", "Stranger"}, "what happened"), "TechnicalError",
                                       "TechnicalError", "Stranger (what happened)", host());
    // An empty chain has no name to report; it is shown as an empty one.
    ExpectExactly<API::TechnicalError>(failingRequest({}, "nameless"), "TechnicalError", "TechnicalError",
                                       " (nameless)", host());
    EXPECT_EQ((std::vector<std::string>{"No exception dispatcher for name=Stranger value=what happened",
                                        "No exception dispatcher for name= value=nameless"}),
              log.matching(WARNING, "No exception dispatcher"));

    // The chain of TechnicalError itself carries the bare message.
    ExpectExactly<API::TechnicalError>(failingRequest({"TechnicalError"}, "bare"), "TechnicalError",
                                       "TechnicalError", "bare", host());
}

TEST_F(RemoteErrorTest, CommandMissingFromTheServerIsUnsupportedAndNotSent)
{
    // A second server is used because the fixture's own one offers the clock command, and the set
    // of lacking commands is fixed at construction.
    ConnectedServer lacking({}, {"Server.GetCurrentTimestamp"});
    ExpectExactly<API::UnsupportedFeature>([&lacking] { lacking.server->TimestampGet(); }, "UnsupportedFeature",
                                           "UnsupportedFeature",
                                           "Server.GetCurrentTimestamp. Please update your server.",
                                           lacking.fake.address());
    // An empty log shows that the client itself turned the call down: the command was known to be
    // missing before anything was sent.
    EXPECT_TRUE(lacking.newRequests().empty());
    // Without a command name only the sentence remains.
    ExpectExactly<API::UnsupportedFeature>(
        [this] { connected.server->HandleError(Korvanta::RPC::UnknownCommand("")); }, "UnsupportedFeature",
        "UnsupportedFeature", ". Please update your server.", host());
}

TEST_F(RemoteErrorTest, HandleErrorTranslatesLocallyRaisedRemoteErrors)
{
    // The error is built on the client side with the argument 0, which becomes the info "0". The
    // host still appears in the result because HandleError is called on the server object, which
    // adds it.
    ExpectExactly<API::PrivateExceptions::InvalidConfig>(
        [this] { connected.server->HandleError(Korvanta::Communication::InvalidConfig(0)); }, "ConfigError",
        "InvalidConfig", "0", host());
    EXPECT_TRUE(connected.newRequests().empty());
}

TEST_F(RemoteErrorTest, RequestOnABrokenConnectionIsUnreachable)
{
    connected.fake.disconnect();
    // The unreachable error has host and port as its info, while GetServer gives the host alone,
    // so both forms are checked below.
    const std::string hostAndPort = host() + ":" + std::to_string(connected.fake.port());
    // A request written before the client saw the close fails with the transport's own error;
    // from then on every request is refused by the client, and that is translated.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            connected.server->TimestampGet();
            ADD_FAILURE() << "answered after the disconnection";
        } catch (const API::PacketvaneServerUnreachable& error) {
            EXPECT_EQ(hostAndPort, error.getInfo());
            EXPECT_EQ(host(), error.GetServer());
            // Leaves the test on success; otherwise the loop would run on to the failure report at
            // the end.
            return;
        } catch (const std::exception&) {
        }
    }
    // Reached when neither attempt raised the expected class, for instance when both ended in
    // another exception that the general handler had swallowed.
    ADD_FAILURE() << "no PacketvaneServerUnreachable";
}

} // namespace
