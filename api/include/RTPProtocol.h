#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AbstractObject.h"
#include "ClientObject.h"
#include "Proxy.h"
#include "RTPPayloadBlock.h"
#include "RTPRecords.h"

namespace API {

class PacketvanePort;
class RTPSessionInfo;

/// One RTP session that a traffic server runs on a port: it receives RTP packets on a local port
/// (the inbound direction) and sends them to a remote address and port (the outbound direction),
/// each direction with its own protection. Every setting is one request; the value is kept once
/// the server took it, and the getters answer from that cache, which starts at zero, false or
/// empty whatever the server's own defaults are. Secrets, pads and payload blocks are sent, never
/// kept. Made, listed and removed by the port (PacketvanePort::ProtocolRtpAdd); removing it sends
/// nothing, so the session stays on the server until its port goes. Used from one thread at a
/// time.
class RTPProtocol : public AbstractObject,
                    public proxy::Proxiable<RTPProtocol>,
                    public Korvanta::RPC::ClientObject<RTPProtocol>
{
public:
    class Impl;

    using EncryptionProtocol = Korvanta::Communication::RTP::EncryptionProtocol;
    using AuthenticationProtocol = Korvanta::Communication::RTP::AuthenticationProtocol;
    using PacketInfo = Korvanta::Communication::RTP::PacketInfo;

    /// Creates the session on the server ("RTP.Create" with the port's identifier). Blocks on the
    /// server; throws its remote and connection errors (no object exists then).
    explicit RTPProtocol(PacketvanePort& port);
    /// Releases what Finalize() did not; sends nothing. Does not throw.
    ~RTPProtocol() override;

    /// Registers "LocalPort", "RemoteAddress", "RemotePort" and "LocalSSRC" and creates the
    /// session information. Does not block; may throw std::bad_alloc.
    bool Initialize() override;
    /// Drops the session information; the cache goes with the destructor. Sends nothing (the
    /// session stays on the server, in whatever direction it runs). Does not block; does not throw.
    bool Finalize() override;
    /// Does nothing: a refresh of the session refreshes its session information below it.
    void RefreshImpl() override;

    /// Starts the inbound direction ("RTP.StartInbound") unless this object started it already.
    /// Blocks on the server; throws its errors (the direction counts as stopped then) and
    /// Korvanta::RPC::WaitInterruption::Interrupted when the installed check ends the wait (the
    /// request went out: the direction counts as started).
    void SessionCreate();
    /// Stops the inbound direction ("RTP.StopInbound") if this object started it. Blocks on the
    /// server; throws its errors (the direction counts as started then) and Interrupted as
    /// SessionCreate() does (the direction counts as stopped).
    void SessionDestroy();
    /// Sets the remote address, then the remote port, then starts the outbound direction
    /// ("RTP.SetRemoteAddress", "RTP.SetRemotePort", "RTP.StartOutbound"), every call all three.
    /// Blocks on the server; throws the first refusal, after which nothing further is sent and
    /// what the steps before stored stays.
    void SessionAddDestination(const std::string& address, int port);
    /// The session's statistics, the same object for the session's whole life (the session keeps
    /// ownership). Sends nothing. Throws std::runtime_error before Initialize().
    RTPSessionInfo* SessionInfo();
    /// The owning port. Does not block; does not throw.
    PacketvanePort* PortGet() const;

    /// Each setter sends its request ("RTP.Set<Setting>"), waits, and only then keeps the value;
    /// a refused value leaves the cache as it was. They block on the server and throw its remote
    /// and connection errors; nothing is checked here. The getters answer from the cache; they
    /// do not block or throw (std::bad_alloc aside).
    void LocalPortSet(int port);
    int LocalPortGet() const;
    void RemoteAddressSet(const std::string& address);
    std::string RemoteAddressGet() const;
    void RemotePortSet(int port);
    int RemotePortGet() const;
    /// Sent as a 64-bit number holding the 32 bits zero-extended.
    void LocalSSRCSet(uint32_t ssrc);
    /// The 32 bits read as signed: an SSRC with all bits set reads -1.
    int32_t LocalSSRCGet() const;
    void OutboundInterPacketGapSet(int64_t gap);
    int64_t OutboundInterPacketGapGet() const;
    void OutboundMinimumPacketSizeSet(int size);
    int OutboundMinimumPacketSizeGet() const;
    void OutboundEncryptionProtocolSet(EncryptionProtocol protocol);
    EncryptionProtocol OutboundEncryptionProtocolGet() const;
    void OutboundAuthenticationProtocolSet(AuthenticationProtocol protocol);
    AuthenticationProtocol OutboundAuthenticationProtocolGet() const;
    void OutboundLossFractionSet(double fraction);
    double OutboundLossFractionGet() const;
    /// Appends the source to the contributing sources, or empties them for -1, and sends the
    /// whole list ("RTP.SetOutboundContributingSources"); duplicates are kept.
    void OutboundContribSourceAdd(int64_t source);
    /// A copy of the contributing sources, in the order added.
    std::vector<int64_t> OutboundContribSourceGet() const;
    /// Sent whole as a 64-bit number.
    void OutboundInitialTimeStampSet(int64_t timestamp);
    /// The low 32 bits of the value sent, unsigned as RTP timestamps are.
    uint32_t OutboundInitialTimeStampGet() const;
    void OutboundForceWrongMacSet(bool force);
    bool OutboundForceWrongMacGet() const;
    void InboundTimeStampUnitsSet(double units);
    double InboundTimeStampUnitsGet() const;
    void InboundEncryptionProtocolSet(EncryptionProtocol protocol);
    EncryptionProtocol InboundEncryptionProtocolGet() const;
    void InboundAuthenticationProtocolSet(AuthenticationProtocol protocol);
    AuthenticationProtocol InboundAuthenticationProtocolGet() const;
    /// Kept, but not readable.
    void InboundPayloadBufferSizeSet(int size);

    /// Send the bytes unchanged, zero bytes included, as one raw STRING; nothing is kept,
    /// described or logged. Block on the server; throw its remote and connection errors.
    void OutboundSecretSet(const std::vector<unsigned char>& secret);
    void OutboundPadSet(const std::vector<unsigned char>& pad);
    void InboundSecretSet(const std::vector<unsigned char>& secret);
    void InboundPadSet(const std::vector<unsigned char>& pad);
    /// Sends the whole outbound payload, block by block in the order given (an empty list too);
    /// nothing is kept. Blocks on the server; throws its remote and connection errors.
    void OutboundPayloadBlockSet(const std::vector<RTPPayloadBlock>& blocks);

    /// The packets the server received last, at most `count` ("RTP.GetLastPackets"), in its
    /// order; a short entry keeps the starting values past its end. Blocks on the server; throws
    /// its remote and connection errors and the decoding errors of a reply of another shape.
    std::vector<PacketInfo> InboundGetLastPackets(int count);
    /// The payloads of the same packets, one byte vector each (empty for a packet without
    /// payload). Blocks and throws as InboundGetLastPackets.
    std::vector<std::vector<unsigned char>> InboundGetLastPayload(int count);

private:
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
