/*
 * Drives one RTCP session on a traffic server through requests and remembers the settings it sent.
 * The constructor has the port create the session, and later requests go to that session. A
 * typical setter sends first and stores the value in Impl only after success, so the matching
 * getter answers locally without a round trip. Secrets, pads and sequence numbers are sent but not
 * stored. Results work differently: SessionInfo() fetches a new snapshot object on each call.
 * Captures belong to the port, and the session holds only weak links to those it handed out.
 */
#include "RTCPProtocol.h"

#include "CaptureRawPacket.h"
#include "ChildObject.h"
#include "Engagement.h"
#include "Exception.h"
#include "LazyChild.h"
#include "PacketvanePort.h"
#include "PacketvaneServerImpl.h"
#include "PlaceChild.h"
#include "RTCPRequests.h"
#include "RTCPSessionInfo.h"
#include "RTPProtocol.h"
#include "ReleaseChildrenOf.h"
#include "SendThenKeep.h"

namespace API {

namespace RTCPRequests = Korvanta::Communication::RTCP;

using Detail::SendThenKeep;

namespace {

/// A switch as the RTCP service takes it: INT32 1 or 0.
int SwitchValue(bool on)
{
    return on ? 1 : 0;
}

} // namespace

/// The session's private state: the settings as this object last sent them successfully, each
/// starting at zero, false or empty, and the current result snapshot.
class RTCPProtocol::Impl
{
public:
    explicit Impl(PacketvanePort& owner) : port(owner) {}

