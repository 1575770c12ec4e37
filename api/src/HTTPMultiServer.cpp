/*
 * Controls the server end of a multi-session HTTP test through a remote object that the
 * constructor creates on a port. Setters hand their request and a local slot to SendThenKeep, and
 * the matching getters read the same slot, mostly through AskedOnce, so both sides of a setting
 * share one value. The status is local knowledge only, changed by Start and Stop. Finalize must
 * release the result children before it destroys the remote object they address.
 */
#include "HTTPMultiServer.h"

#include <optional>
#include <ostream>

#include "AskedOnce.h"
#include "ChildObject.h"
#include "HTTPMultiRequests.h"
#include "HTTPMultiResultChild.h"
#include "HTTPMultiResultHistory.h"
#include "HTTPMultiResultSnapshot.h"
#include "PacketvanePort.h"
#include "ReleaseChildrenOf.h"
#include "SendThenKeep.h"
#include "TryInstantiate.h"

namespace API {

namespace HTTPMultiServerRequests = Korvanta::Communication::HTTP::MultiServer;
using Korvanta::Communication::HTTP::PortNumber;

namespace {

// Runs while the ClientObject base is being built. It sends through the port because the server
// object has no remote identifier of its own yet.
Korvanta::RPC::RemoteId CreateHTTPMultiServerOnServer(PacketvanePort& port)
{
    return port.send<HTTPMultiServerRequests::Create>();
}

} // namespace

// The switch has no default, so a compiler can warn when an enumerator lacks a case. A value
// outside the enumeration falls through to the last line: 7 cast to the type prints "(Invalid:
// 7)".
std::ostream& operator<<(std::ostream& out, HTTPMultiServerStatus status)
{
    switch (status) {
    case HTTPMultiServerStatus::Stopped:
        return out << "Stopped";
    case HTTPMultiServerStatus::Started:
        return out << "Started";
    }
    return out << "(Invalid: " << static_cast<int>(status) << ")";
}

/// The local status, the result children and the settings once known.
class HTTPMultiServer::Impl
{
public:
    // No request asks the remote side for this value. It starts as Stopped and reflects the last
    // Start or Stop made through this object.
    HTTPMultiServerStatus status = HTTPMultiServerStatus::Stopped;
    // Released history first, then snapshot.
    ChildObject<HTTPMultiResultSnapshot> snapshot;
    // Declared after the snapshot because members are destroyed in reverse order, which gives the
    // same order as Finalize.
    ChildObject<HTTPMultiResultHistory> history;
    // In this and the following optionals, empty means not yet known, which differs from a known 0
    // or false.
    std::optional<int> maximumSegmentSize;
    std::optional<int> port;
    std::optional<int> receiveWindowInitialSize;
    std::optional<bool> windowScaling;
    std::optional<int> windowScaleFactor;
    std::optional<int> slowStartThreshold;
    std::optional<TCPCongestionAvoidanceAlgorithm> algorithm;
    std::optional<long long> samplingInterval;
    std::optional<long long> samplingBufferLength;
    std::optional<bool> prague;
};

// The bases are built first, so if the remote creation throws, no Impl has been allocated. The
// port is kept by reference and must outlive this object.
HTTPMultiServer::HTTPMultiServer(PacketvanePort& port)
    : AbstractObject(port, "HTTPMultiServer"),
      Korvanta::RPC::ClientObject<HTTPMultiServer>(port.getClient(), CreateHTTPMultiServerOnServer(port)),
      mPort(port),
      mImpl(new Impl)
{
}

HTTPMultiServer::~HTTPMultiServer() = default;

bool HTTPMultiServer::Initialize()
{
    RegisterAttribute("Status", &HTTPMultiServer::StatusGet);
    RegisterAttribute("Port", &HTTPMultiServer::PortGet);
    return AbstractObject::Initialize();
}

// The results send their requests to this server's remote identifier, so they are released while
// the remote object still exists. Destroying it first would leave them addressing an object that
// is gone.
bool HTTPMultiServer::Finalize()
{
    Detail::ReleaseChildrenOf(mImpl, &Impl::history, &Impl::snapshot);
    send_cleanup<HTTPMultiServerRequests::Destroy>();
    return AbstractObject::Finalize();
}

HTTPMultiServerStatus HTTPMultiServer::StatusGet() const
{
    return mImpl->status;
}

void HTTPMultiServer::Start()
{
    // The kept status comes from the request made, not from a reply: the request returns nothing
    // that is used here.
    Detail::SendThenKeep(*this, mImpl->status, HTTPMultiServerStatus::Started, [&] { send<HTTPMultiServerRequests::Start>(); });
}

void HTTPMultiServer::Stop()
{
    Detail::SendThenKeep(*this, mImpl->status, HTTPMultiServerStatus::Stopped, [&] { send<HTTPMultiServerRequests::Stop>(); });
}

void HTTPMultiServer::PortSet(int port)
{
    // The number is converted to the ranged type before anything is sent. The range is 1 to
    // 2147483647, so 1 fits and 0 does not. The request carries the checked value, while the slot
    // keeps the plain int that PortGet returns.
    const PortNumber checked(try_instantiate<PortNumber>(*mPort.ServerGet(), port));
    Detail::SendThenKeep(*this, mImpl->port, port, [&] { send<HTTPMultiServerRequests::SetPort>(checked); });
}

// Can be const although the slot may be filled here, because constness does not reach through the
// mImpl pointer. The same holds for the other const getters that use AskedOnce.
int HTTPMultiServer::PortGet() const
{
    return Detail::AskedOnce(mImpl->port, [this] { return send<HTTPMultiServerRequests::GetPort>(); });
}

void HTTPMultiServer::MaximumSegmentSizeSet(int size)
{
    // This form names the request type and sends the same value it keeps. The form with a lambda
    // serves the cases where the two differ, as with the status, the port and the algorithm.
    Detail::SendThenKeep<HTTPMultiServerRequests::SetMaximumSegmentSize>(*this, mImpl->maximumSegmentSize, size);
}

int HTTPMultiServer::MaximumSegmentSizeGet() const
{
    return Detail::AskedOnce(mImpl->maximumSegmentSize, [this] { return send<HTTPMultiServerRequests::GetMaximumSegmentSize>(); });
}

void HTTPMultiServer::ReceiveWindowInitialSizeSet(int size)
{
    Detail::SendThenKeep<HTTPMultiServerRequests::SetInitialWindowSize>(*this, mImpl->receiveWindowInitialSize, size);
}

int HTTPMultiServer::ReceiveWindowInitialSizeGet() const
{
    return Detail::AskedOnce(mImpl->receiveWindowInitialSize, [this] { return send<HTTPMultiServerRequests::GetInitialWindowSize>(); });
}

void HTTPMultiServer::ReceiveWindowScalingEnable(bool enable)
{
    Detail::SendThenKeep<HTTPMultiServerRequests::SetWindowScaleEnabled>(*this, mImpl->windowScaling, enable);
}

bool HTTPMultiServer::ReceiveWindowScalingIsEnabled() const
{
    // The comparison turns the reply into a bool, which is what the slot holds.
    return Detail::AskedOnce(mImpl->windowScaling, [this] { return send<HTTPMultiServerRequests::IsWindowScaleEnabled>() != 0; });
}

// The scale factor and the scaling switch have separate slots and requests. Setting a factor here
// sends no request to enable scaling.
void HTTPMultiServer::ReceiveWindowScalingValueSet(int scale)
{
    Detail::SendThenKeep<HTTPMultiServerRequests::SetWindowScaleFactor>(*this, mImpl->windowScaleFactor, scale);
}

int HTTPMultiServer::ReceiveWindowScalingValueGet() const
{
    return Detail::AskedOnce(mImpl->windowScaleFactor, [this] { return send<HTTPMultiServerRequests::GetWindowScaleFactor>(); });
}

void HTTPMultiServer::SlowStartThresholdSet(int threshold)
{
    Detail::SendThenKeep<HTTPMultiServerRequests::SetSlowStartThreshold>(*this, mImpl->slowStartThreshold, threshold);
}

int HTTPMultiServer::SlowStartThresholdGet() const
{
    return Detail::AskedOnce(mImpl->slowStartThreshold, [this] { return send<HTTPMultiServerRequests::GetSlowStartThreshold>(); });
}

void HTTPMultiServer::TcpCongestionAvoidanceAlgorithmSet(TCPCongestionAvoidanceAlgorithm algorithm)
{
    // The request carries text while the slot keeps the enumerator. Converting first means that a
    // conversion that throws leaves both the remote setting and the slot as they were.
    const std::string text = ConvertTCPCongestionAvoidanceAlgorithmToString(algorithm);
    Detail::SendThenKeep(*this, mImpl->algorithm, algorithm,
                         [&] { send<HTTPMultiServerRequests::SetCongestionAvoidanceAlgorithm>(text); });
}

TCPCongestionAvoidanceAlgorithm HTTPMultiServer::TcpCongestionAvoidanceAlgorithmGet() const
{
    return Detail::AskedOnce(mImpl->algorithm, [this] {
        // Parsing happens inside the callback, so text that fails to parse yields no value that
        // could be kept.
        return ParseTCPCongestionAvoidanceAlgorithmFromString(send<HTTPMultiServerRequests::GetCongestionAvoidanceAlgorithm>());
    });
}

void HTTPMultiServer::TcpPragueEnable(bool enable)
{
    Detail::SendThenKeep<HTTPMultiServerRequests::SetPragueEnabled>(*this, mImpl->prague, enable);
}

bool HTTPMultiServer::TcpPragueIsEnabled()
{
    if (mImpl->prague)
        return *mImpl->prague;
    return send<HTTPMultiServerRequests::IsPragueEnabled>();
}

// One second is 1000000000 here. A 32-bit int would end at about 2.1 seconds, hence the long long.
void HTTPMultiServer::SamplingIntervalDurationSet(long long nanoseconds)
{
    Detail::SendThenKeep<HTTPMultiServerRequests::SetSnapshotInterval>(*this, mImpl->samplingInterval, nanoseconds);
}

long long HTTPMultiServer::SamplingIntervalDurationGet() const
{
    return Detail::AskedOnce(mImpl->samplingInterval, [this] { return send<HTTPMultiServerRequests::GetSnapshotInterval>(); });
}

void HTTPMultiServer::SamplingBufferLengthSet(long long length)
{
    Detail::SendThenKeep<HTTPMultiServerRequests::SetSnapshotBufferLength>(*this, mImpl->samplingBufferLength, length);
}

long long HTTPMultiServer::SamplingBufferLengthGet() const
{
    return Detail::AskedOnce(mImpl->samplingBufferLength, [this] { return send<HTTPMultiServerRequests::GetSnapshotBufferLength>(); });
}

// The slot is passed along with the server so that the child ends up where Finalize releases it.
// Creating a snapshot fetches its counters at once, so the call that makes it can fail with the
// request.
HTTPMultiResultSnapshot* HTTPMultiServer::ResultGet()
{
    return Detail::HTTPMultiResultChild<HTTPMultiResultSnapshot>(mImpl->snapshot, *this);
}

HTTPMultiResultHistory* HTTPMultiServer::ResultHistoryGet()
{
    return Detail::HTTPMultiResultChild<HTTPMultiResultHistory>(mImpl->history, *this);
}

PacketvanePort& HTTPMultiServer::PacketvanePortGet() const
{
    return mPort;
}

PacketvaneServer* HTTPMultiServer::PacketvaneServerGet() const
{
    return mPort.ServerGet();
}

} // namespace API
