/*
 * Drives one RTP session on a traffic server: the constructor creates it there, setters send a
 * value and keep it after success, and getters answer from what was kept. Initialize() builds the
 * single session information object, so it has to run before SessionInfo() is of use. Inbound
 * reception is started and stopped at most once in a row, guarded by a flag. Secrets, pads and
 * payload blocks are sent without being kept, and received packets are asked from the server on
 * each call.
 */
#include "RTPProtocol.h"

#include "ChildObject.h"
#include "PacketvanePort.h"
#include "RTPRequests.h"
#include "RTPSessionInfo.h"
#include "ReleaseChildrenOf.h"
#include "SendThenKeep.h"

namespace API {

namespace RTPRequests = Korvanta::Communication::RTP;

using Detail::SendThenKeep;

/// The session's private state: the settings as this object last sent them successfully, each
/// starting at zero, false or empty, and the session information.
class RTPProtocol::Impl
{
public:
    explicit Impl(PacketvanePort& owner) : port(owner) {}

    PacketvanePort& port;
    // Filled by Initialize() rather than the constructor, and kept for the life of the session
    // instead of being replaced on each query.
    ChildObject<RTPSessionInfo> sessionInfo;
    // True from a successful StartInbound until a successful StopInbound.
    bool inboundStarted = false;
    int64_t localSSRC = 0; ///< the 32-bit SSRC, zero-extended
    int localPort = 0;
    int remotePort = 0;
    std::string remoteAddress;
    int64_t outboundInterPacketGap = 0;
    int outboundMinimumPacketSize = 0;
    EncryptionProtocol outboundEncryption{};
    AuthenticationProtocol outboundAuthentication{};
    double outboundLossFraction = 0.0;
    // The complete list as last sent, because the server is given the whole list each time and not
    // single additions.
    std::vector<int64_t> outboundContributingSources;
    int64_t outboundInitialTimeStamp = 0;
    bool outboundForceWrongMac = false;
    double inboundTimeStampUnits = 0.0;
    EncryptionProtocol inboundEncryption{};
    AuthenticationProtocol inboundAuthentication{};
    int inboundPayloadBufferSize = 0;
};

// Create goes to the port before Impl is allocated; if it throws, there is no session object to
// clean up.
RTPProtocol::RTPProtocol(PacketvanePort& port)
    : AbstractObject(port, "RTPProtocol"),
      Korvanta::RPC::ClientObject<RTPProtocol>(port.getClient(), port.send<RTPRequests::Create>()),
      mImpl(new Impl(port))
{
}

RTPProtocol::~RTPProtocol()
{
    // Taken out first: what Finalize() left finds the session without private state as it
    // goes.
    std::unique_ptr<Impl> state = std::move(mImpl);
}

bool RTPProtocol::Initialize()
{
    RegisterAttribute("LocalPort", &RTPProtocol::LocalPortGet);
    RegisterAttribute("RemoteAddress", &RTPProtocol::RemoteAddressGet);
    RegisterAttribute("RemotePort", &RTPProtocol::RemotePortGet);
    RegisterAttribute("LocalSSRC", &RTPProtocol::LocalSSRCGet);
    // The information object takes this session as its parent, so it is built here, when the
    // session and Impl are fully constructed.
    mImpl->sessionInfo = ChildObject<RTPSessionInfo>(new RTPSessionInfo(*this));
    return AbstractObject::Initialize();
}

bool RTPProtocol::Finalize()
{
    // Releases the information object before the base class finalizes, while it can still reach
    // its session.
    Detail::ReleaseChildrenOf(mImpl, &Impl::sessionInfo);
    return AbstractObject::Finalize();
}

// The session itself has nothing to read back; its settings are those sent from here.
void RTPProtocol::RefreshImpl() {}

// Repeated calls are harmless: the first success sends StartInbound and sets the flag, and a
// second call returns at once. After a failure the flag is still false, so the next call tries
// again.
void RTPProtocol::SessionCreate()
{
    if (mImpl->inboundStarted)
        return;
    Detail::SendThenKeep(*this, mImpl->inboundStarted, true, [&] { send<RTPRequests::StartInbound>(); });
}

void RTPProtocol::SessionDestroy()
{
    if (!mImpl->inboundStarted)
        return;
    // The flag is cleared only after StopInbound succeeds, so a failed stop can be repeated.
    Detail::SendThenKeep(*this, mImpl->inboundStarted, false, [&] { send<RTPRequests::StopInbound>(); });
}

// The destination is sent before StartOutbound. There is no guard like the one for inbound: each
// call sends the start again, so a second call with another address replaces the kept destination
// rather than adding to a list.
void RTPProtocol::SessionAddDestination(const std::string& address, int port)
{
    RemoteAddressSet(address);
    RemotePortSet(port);
    send<RTPRequests::StartOutbound>();
}

// Returns the same object on each call, unlike RTCPProtocol::SessionInfo(), which builds a new
// snapshot.
RTPSessionInfo* RTPProtocol::SessionInfo()
{
    return mImpl->sessionInfo.Get();
}

PacketvanePort* RTPProtocol::PortGet() const
{
    return &mImpl->port;
}

void RTPProtocol::LocalPortSet(int port)
{
    SendThenKeep<RTPRequests::SetLocalPort>(*this, mImpl->localPort, port);
}

int RTPProtocol::LocalPortGet() const
{
    return mImpl->localPort;
}

void RTPProtocol::RemoteAddressSet(const std::string& address)
{
    SendThenKeep<RTPRequests::SetRemoteAddress>(*this, mImpl->remoteAddress, address);
}

std::string RTPProtocol::RemoteAddressGet() const
{
    return mImpl->remoteAddress;
}

void RTPProtocol::RemotePortSet(int port)
{
    SendThenKeep<RTPRequests::SetRemotePort>(*this, mImpl->remotePort, port);
}

int RTPProtocol::RemotePortGet() const
{
    return mImpl->remotePort;
}

void RTPProtocol::LocalSSRCSet(uint32_t ssrc)
{
    // Widening from an unsigned type adds zeros, so 0xFFFFFFFF is sent and kept as 4294967295 and
    // not as -1.
    const long long extended = ssrc;
    SendThenKeep<RTPRequests::SetLocalSSRC>(*this, mImpl->localSSRC, extended);
}

// Returns the same 32 bits as a signed number: a kept 4294967295 comes back as -1. Converting the
// result to uint32_t restores the SSRC that was set.
int32_t RTPProtocol::LocalSSRCGet() const
{
    return static_cast<int32_t>(static_cast<uint32_t>(mImpl->localSSRC));
}

void RTPProtocol::OutboundInterPacketGapSet(int64_t gap)
{
    // On some platforms int64_t is long, a different type from long long even at equal size; the
    // cast gives the request a long long without changing the value.
    SendThenKeep<RTPRequests::SetOutboundInterPacketGap>(*this, mImpl->outboundInterPacketGap, static_cast<long long>(gap));
}

int64_t RTPProtocol::OutboundInterPacketGapGet() const
{
    return mImpl->outboundInterPacketGap;
}

void RTPProtocol::OutboundMinimumPacketSizeSet(int size)
{
    SendThenKeep<RTPRequests::SetOutboundMinimumPacketSize>(*this, mImpl->outboundMinimumPacketSize, size);
}

int RTPProtocol::OutboundMinimumPacketSizeGet() const
{
    return mImpl->outboundMinimumPacketSize;
}

void RTPProtocol::OutboundEncryptionProtocolSet(EncryptionProtocol protocol)
{
    SendThenKeep<RTPRequests::SetOutboundEncryptionProtocol>(*this, mImpl->outboundEncryption, protocol);
}

RTPProtocol::EncryptionProtocol RTPProtocol::OutboundEncryptionProtocolGet() const
{
    return mImpl->outboundEncryption;
}

void RTPProtocol::OutboundAuthenticationProtocolSet(AuthenticationProtocol protocol)
{
    SendThenKeep<RTPRequests::SetOutboundAuthenticationProtocol>(*this, mImpl->outboundAuthentication, protocol);
}

RTPProtocol::AuthenticationProtocol RTPProtocol::OutboundAuthenticationProtocolGet() const
{
    return mImpl->outboundAuthentication;
}

// The fraction is sent and kept unscaled: 0.25 reads back as 0.25.
void RTPProtocol::OutboundLossFractionSet(double fraction)
{
    SendThenKeep<RTPRequests::SetOutboundLossFraction>(*this, mImpl->outboundLossFraction, fraction);
}

double RTPProtocol::OutboundLossFractionGet() const
{
    return mImpl->outboundLossFraction;
}

// Appends one source, or empties the list when given -1, so -1 cannot itself be a source. With {5}
// kept, adding 7 sends {5, 7}, and then -1 sends an empty list. Duplicates are not filtered.
void RTPProtocol::OutboundContribSourceAdd(int64_t source)
{
    // The change is made on a copy, so a failed request leaves the kept list as it was.
    std::vector<int64_t> sources = mImpl->outboundContributingSources;
    if (source == -1)
        sources.clear();
    else
        sources.push_back(source);
    // Converted element by element to the request's type, and before the copy is moved from below.
    const std::vector<long long> wire(sources.begin(), sources.end());
    // The second callable stores the list after the send, by moving the copy, which must not be
    // used afterwards.
    Detail::SendThenKeep(
        *this, [&] { send<RTPRequests::SetOutboundContributingSources>(wire); },
        [&] { mImpl->outboundContributingSources = std::move(sources); });
}

std::vector<int64_t> RTPProtocol::OutboundContribSourceGet() const
{
    return mImpl->outboundContributingSources;
}

void RTPProtocol::OutboundInitialTimeStampSet(int64_t timestamp)
{
    SendThenKeep<RTPRequests::SetOutboundInitialTimeStamp>(*this, mImpl->outboundInitialTimeStamp,
                                                       static_cast<long long>(timestamp));
}

// RTP timestamps have 32 bits, and the cast keeps the low 32 of the stored value: after setting -1
// this returns 4294967295, and after 4294967296 it returns 0. The setter sends the full 64-bit
// number.
uint32_t RTPProtocol::OutboundInitialTimeStampGet() const
{
    return static_cast<uint32_t>(mImpl->outboundInitialTimeStamp);
}

void RTPProtocol::OutboundForceWrongMacSet(bool force)
{
    SendThenKeep<RTPRequests::SetOutboundForceWrongMac>(*this, mImpl->outboundForceWrongMac, force);
}

bool RTPProtocol::OutboundForceWrongMacGet() const
{
    return mImpl->outboundForceWrongMac;
}

void RTPProtocol::InboundTimeStampUnitsSet(double units)
{
    SendThenKeep<RTPRequests::SetInboundTimeStampUnits>(*this, mImpl->inboundTimeStampUnits, units);
}

double RTPProtocol::InboundTimeStampUnitsGet() const
{
    return mImpl->inboundTimeStampUnits;
}

void RTPProtocol::InboundEncryptionProtocolSet(EncryptionProtocol protocol)
{
    SendThenKeep<RTPRequests::SetInboundEncryptionProtocol>(*this, mImpl->inboundEncryption, protocol);
}

RTPProtocol::EncryptionProtocol RTPProtocol::InboundEncryptionProtocolGet() const
{
    return mImpl->inboundEncryption;
}

void RTPProtocol::InboundAuthenticationProtocolSet(AuthenticationProtocol protocol)
{
    SendThenKeep<RTPRequests::SetInboundAuthenticationProtocol>(*this, mImpl->inboundAuthentication, protocol);
}

RTPProtocol::AuthenticationProtocol RTPProtocol::InboundAuthenticationProtocolGet() const
{
    return mImpl->inboundAuthentication;
}

void RTPProtocol::InboundPayloadBufferSizeSet(int size)
{
    SendThenKeep<RTPRequests::SetInboundPayloadBufferSize>(*this, mImpl->inboundPayloadBufferSize, size);
}

// Sent only. Nothing in Impl remembers secrets or pads, so they cannot be read back here.
void RTPProtocol::OutboundSecretSet(const std::vector<unsigned char>& secret)
{
    send<RTPRequests::SetOutboundSecret>(secret);
}

void RTPProtocol::OutboundPadSet(const std::vector<unsigned char>& pad)
{
    send<RTPRequests::SetOutboundPad>(pad);
}

void RTPProtocol::InboundSecretSet(const std::vector<unsigned char>& secret)
{
    send<RTPRequests::SetInboundSecret>(secret);
}

void RTPProtocol::InboundPadSet(const std::vector<unsigned char>& pad)
{
    send<RTPRequests::SetInboundPad>(pad);
}

// Sends all blocks in one request, in the caller's order; an empty vector results in a request
// with an empty list.
void RTPProtocol::OutboundPayloadBlockSet(const std::vector<RTPPayloadBlock>& blocks)
{
    std::vector<RTPRequests::PayloadBlock> wire;
    wire.reserve(blocks.size());
    for (const RTPPayloadBlock& block : blocks) {
        // The values are placed by position, so their order has to match the member order of
        // RTPRequests::PayloadBlock.
        wire.push_back(
            {block.parameter1, block.parameter2, block.parameter3, block.parameter4, block.parameter5, block.payload});
    }
    send<RTPRequests::SetOutboundPayloadBlock>(std::move(wire));
}

// The packets come from the server on each call, so two calls can return different ones.
std::vector<RTPProtocol::PacketInfo> RTPProtocol::InboundGetLastPackets(int count)
{
    return send<RTPRequests::GetLastPackets>(count);
}

// Fetches full packets and keeps only their payloads, where entry i belongs to packet i. The
// result has as many entries as the server returned packets, whatever count was asked for.
std::vector<std::vector<unsigned char>> RTPProtocol::InboundGetLastPayload(int count)
{
    std::vector<PacketInfo> packets = InboundGetLastPackets(count);
    std::vector<std::vector<unsigned char>> payloads;
    payloads.reserve(packets.size());
    // The packets are local and discarded on return, so their payload bytes can be moved out
    // instead of copied.
    for (PacketInfo& packet : packets)
        payloads.push_back(std::move(packet.payload));
    return payloads;
}

} // namespace API
