#ifndef PV_TESTS_RTPSETUP_H
#define PV_TESTS_RTPSETUP_H

// A port on a fake traffic server with one RTP session or one RTCP session on it, for the suites
// of the RTP and RTCP classes. Header-only: only the API suites include it.

#include <string>

#include "LinkLayerSetup.h"
#include "RTCPProtocol.h"
#include "RTPProtocol.h"

namespace pvtest {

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

    S* session = nullptr;
    std::string sessionId; ///< "I64[<session identifier>]"
};

using RTPPortTest = SessionPortTest<API::RTPProtocol, &API::PacketvanePort::ProtocolRtpAdd>;
using RTCPPortTest = SessionPortTest<API::RTCPProtocol, &API::PacketvanePort::ProtocolRtcpAdd>;

} // namespace pvtest

#endif
