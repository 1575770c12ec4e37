/*
 * Represents the TCP layer beneath an HTTP session and answers questions about it by sending
 * requests to the server. The connection state is requested on every read, while the congestion
 * algorithm, segment size and Prague flag go through AskedOnce with an optional each. The session
 * also owns two result children, a snapshot and a history, which send their own requests through
 * it. Finalize releases both before the base class finishes.
 */
#include "TCPSessionInfo.h"

#include <optional>

#include "AskedOnce.h"
#include "ChildObject.h"
#include "HTTPSessionInfo.h"
#include "LazyChild.h"
#include "Logger.h"
#include "ReleaseChildrenOf.h"
#include "TCPRecords.h"
#include "TCPResultHistory.h"
#include "TCPResultSnapshot.h"

namespace API {

namespace TCPSessionInfoRequests = Korvanta::Communication::TCP::SessionInfo;

namespace {

/// The lowest and highest state number the server reports.
constexpr int kFirstState = static_cast<int>(TCPConnectionState::CLOSED);
constexpr int kLastState = static_cast<int>(TCPConnectionState::TIME_WAIT);

} // namespace

class TCPSessionInfo::Impl
{
public:
    explicit Impl(HTTPSessionInfo& owner) : parent(owner) {}

    HTTPSessionInfo& parent;
    ChildObject<TCPResultSnapshot> snapshot;
    ChildObject<TCPResultHistory> history;
    // These three start empty. The connection state has no such field because it can change while
    // the connection lives.
    std::optional<TCPCongestionAvoidanceAlgorithm> algorithm;
    std::optional<int> segmentSize;
    std::optional<bool> prague;
};

// The Create request is sent through the parent while the bases are being built, before mImpl
// exists. If it throws, no session object comes into being.
TCPSessionInfo::TCPSessionInfo(HTTPSessionInfo& parent)
    : AbstractObject(parent, "TCPSessionInfo"),
      Korvanta::RPC::ClientObject<TCPSessionInfo>(parent.getClient(), parent.send<TCPSessionInfoRequests::Create>()),
      mImpl(new Impl(parent))
{
}

TCPSessionInfo::~TCPSessionInfo() = default;

bool TCPSessionInfo::Initialize()
{
    RegisterAttribute("ConnectionState", &TCPSessionInfo::ConnectionStateGet);
    RegisterAttribute("CongestionAvoidanceAlgorithm", &TCPSessionInfo::CongestionAvoidanceAlgorithmGet);
    RegisterAttribute("MaximumSegmentSize", &TCPSessionInfo::MaximumSegmentSizeGet);
    RegisterAttribute("PragueEnabled", &TCPSessionInfo::PragueIsEnabled);
    // The snapshot exists from the start, so that describing and refreshing the parent include it.
    ResultGet();
    return AbstractObject::Initialize();
}

bool TCPSessionInfo::Finalize()
{
    // Both children hold a plain reference to this session and send through it, so they are
    // released while it is still intact.
    Detail::ReleaseChildrenOf(mImpl, &Impl::history, &Impl::snapshot);
    return AbstractObject::Finalize();
}

// Nothing to fetch here: the session's own values are requested by their getters, and the results
// refresh themselves.
void TCPSessionInfo::RefreshImpl() {}

TCPConnectionState TCPSessionInfo::ConnectionStateGet() const
{
    const int state = send<TCPSessionInfoRequests::GetConnectionState>();
    // Both bounds are valid states. A number outside them, such as kLastState + 1, is logged and
    // reported as CLOSED, so a caller cannot tell it from a connection that really is closed.
    if (state < kFirstState || state > kLastState) {
        KORVANTA_LOG(Korvanta::Logging::ERROR) << "Invalid connection state: " << state;
        return TCPConnectionState::CLOSED;
    }
    return static_cast<TCPConnectionState>(state);
}

TCPCongestionAvoidanceAlgorithm TCPSessionInfo::CongestionAvoidanceAlgorithmGet() const
{
    // Parsing happens inside the callback, so the optional holds the enum value and not the
    // server's text.
    return Detail::AskedOnce(mImpl->algorithm, [this] {
        return ParseTCPCongestionAvoidanceAlgorithmFromString(send<TCPSessionInfoRequests::GetCongestionAvoidanceAlgorithm>());
    });
}

int TCPSessionInfo::MaximumSegmentSizeGet() const
{
    return Detail::AskedOnce(mImpl->segmentSize, [this] { return send<TCPSessionInfoRequests::GetMaximumSegmentSize>(); });
}

bool TCPSessionInfo::PragueIsEnabled() const
{
    return Detail::AskedOnce(mImpl->prague, [this] { return send<TCPSessionInfoRequests::IsPragueEnabled>(); });
}

TCPResultSnapshot* TCPSessionInfo::ResultGet()
{
    return Detail::LazyChild(mImpl->snapshot, *this);
}

TCPResultHistory* TCPSessionInfo::ResultHistoryGet()
{
    // Initialize creates the snapshot but not the history, so a session whose history is never
    // asked for does not carry one.
    return Detail::LazyChild(mImpl->history, *this);
}

HTTPSessionInfo& TCPSessionInfo::HTTPSessionInfoGet() const
{
    return mImpl->parent;
}

} // namespace API
