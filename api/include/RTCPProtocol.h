#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AbstractObject.h"
#include "ClientObject.h"
#include "Proxy.h"
#include "RTCPRecords.h"

namespace API {

class CaptureRawPacket;
class PacketvanePort;
class RTCPSessionInfo;
class RTPProtocol;

/// One RTCP control session that a traffic server runs on a port: its source description items,
/// its report, BYE and extended-report switches, its protection per direction and the RTP
/// session it reports on. Every setting is one request; the value is kept once the server took
/// it, and the getters answer from that cache, which starts at zero, false or empty whatever the
/// server's own defaults are. Secrets, pads and sequence numbers are sent, never kept. Made,
/// listed and removed by the port (PacketvanePort::ProtocolRtcpAdd); removing it sends nothing,
/// so the session stays on the server until its port goes. Used from one thread at a time.
class RTCPProtocol : public AbstractObject,
                     public proxy::Proxiable<RTCPProtocol>,
                     public Korvanta::RPC::ClientObject<RTCPProtocol>
{
public:
    class Impl;

    using EncryptionProtocol = Korvanta::Communication::RTCP::EncryptionProtocol;
    using AuthenticationProtocol = Korvanta::Communication::RTCP::AuthenticationProtocol;

    /// Creates the session on the server ("RTCP.Create" with the port's identifier). Blocks on
    /// the server; throws its remote and connection errors (no object exists then).
    explicit RTCPProtocol(PacketvanePort& port);
    /// Releases what Finalize() did not; sends nothing. Does not throw.
    ~RTCPProtocol() override;

    /// Registers the attributes: the settings, the flags and both capture ids (reading
    /// "InboundCaptureId" asks the server). Does not block; may throw std::bad_alloc.
    bool Initialize() override;
    /// Drops the result snapshot; the cache goes with the destructor. Sends nothing (the session
    /// stays on the server).
    /// Does not block; does not throw.
    bool Finalize() override;
    /// Replaces the result snapshot (see SessionInfo). Blocks and throws as it does.
    void RefreshImpl() override;

    /// Send nothing and change nothing: the server's RTCP service has no request for them (the
    /// RTP session starts and stops its inbound side). Do not block or throw.
    void SessionCreate();
    void SessionDestroy();
    /// Sets the remote address, then the remote port, then starts the outbound direction
    /// ("RTCP.SetRemoteIP", "RTCP.SetRemotePort", "RTCP.StartOutbound"). Blocks on the server;
    /// throws the first refusal, after which nothing further is sent and what the steps before
    /// stored stays.
    void SessionAddDestination(const std::string& address, int port);
    /// Binds the session to that RTP session ("RTCP.WatchRTPSession" with its identifier);
    /// nothing is kept. The call uses both sessions while it waits. Blocks on the server; throws
    /// its remote and connection errors, TechnicalError naming the RTP session when it is another
    /// server's and ReentrantCall when refused (nothing sent then either), and
    /// Korvanta::RPC::WaitInterruption::Interrupted (objects gone) when either session is destroyed
    /// during the wait.
    void SessionWatchRtpSession(RTPProtocol& rtp);
    /// Fetches a new result snapshot ("RTCP.GetInboundResults", "RTCP.GetOutboundResult") and
    /// returns it; the previous one is deleted once the new one is in place (this object keeps
    /// ownership). Blocks on the server; throws ReentrantCall when refused, while a waiting call
    /// uses the snapshot held, say (nothing is sent then), its remote and connection errors and
    /// the decoding errors of a reply of another shape, the previous snapshot kept then.
    RTCPSessionInfo* SessionInfo();
    /// The owning port. Does not block; does not throw.
    PacketvanePort* PortGet() const;

    /// Each setter sends its request ("RTCP.Set<Setting>"; the remote address as
    /// "RTCP.SetRemoteIP"), waits, and only then keeps the value; a refused value leaves the
    /// cache as it was. They block on the server and throw its remote and connection errors;
    /// nothing is checked here. The getters answer from the cache; they do not block or throw
    /// (std::bad_alloc aside).
    void LocalPortSet(int port);
    int LocalPortGet() const;
    void RemotePortSet(int port);
    int RemotePortGet() const;
    void RemoteAddressSet(const std::string& address);
    std::string RemoteAddressGet() const;
    void LocalSSRCSet(long long ssrc);
    long long LocalSSRCGet() const;
    void PacketizationPeriodSet(int period);
    int PacketizationPeriodGet() const;
    void SessionBandwidthSet(int bandwidth);
    int SessionBandwidthGet() const;
    void TimestampUnitSet(int unit);
    int TimestampUnitGet() const;
    void ControlTrafficFragSet(double fraction);
    double ControlTrafficFragGet() const;

    void SDESCNameSet(const std::string& text);
    const std::string& SDESCNameGet() const;
    void SDESNameSet(const std::string& text);
    const std::string& SDESNameGet() const;
    void SDESEmailSet(const std::string& text);
    const std::string& SDESEmailGet() const;
    void SDESPhoneSet(const std::string& text);
    const std::string& SDESPhoneGet() const;
    void SDESLocSet(const std::string& text);
    const std::string& SDESLocGet() const;
    void SDESToolSet(const std::string& text);
    const std::string& SDESToolGet() const;
    void SDESNoteSet(const std::string& text);
    const std::string& SDESNoteGet() const;

    void SDESSendCNameSet(bool enabled);
    bool SDESSendCNameGet() const;
    void SDESSendNameSet(bool enabled);
    bool SDESSendNameGet() const;
    void SDESSendEmailSet(bool enabled);
    bool SDESSendEmailGet() const;
    void SDESSendPhoneSet(bool enabled);
    bool SDESSendPhoneGet() const;
    void SDESSendLocSet(bool enabled);
    bool SDESSendLocGet() const;
    void SDESSendToolSet(bool enabled);
    bool SDESSendToolGet() const;
    void SDESSendNoteSet(bool enabled);
    bool SDESSendNoteGet() const;

    void InboundEncryptionProtocolSet(EncryptionProtocol protocol);
    EncryptionProtocol InboundEncryptionProtocolGet() const;
    void OutboundEncryptionProtocolSet(EncryptionProtocol protocol);
    EncryptionProtocol OutboundEncryptionProtocolGet() const;
    void InboundAuthenticationProtocolSet(AuthenticationProtocol protocol);
    AuthenticationProtocol InboundAuthenticationProtocolGet() const;
    void OutboundAuthenticationProtocolSet(AuthenticationProtocol protocol);
    AuthenticationProtocol OutboundAuthenticationProtocolGet() const;

    void MinRtcpPacketSizeSet(int size);
    int MinRtcpPacketSizeGet() const;
    /// Only kept here: the server's RTCP service has no request for this flag, so it never
    /// reaches the server. Do not block; the setter throws ReentrantCall when refused (see
    /// AbstractObject; nothing is kept then), the getter does not throw.
    void WrongRtcpMacBytesSet(bool wrong);
    bool WrongRtcpMacBytesGet() const;
    /// The three switches travel as INT32 0 or 1.
    void DisableRtcpReportsSet(bool disable);
    bool DisableRtcpReportsGet() const;
    void DisableRtcpByeSet(bool disable);
    bool DisableRtcpByeGet() const;
    void EnableRtcpXrSet(bool enable);
    bool EnableRtcpXrGet() const;
    void OutboundCaptureIdSet(long long id);
    long long OutboundCaptureIdGet() const;
    /// Asks the server on every call ("RTCP.GetInboundCaptureId"); nothing is kept. Blocks on the
    /// server; throws its remote and connection errors.
    long long InboundCaptureIdGet() const;
    /// The raw capture of the port remembered for inbound (outbound) packets; without one, a new
    /// capture of the port (PacketvanePort::RxCaptureBasicAdd()) that is then remembered. The port
    /// owns it; a capture that left the port is forgotten and never handed out again. No RTCP
    /// request is sent. The call uses the session while the capture is made. Blocks on the server
    /// when it makes a capture; throws ReentrantCall when that call is refused (nothing is built
    /// then), the errors of the port's RxCaptureBasicAdd(), nothing being remembered then, and
    /// Korvanta::RPC::WaitInterruption::Interrupted (objects gone) when the session is destroyed
    /// while the capture is made (nothing is written into it then).
    CaptureRawPacket* InboundCaptureGet();
    CaptureRawPacket* OutboundCaptureGet();
    /// Forgets the capture if it is the remembered inbound one, else if it is the outbound one,
    /// then removes it from the port (PacketvanePort::RxCaptureBasicRemove()). Blocks on the server
    /// as that removal does; does not throw.
    void CaptureRemove(CaptureRawPacket& capture);

    /// Send the bytes unchanged, zero bytes included, as one raw STRING; nothing is kept,
    /// described or logged. Block on the server; throw its remote and connection errors.
    void InboundSecretSet(const std::vector<unsigned char>& secret);
    void InboundPadSet(const std::vector<unsigned char>& pad);
    void OutboundSecretSet(const std::vector<unsigned char>& secret);
    void OutboundPadSet(const std::vector<unsigned char>& pad);
    /// Sends the sequence numbers as one INT32 list ("RTCP.SetSequenceNumbers"); nothing is kept.
    /// Blocks on the server; throws its remote and connection errors.
    void RtcpSequenceNumbersSet(const std::vector<int>& numbers);

private:
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