    // The session is made as a child of this port, so the reference is expected to stay valid as
    // long as Impl does. Captures are added to it and removed from it.
    PacketvanePort& port;
    // Unset until the first SessionInfo() or refresh, then replaced as a whole rather than updated
    // in place.
    ChildObject<RTCPSessionInfo> snapshot;
    int localPort = 0;
    int remotePort = 0;
    std::string remoteAddress;
    // Wider than the 32 bits of an SSRC, so 4294967295 is held as a positive number.
    long long localSSRC = 0;
    int packetizationPeriod = 0;
    int sessionBandwidth = 0;
    int timestampUnit = 0;
    double controlTrafficFrag = 0.0;
    std::string sdesCName;
    std::string sdesName;
    std::string sdesEmail;
    std::string sdesPhone;
    std::string sdesLoc;
    std::string sdesNote;
    std::string sdesTool;
    // The switches are independent of the texts above: storing a text leaves its switch as it was,
    // and the other way round.
    bool sdesSendCName = false;
    bool sdesSendName = false;
    bool sdesSendEmail = false;
    bool sdesSendPhone = false;
    bool sdesSendLoc = false;
    bool sdesSendNote = false;
    bool sdesSendTool = false;
    EncryptionProtocol inboundEncryption{};
    EncryptionProtocol outboundEncryption{};
    AuthenticationProtocol inboundAuthentication{};
    AuthenticationProtocol outboundAuthentication{};
    int minRtcpPacketSize = 0;
    // No request carries this one. WrongRtcpMacBytesSet() only stores it.
    bool wrongRtcpMacBytes = false;
    // Held as bool although the request takes an int, as with the next two; the setters convert
    // with SwitchValue() when sending.
    bool disableRtcpReports = false;
    bool disableRtcpBye = false;
    bool enableRtcpXr = false;
    // There is no inbound counterpart, because InboundCaptureIdGet() asks the server each time.
    long long outboundCaptureId = 0;
    // The captures handed out, as weak links: a capture removed from the port by any road clears
    // its link, so a dead one is never handed out or compared.
    proxy::Proxy<CaptureRawPacket> inboundCapture;
    // Separate from the inbound link: each of the two getters adds its own capture to the port on
    // first use.
    proxy::Proxy<CaptureRawPacket> outboundCapture;
};

namespace {

/// The remembered capture, or a new one of the port that is then remembered. The new capture is
/// the port's child, but the session remembers it: the call uses the session while the capture is
/// set up (BuiltUnder), so that a refused call builds none and the session's removal during the
/// capture's requests ends the call with objects gone before it writes the link.
CaptureRawPacket* RememberedCapture(proxy::Proxy<CaptureRawPacket>& link, const RTCPProtocol& session,
                                    PacketvanePort& port)
{
    // The link is written only after the add has returned, so an exception leaves it unset and the
    // next call tries again. A capture removed elsewhere also reads as unset here, and a new one
    // is then built.
    if (!link.IsSet())
        link.Set(Detail::BuiltUnder(session, [&port] { return port.RxCaptureBasicAdd(); }));
    return link.Get();
}

} // namespace

// Create is sent on the port while the base classes are being initialised, and its answer becomes
// the identifier that later requests use. If that request throws, no session object comes into
// being and Impl is not allocated.
RTCPProtocol::RTCPProtocol(PacketvanePort& port)
    : AbstractObject(port, "RTCPProtocol"),
      Korvanta::RPC::ClientObject<RTCPProtocol>(port.getClient(), port.send<RTCPRequests::Create>()),
      mImpl(new Impl(port))
{
}

RTCPProtocol::~RTCPProtocol()
{
    // Taken out first: what Finalize() left finds the session without private state as it goes.
    std::unique_ptr<Impl> state = std::move(mImpl);
}

bool RTCPProtocol::Initialize()
{
    // Reading one of these attributes returns the value kept in Impl, except for InboundCaptureId,
    // which sends a request. The encryption and authentication protocols have getters but no
    // attribute.
    RegisterAttribute("LocalPort", &RTCPProtocol::LocalPortGet);
    RegisterAttribute("RemotePort", &RTCPProtocol::RemotePortGet);
    RegisterAttribute("RemoteAddress", &RTCPProtocol::RemoteAddressGet);
    RegisterAttribute("LocalSSRC", &RTCPProtocol::LocalSSRCGet);
    RegisterAttribute("PacketizationPeriod", &RTCPProtocol::PacketizationPeriodGet);
    RegisterAttribute("SessionBandwidth", &RTCPProtocol::SessionBandwidthGet);
    RegisterAttribute("TimestampUnit", &RTCPProtocol::TimestampUnitGet);
    RegisterAttribute("ControlTrafficFrag", &RTCPProtocol::ControlTrafficFragGet);
    // This name and the next read the same CNAME text, so either can be used.
    RegisterAttribute("SDESCCName", &RTCPProtocol::SDESCNameGet);
    RegisterAttribute("SDESCName", &RTCPProtocol::SDESCNameGet);
    RegisterAttribute("SDESName", &RTCPProtocol::SDESNameGet);
    RegisterAttribute("SDESEmail", &RTCPProtocol::SDESEmailGet);
    RegisterAttribute("SDESPhone", &RTCPProtocol::SDESPhoneGet);
    RegisterAttribute("SDESLoc", &RTCPProtocol::SDESLocGet);
    RegisterAttribute("SDESTool", &RTCPProtocol::SDESToolGet);
    RegisterAttribute("SDESNote", &RTCPProtocol::SDESNoteGet);
    RegisterAttribute("SDESSendCName", &RTCPProtocol::SDESSendCNameGet);
    RegisterAttribute("SDESSendName", &RTCPProtocol::SDESSendNameGet);
    RegisterAttribute("SDESSendEmail", &RTCPProtocol::SDESSendEmailGet);
    RegisterAttribute("SDESSendPhone", &RTCPProtocol::SDESSendPhoneGet);
    RegisterAttribute("SDESSendLoc", &RTCPProtocol::SDESSendLocGet);
    RegisterAttribute("SDESSendNote", &RTCPProtocol::SDESSendNoteGet);
    RegisterAttribute("SDESSendTool", &RTCPProtocol::SDESSendToolGet);
    RegisterAttribute("MinRtcpPacketSize", &RTCPProtocol::MinRtcpPacketSizeGet);
    RegisterAttribute("WrongRtcpMacBytes", &RTCPProtocol::WrongRtcpMacBytesGet);
    RegisterAttribute("DisableRtcpReports", &RTCPProtocol::DisableRtcpReportsGet);
    RegisterAttribute("DisableRtcpBye", &RTCPProtocol::DisableRtcpByeGet);
    RegisterAttribute("InboundCaptureId", &RTCPProtocol::InboundCaptureIdGet);
    RegisterAttribute("OutboundCaptureId", &RTCPProtocol::OutboundCaptureIdGet);
    RegisterAttribute("EnableRtcpXr", &RTCPProtocol::EnableRtcpXrGet);
    return AbstractObject::Initialize();
}

bool RTCPProtocol::Finalize()
{
    // The snapshot is a child of this session, so it is released while the session still has its
    // private state and before the base class finalizes.
    Detail::ReleaseChildrenOf(mImpl, &Impl::snapshot);
    return AbstractObject::Finalize();
}

// Refreshing a session means taking a new snapshot; the settings in Impl are not read back from
// the server. A pointer from an earlier SessionInfo() call refers to the replaced snapshot and has
// to be fetched again.
void RTCPProtocol::RefreshImpl()
{
    SessionInfo();
}

// Nothing is left to do here, since the constructor's Create request already made the session.
void RTCPProtocol::SessionCreate() {}

// The RTCP service offers no request for ending a session, so a call changes neither the server
// nor the kept settings.
void RTCPProtocol::SessionDestroy() {}

// The address and port go ahead of StartOutbound so that sending starts with this destination. An
// exception from RemotePortSet() leaves the new address sent and kept but the start unsent;
// calling again repeats all three steps.
void RTCPProtocol::SessionAddDestination(const std::string& address, int port)
{
    RemoteAddressSet(address);
    RemotePortSet(port);
    send<RTCPRequests::StartOutbound>();
}

void RTCPProtocol::SessionWatchRtpSession(RTPProtocol& rtp)
{
    // Another server's RTP session is refused before anything is used or sent: its identifier
    // may name another session here.
    const PacketvanePort& rtpPort = *rtp.PortGet();
    // Only the servers are compared, so sessions on two different ports of one server pass.
    if (rtpPort.ServerGet() != mImpl->port.ServerGet())
        throw PrivateExceptions::NotImplemented(
            "Unable to watch an RTP session across multiple Packetvane servers: the RTP session " +
            Detail::PortPlaceText(rtpPort));
    // The RTP session is used as long as the request waits: its removal meanwhile ends the call.
    const Detail::Engagement::Several watching{this, &rtp};
    send<RTCPRequests::WatchRTPSession>(rtp.getRemoteId());
}

// Each call costs two requests, because the RTCPSessionInfo constructor fetches the inbound
// results and then the outbound result. The returned pointer is good at most until the next call
// or refresh replaces the snapshot, so values to be compared across calls have to be copied out
// first.
RTCPSessionInfo* RTCPProtocol::SessionInfo()
{
    // Built (and fetched) before the previous snapshot is let go, so a failure keeps that one.
    return Detail::PlaceChild(*this, mImpl->snapshot, [this] { return new RTCPSessionInfo(*this); });
}

// The result is not null, as Impl holds the port by reference. The const covers the session only:
// the port can be changed through the pointer.
PacketvanePort* RTCPProtocol::PortGet() const
{
    return &mImpl->port;
}

// The plain setters follow this pattern: the request goes out first and the field changes only
// when it succeeds. With 5000 kept, a failed set to 6000 leaves LocalPortGet() returning 5000.
void RTCPProtocol::LocalPortSet(int port)
{
    SendThenKeep<RTCPRequests::SetLocalPort>(*this, mImpl->localPort, port);
}

// Answers without a request. Before the first successful set it returns 0, whatever port the
// server uses by itself.
int RTCPProtocol::LocalPortGet() const
{
    return mImpl->localPort;
}

void RTCPProtocol::RemotePortSet(int port)
{
    SendThenKeep<RTCPRequests::SetRemotePort>(*this, mImpl->remotePort, port);
}

int RTCPProtocol::RemotePortGet() const
{
    return mImpl->remotePort;
}

void RTCPProtocol::RemoteAddressSet(const std::string& address)
{
    SendThenKeep<RTCPRequests::SetRemoteIP>(*this, mImpl->remoteAddress, address);
}

// Returns a copy, unlike the SDES text getters, so a later RemoteAddressSet() does not change what
// the caller holds.
std::string RTCPProtocol::RemoteAddressGet() const
{
    return mImpl->remoteAddress;
}

// The value is passed on as given and not cut to 32 bits here, so keeping it within 0 to
// 4294967295 is up to the caller.
void RTCPProtocol::LocalSSRCSet(long long ssrc)
{
    SendThenKeep<RTCPRequests::SetLocalSSRC>(*this, mImpl->localSSRC, ssrc);
}

long long RTCPProtocol::LocalSSRCGet() const
{
    return mImpl->localSSRC;
}

// No unit conversion takes place, here or in the bandwidth and timestamp unit setters: the number
// given is the number sent and later returned.
void RTCPProtocol::PacketizationPeriodSet(int period)
{
    SendThenKeep<RTCPRequests::SetPacketizationPeriod>(*this, mImpl->packetizationPeriod, period);
}

int RTCPProtocol::PacketizationPeriodGet() const
{
    return mImpl->packetizationPeriod;
}

void RTCPProtocol::SessionBandwidthSet(int bandwidth)
{
    SendThenKeep<RTCPRequests::SetSessionBandwidth>(*this, mImpl->sessionBandwidth, bandwidth);
}

int RTCPProtocol::SessionBandwidthGet() const
{
    return mImpl->sessionBandwidth;
}

void RTCPProtocol::TimestampUnitSet(int unit)
{
    SendThenKeep<RTCPRequests::SetTimestampUnit>(*this, mImpl->timestampUnit, unit);
}

int RTCPProtocol::TimestampUnitGet() const
{
    return mImpl->timestampUnit;
}

// The fraction is not scaled here: 0.05 is sent as 0.05 and reads back as 0.05.
void RTCPProtocol::ControlTrafficFragSet(double fraction)
{
    SendThenKeep<RTCPRequests::SetControlTrafficFrag>(*this, mImpl->controlTrafficFrag, fraction);
}

double RTCPProtocol::ControlTrafficFragGet() const
{
    return mImpl->controlTrafficFrag;
}

// Sends the text only. Switching the item on is a separate request, made by SDESSendCNameSet(),
// and the same split holds for the other SDES items.
void RTCPProtocol::SDESCNameSet(const std::string& text)
{
    SendThenKeep<RTCPRequests::SetSDESCName>(*this, mImpl->sdesCName, text);
}

// The reference points into Impl: it shows the new text after a later successful set and is
// invalid once the session is destroyed. Copy the string to hold on to an earlier value.
const std::string& RTCPProtocol::SDESCNameGet() const
{
    return mImpl->sdesCName;
}

void RTCPProtocol::SDESNameSet(const std::string& text)
{
    SendThenKeep<RTCPRequests::SetSDESName>(*this, mImpl->sdesName, text);
}

const std::string& RTCPProtocol::SDESNameGet() const
{
    return mImpl->sdesName;
}

void RTCPProtocol::SDESEmailSet(const std::string& text)
{
    SendThenKeep<RTCPRequests::SetSDESEmail>(*this, mImpl->sdesEmail, text);
}

const std::string& RTCPProtocol::SDESEmailGet() const
{
    return mImpl->sdesEmail;
}

void RTCPProtocol::SDESPhoneSet(const std::string& text)
{
    SendThenKeep<RTCPRequests::SetSDESPhone>(*this, mImpl->sdesPhone, text);
}

const std::string& RTCPProtocol::SDESPhoneGet() const
{
    return mImpl->sdesPhone;
}

void RTCPProtocol::SDESLocSet(const std::string& text)
{
    SendThenKeep<RTCPRequests::SetSDESLoc>(*this, mImpl->sdesLoc, text);
}

const std::string& RTCPProtocol::SDESLocGet() const
{
    return mImpl->sdesLoc;
}

void RTCPProtocol::SDESToolSet(const std::string& text)
{
    SendThenKeep<RTCPRequests::SetSDESTool>(*this, mImpl->sdesTool, text);
}

const std::string& RTCPProtocol::SDESToolGet() const
{
    return mImpl->sdesTool;
}

void RTCPProtocol::SDESNoteSet(const std::string& text)
{
    SendThenKeep<RTCPRequests::SetSDESNote>(*this, mImpl->sdesNote, text);
}

const std::string& RTCPProtocol::SDESNoteGet() const
{
    return mImpl->sdesNote;
}

// Does not look at the text, so the switch and its text can be set in either order.
void RTCPProtocol::SDESSendCNameSet(bool enabled)
{
    SendThenKeep<RTCPRequests::SetSDESSendCName>(*this, mImpl->sdesSendCName, enabled);
}

bool RTCPProtocol::SDESSendCNameGet() const
{
    return mImpl->sdesSendCName;
}

void RTCPProtocol::SDESSendNameSet(bool enabled)
{
    SendThenKeep<RTCPRequests::SetSDESSendName>(*this, mImpl->sdesSendName, enabled);
}

bool RTCPProtocol::SDESSendNameGet() const
{
    return mImpl->sdesSendName;
}

void RTCPProtocol::SDESSendEmailSet(bool enabled)
{
    SendThenKeep<RTCPRequests::SetSDESSendEmail>(*this, mImpl->sdesSendEmail, enabled);
}

bool RTCPProtocol::SDESSendEmailGet() const
{
    return mImpl->sdesSendEmail;
}

void RTCPProtocol::SDESSendPhoneSet(bool enabled)
{
    SendThenKeep<RTCPRequests::SetSDESSendPhone>(*this, mImpl->sdesSendPhone, enabled);
}

bool RTCPProtocol::SDESSendPhoneGet() const
{
    return mImpl->sdesSendPhone;
}

void RTCPProtocol::SDESSendLocSet(bool enabled)
{
    SendThenKeep<RTCPRequests::SetSDESSendLoc>(*this, mImpl->sdesSendLoc, enabled);
}

bool RTCPProtocol::SDESSendLocGet() const
{
    return mImpl->sdesSendLoc;
}

void RTCPProtocol::SDESSendToolSet(bool enabled)
{
    SendThenKeep<RTCPRequests::SetSDESSendTool>(*this, mImpl->sdesSendTool, enabled);
}

bool RTCPProtocol::SDESSendToolGet() const
{
    return mImpl->sdesSendTool;
}

void RTCPProtocol::SDESSendNoteSet(bool enabled)
{
    SendThenKeep<RTCPRequests::SetSDESSendNote>(*this, mImpl->sdesSendNote, enabled);
}

bool RTCPProtocol::SDESSendNoteGet() const
{
    return mImpl->sdesSendNote;
}

// Covers the inbound direction only. Outbound has its own request and field, so using one protocol
// both ways takes two calls.
void RTCPProtocol::InboundEncryptionProtocolSet(EncryptionProtocol protocol)
{
    SendThenKeep<RTCPRequests::SetInboundEncryptionProtocol>(*this, mImpl->inboundEncryption, protocol);
}

RTCPProtocol::EncryptionProtocol RTCPProtocol::InboundEncryptionProtocolGet() const
{
    return mImpl->inboundEncryption;
}

void RTCPProtocol::OutboundEncryptionProtocolSet(EncryptionProtocol protocol)
{
    SendThenKeep<RTCPRequests::SetOutboundEncryptionProtocol>(*this, mImpl->outboundEncryption, protocol);
}

RTCPProtocol::EncryptionProtocol RTCPProtocol::OutboundEncryptionProtocolGet() const
{
    return mImpl->outboundEncryption;
}

// Independent of the encryption choice: a failure here leaves an encryption protocol set earlier
// as it was kept.
void RTCPProtocol::InboundAuthenticationProtocolSet(AuthenticationProtocol protocol)
{
    SendThenKeep<RTCPRequests::SetInboundAuthenticationProtocol>(*this, mImpl->inboundAuthentication, protocol);
}

RTCPProtocol::AuthenticationProtocol RTCPProtocol::InboundAuthenticationProtocolGet() const
{
    return mImpl->inboundAuthentication;
}

void RTCPProtocol::OutboundAuthenticationProtocolSet(AuthenticationProtocol protocol)
{
    SendThenKeep<RTCPRequests::SetOutboundAuthenticationProtocol>(*this, mImpl->outboundAuthentication, protocol);
}

RTCPProtocol::AuthenticationProtocol RTCPProtocol::OutboundAuthenticationProtocolGet() const
{
    return mImpl->outboundAuthentication;
}

void RTCPProtocol::MinRtcpPacketSizeSet(int size)
{
    SendThenKeep<RTCPRequests::SetMinRtcpPacketSize>(*this, mImpl->minRtcpPacketSize, size);
}

int RTCPProtocol::MinRtcpPacketSizeGet() const
{
    return mImpl->minRtcpPacketSize;
}

void RTCPProtocol::WrongRtcpMacBytesSet(bool wrong)
{
    // Kept only: admitted first, so that a refused call keeps nothing.
    Detail::Engagement::Admit(*this);
    mImpl->wrongRtcpMacBytes = wrong;
}

bool RTCPProtocol::WrongRtcpMacBytesGet() const
{
    return mImpl->wrongRtcpMacBytes;
}

void RTCPProtocol::DisableRtcpReportsSet(bool disable)
{
    // The form taking a callable is used because the kept and the sent types differ: true is kept
    // as true and sent as 1.
    Detail::SendThenKeep(*this, mImpl->disableRtcpReports, disable,
                         [&] { send<RTCPRequests::SetDisableRtcpReports>(SwitchValue(disable)); });
}

bool RTCPProtocol::DisableRtcpReportsGet() const
{
    return mImpl->disableRtcpReports;
}

void RTCPProtocol::DisableRtcpByeSet(bool disable)
{
    Detail::SendThenKeep(*this, mImpl->disableRtcpBye, disable,
                         [&] { send<RTCPRequests::SetDisableRtcpBye>(SwitchValue(disable)); });
}

bool RTCPProtocol::DisableRtcpByeGet() const
{
    return mImpl->disableRtcpBye;
}

void RTCPProtocol::EnableRtcpXrSet(bool enable)
{
    Detail::SendThenKeep(*this, mImpl->enableRtcpXr, enable,
                         [&] { send<RTCPRequests::SetEnableRtcpXr>(SwitchValue(enable)); });
}

bool RTCPProtocol::EnableRtcpXrGet() const
{
    return mImpl->enableRtcpXr;
}

void RTCPProtocol::OutboundCaptureIdSet(long long id)
{
    SendThenKeep<RTCPRequests::SetOutboundCaptureId>(*this, mImpl->outboundCaptureId, id);
}

long long RTCPProtocol::OutboundCaptureIdGet() const
{
    return mImpl->outboundCaptureId;
}

// Sends a request on each call although it is const, since the identifier is not kept in Impl. It
// can therefore fail where the other getters only read a field.
long long RTCPProtocol::InboundCaptureIdGet() const
{
    return send<RTCPRequests::GetInboundCaptureId>();
}

// Adds a capture to the port on the first call and returns the same one until it is removed. The
// port owns the capture, so the caller must not delete it; CaptureRemove() is the way to end it
// from here.
CaptureRawPacket* RTCPProtocol::InboundCaptureGet()
{
    return RememberedCapture(mImpl->inboundCapture, *this, mImpl->port);
}

// Uses the same port request as InboundCaptureGet(); only the link differs, so both captures can
// exist side by side.
CaptureRawPacket* RTCPProtocol::OutboundCaptureGet()
{
    return RememberedCapture(mImpl->outboundCapture, *this, mImpl->port);
}

// The port is asked to remove the capture even when neither link refers to it.
void RTCPProtocol::CaptureRemove(CaptureRawPacket& capture)
{
    // IsSet() is tested before Get(), so a link already cleared is skipped. Clearing the matching
    // link makes the next getter call build a new capture instead of returning this one.
    if (mImpl->inboundCapture.IsSet() && mImpl->inboundCapture.Get() == &capture)
        mImpl->inboundCapture.Set(nullptr);
    else if (mImpl->outboundCapture.IsSet() && mImpl->outboundCapture.Get() == &capture)
        mImpl->outboundCapture.Set(nullptr);
    mImpl->port.RxCaptureBasicRemove(capture);
}

// Impl has no field for the secret and there is no getter, so a caller who needs the bytes again
// has to hold them. The same goes for the pads and the outbound secret.
void RTCPProtocol::InboundSecretSet(const std::vector<unsigned char>& secret)
{
    send<RTCPRequests::SetInboundSecret>(secret);
}

void RTCPProtocol::InboundPadSet(const std::vector<unsigned char>& pad)
{
    send<RTCPRequests::SetInboundPad>(pad);
}

void RTCPProtocol::OutboundSecretSet(const std::vector<unsigned char>& secret)
{
    send<RTCPRequests::SetOutboundSecret>(secret);
}

void RTCPProtocol::OutboundPadSet(const std::vector<unsigned char>& pad)
{
    send<RTCPRequests::SetOutboundPad>(pad);
}

// The whole list goes out in one request, in the order given, and cannot be read back from this
// object.
void RTCPProtocol::RtcpSequenceNumbersSet(const std::vector<int>& numbers)
{
    send<RTCPRequests::SetSequenceNumbers>(numbers);
}

} // namespace API
