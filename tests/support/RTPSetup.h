#ifndef PV_TESTS_RTPSETUP_H
#define PV_TESTS_RTPSETUP_H

// A port on a fake traffic server with one RTP session or one RTCP session on it, for the suites
// of the RTP and RTCP classes. Header-only: only the API suites include it.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Exception.h"

#include "LinkLayerSetup.h"
#include "RTCPProtocol.h"
#include "RTPProtocol.h"

namespace pvtest {

/// One setter of a session of class S: its request, what it sends after the session identifier,
/// how the value reads back (as text; empty for a setter without getter), and that text after
/// the setter succeeded.
template <class S>
struct SessionSetter {
    const char* command;
    std::function<void(S&)> set;
    std::string argument;
    std::function<std::string(const S&)> read;
    std::string stored;
};

/// The port of EthernetPortTest with one session of class S, made by `add`.
template <class S, S* (API::PacketvanePort::*add)()>
class SessionPortTest : public EthernetPortTest {
protected:
    SessionPortTest()
    {
        session = (port->*add)();
        sessionId = "I64[" + session->getRemoteId().toString() + "]";
        connected.newRequests();
    }

    /// "command L[<session identifier>,arguments]", as the fake server logs a request of the
    /// session (without arguments: "command L[<session identifier>]").
    std::string sent(const std::string& command, const std::string& arguments = std::string()) const
    {
        return command + " L[" + sessionId + (arguments.empty() ? "" : "," + arguments) + "]";
    }

    /// For each setter: refused by the server, it throws and leaves the value as it read before;
    /// accepted, it is kept; both times it sent its one request.
    void expectSettersSendThenKeep(const std::vector<SessionSetter<S>>& setters)
    {
        for (const SessionSetter<S>& row : setters) {
            SCOPED_TRACE(row.command);
            const std::string before = row.read(*session);
            connected.fake.fail(row.command, {"ConfigError"}, "refused");
            EXPECT_THROW(row.set(*session), API::ConfigError);
            EXPECT_EQ(before, row.read(*session));
            connected.fake.reset(row.command);

            row.set(*session);
            EXPECT_EQ(row.stored, row.read(*session));
            const std::string request = sent(row.command, row.argument);
            EXPECT_EQ((std::vector<std::string>{request, request}), newRequests());
        }
    }

    S* session = nullptr;
    std::string sessionId; ///< "I64[<session identifier>]"
};

using RTPPortTest = SessionPortTest<API::RTPProtocol, &API::PacketvanePort::ProtocolRtpAdd>;
using RTCPPortTest = SessionPortTest<API::RTCPProtocol, &API::PacketvanePort::ProtocolRtcpAdd>;

} // namespace pvtest

#endif
