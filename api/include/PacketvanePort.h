#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AbstractObject.h"
#include "ClientObject.h"
#include "Proxy.h"

namespace API {

class Capability;
class CaptureRawPacket;
class EthernetConfiguration;
class HTTPClient;
class HTTPServer;
class HTTPMultiClient;
class HTTPMultiServer;
class IPv4Configuration;
class IPv6Configuration;
class LatencyBasic;
class LatencyDistribution;
class OutOfSequence;
class PacketvaneInterface;
class PacketvanePortResultHistory;
class PacketvanePortResultSnapshot;
class PacketvaneServer;
class PPPoEClient;
class RTCPProtocol;
class RTPProtocol;
class Stream;
class TCPTunnel;
class TelnetClient;
class TriggerBasic;
class TriggerSizeDistribution;
class VLANTag;

/// One test port: a virtual network host that the traffic server creates on a port-hosting slot,
/// and owner of everything configured on it: its receive-counter results, its layers, the objects
/// of the other subsystems created on it, and its capabilities. Created and destroyed through its
/// slot. Used from the interpreter's threads, one call at a time.
class PacketvanePort : public AbstractObject,
                       public Korvanta::RPC::ClientObject<PacketvanePort>,
                       public proxy::Proxiable<PacketvanePort>
{
public:
    class Impl;

    /// Creates the port on the server ("Port.Create" with the slot's identifier and the user
    /// identity "login@host") and keeps the identifier the server returns. Blocks on the server.
    /// Throws the remote and connection errors of the creation; nothing is left behind then.
    explicit PacketvanePort(PacketvaneInterface& slot);
    /// Releases what Finalize() did not (as Finalize() does), without destroying the port on the
    /// server. Blocks while children are finalised; does not throw.
    ~PacketvanePort() override;

    /// Registers the attributes "Name", "MDL" and "Maximum MDL" (the last two ask the server
    /// whenever they are read). Does not block; may throw std::bad_alloc.
    bool Initialize() override;
    /// Releases everything owned, in the reverse of the order held (capabilities first, the result
    /// snapshot last; each list from its last child to its first), then destroys the port on the
    /// server ("Port.Destroy", not waited for; its failures are ignored). Blocks while children
    /// are finalised; does not throw.
    bool Finalize() override;

    /// The name of the slot the port is on, such as "trunk-1-4". Does not block; may throw
    /// std::bad_alloc.
    std::string InterfaceNameGet() const;
    /// The slot the port is on. Does not block; does not throw.
    PacketvaneInterface* GetPacketvaneInterface() const;
    /// The traffic server the port is on (not owned by the caller). Sends nothing; does not throw.
    PacketvaneServer* ServerGet() const;
    /// The slot's speed and switch identifier (see PacketvaneInterface::SpeedGet and SwitchIdGet).
    /// Block on the server; throw its remote and connection errors.
    int64_t InterfaceSpeedGet() const;
    int64_t InterfaceSwitchIdGet() const;

    /// The largest Ethernet frame the port sends, in bytes, header included and CRC excluded
    /// ("Port.GetMDL", asked on every call; the server's signed answer read as unsigned). Blocks
    /// on the server; throws its remote and connection errors.
    uint32_t MDLGet() const;
    /// The largest MDL the interface allows ("Port.GetMaximumMDL", asked on every call). Blocks
    /// on the server; throws its remote and connection errors.
    uint32_t MDLMaximumGet() const;
    /// Sets the MDL ("Port.SetMDL", the value sent as a signed 32-bit number; neither checked nor
    /// cached here). Blocks on the server; throws its remote and connection errors (a value above
    /// the maximum is refused there).
    void MDLSet(uint32_t mdl);

    /// Gives the port its Ethernet layer 2 (which sends nothing until its MAC address is set) and
    /// returns it (the port keeps ownership). Does not block. Throws
    /// PrivateExceptions::Layer2AlreadySet when the port has a layer 2.
    EthernetConfiguration* Layer2EthIISet();
    /// The port's Ethernet layer 2. Does not block. Throws PrivateExceptions::Layer2NotSet when
    /// the port has no layer 2.
    EthernetConfiguration* Layer2EthIIGet();

    /// Adds a VLAN tag to the port (see VLANTag: "VLAN.AddVLANTag", then "VLAN.GetCount" on a
    /// stacking server) and returns it (the port keeps ownership). Blocks on the server. Throws
    /// PrivateExceptions::Layer2NotSet when the port has no layer 2 (nothing sent), and the errors
    /// of the tag's creation (no tag listed then). A call that the installed check ends once the
    /// add went out lists the tag, which the server stacked, before the interruption goes on;
    /// should the add's late reply be the server's refusal, the server holds no such tag, and
    /// the three calls on the tag list (this one, Layer25VlanGet and Layer25VlanRemove) first let
    /// go of every tag whose refusal has come (VLANTag::AddRefusedNow), as Layer25VlanRemove would.
    /// They collect only the late replies that are there already, without a wait: no code of the
    /// program's (a script's handler) runs there.
    VLANTag* Layer25VlanAdd();
    /// The port's VLAN tags in the order they were added, but those the server refused (see
    /// Layer25VlanAdd): first lets go of those, collecting the late replies of cut adds that are
    /// there already. Does not block; may throw std::bad_alloc.
    std::vector<VLANTag*> Layer25VlanGet();
    /// Finalises and deletes the tag if the port holds it (and those the server refused, see
    /// Layer25VlanAdd: the late replies of cut adds that are there already are collected first);
    /// sends nothing, so the tag stays on the server until the port goes. Does not block; throws
    /// ReentrantCall when the tag's release is refused (see AbstractObject; it stays then) and
    /// std::bad_alloc.
    void Layer25VlanRemove(VLANTag& tag);

    /// Adds a PPPoE client to the port ("PPPoE.Client.Create", then "PPP.CreateOnTopOfPPPoE" for
    /// its PPP session) and returns it (the port keeps ownership). Blocks on the server. Throws
    /// PrivateExceptions::Layer2NotSet when the port has no layer 2 (nothing sent), and the errors
    /// of the client's or its session's creation (no client listed then).
    PPPoEClient* Layer25PPPoEAdd();
    /// The port's PPPoE clients in the order they were added. Does not block; may throw
    /// std::bad_alloc.
    std::vector<PPPoEClient*> Layer25PPPoEGet();
    /// Finalises and deletes the client (with its PPP session) if the port holds it; sends
    /// nothing, also for a pending start. Does not block or throw.
    void Layer25PPPoERemove(PPPoEClient& client);

    /// Gives the port its IPv4 layer 3 (see IPv4Configuration: "IPv4.AddIPv4Protocol") and returns
    /// it (the port keeps ownership). Blocks on the server. Throws PrivateExceptions::Layer2NotSet
    /// when the port has no layer 2, then PrivateExceptions::Layer3AlreadySet when it has a layer
    /// 3 (nothing sent for either), and the errors of the creation (the port keeps no layer 3).
    IPv4Configuration* Layer3IPv4Set();
    /// The port's layer 3 when it is an IPv4 configuration, null when it is of the other family.
    /// Does not block. Throws PrivateExceptions::Layer3NotSet when the port has no layer 3.
    IPv4Configuration* Layer3IPv4Get();

    /// Gives the port its IPv6 layer 3 (see IPv6Configuration: "IPv6.AddIPv6Protocol") and returns
    /// it; blocks and throws as Layer3IPv4Set.
    IPv6Configuration* Layer3IPv6Set();
    /// The port's layer 3 when it is an IPv6 configuration, null when it is of the other family.
    /// Does not block. Throws PrivateExceptions::Layer3NotSet when the port has no layer 3.
    IPv6Configuration* Layer3IPv6Get();

    /// Adds a basic latency analyser to the port (see LatencyBasic: "Latency.Basic.Create", then
    /// its empty filter and cleared counters) and returns it (the port keeps ownership). Blocks on
    /// the server; throws the errors of the creation (no analyser is listed then).
    LatencyBasic* RxLatencyBasicAdd();
    /// The port's basic latency analysers in the order they were added. Does not block; may
    /// throw std::bad_alloc.
    std::vector<LatencyBasic*> RxLatencyBasicGet();
    /// Finalises (destroying it on the server, not waited for) and deletes the analyser if the
    /// port holds it; nothing otherwise. Does not throw.
    void RxLatencyBasicRemove(LatencyBasic& analyser);

    /// Adds a latency distribution to the port (see LatencyDistribution: "Latency.Tracker.Create"
    /// and its range, then its empty filter) and returns it (the port keeps ownership). Blocks on
    /// the server; throws the errors of the creation (no distribution is listed then).
    LatencyDistribution* RxLatencyDistributionAdd();
    /// The port's latency distributions in the order they were added. Does not block; may throw
    /// std::bad_alloc.
    std::vector<LatencyDistribution*> RxLatencyDistributionGet();
    /// Finalises (destroying it on the server, not waited for) and deletes the distribution if
    /// the port holds it; nothing otherwise. Does not throw.
    void RxLatencyDistributionRemove(LatencyDistribution& distribution);

    /// Adds an out-of-sequence detector to the port (see OutOfSequence: "OutOfSequence.Create",
    /// then its empty filter and cleared counters) and returns it (the port keeps ownership).
    /// Blocks on the server; throws the errors of the creation (no detector is listed then).
    OutOfSequence* RxOutOfSequenceBasicAdd();
    /// The port's out-of-sequence detectors in the order they were added. Does not block; may
    /// throw std::bad_alloc.
    std::vector<OutOfSequence*> RxOutOfSequenceBasicGet();
    /// Finalises (destroying it on the server, not waited for) and deletes the detector if the
    /// port holds it; nothing otherwise. Does not throw.
    void RxOutOfSequenceBasicRemove(OutOfSequence& detector);

    /// Adds a transmit stream to the port ("Stream.Create") and returns it (the port keeps
    /// ownership). Blocks on the server. Throws the errors of the stream's creation (no stream is
    /// listed then).
    Stream* TxStreamAdd();
    /// The port's streams in the order they were added. Does not block; may throw
    /// std::bad_alloc.
    std::vector<Stream*> TxStreamGet();
    /// Finalises and deletes the stream if the port holds it (its frames, then the stream, are
    /// destroyed on the server without waiting). Does not throw.
    void TxStreamRemove(Stream& stream);
    /// Adds a single-session HTTP client to the port (see HTTPClient: "HTTP.Client.Create") and
    /// returns it (the port keeps ownership). Blocks on the server; throws the errors of the
    /// creation (no client listed then).
    HTTPClient* ProtocolHttpClientAdd();
    /// The port's HTTP clients in the order they were added. Does not block; may throw
    /// std::bad_alloc.
    std::vector<HTTPClient*> ProtocolHttpClientGet();
    /// Finalises (destroying it on the server, not waited for) and deletes the client if the port
    /// holds it; nothing otherwise. Does not throw.
    void ProtocolHttpClientRemove(HTTPClient& client);

    /// The same three for single-session HTTP servers (see HTTPServer: "HTTP.Server.Create").
    HTTPServer* ProtocolHttpServerAdd();
    std::vector<HTTPServer*> ProtocolHttpServerGet();
    void ProtocolHttpServerRemove(HTTPServer& server);

    /// The same three for multi-session HTTP clients (see HTTPMultiClient:
    /// "HTTP.MultiClient.Create") and servers (see HTTPMultiServer: "HTTP.MultiServer.Create").
    /// Removing one also drops its result snapshot and history.
    HTTPMultiClient* ProtocolHttpMultiClientAdd();
    std::vector<HTTPMultiClient*> ProtocolHttpMultiClientGet();
    void ProtocolHttpMultiClientRemove(HTTPMultiClient& client);
    HTTPMultiServer* ProtocolHttpMultiServerAdd();
    std::vector<HTTPMultiServer*> ProtocolHttpMultiServerGet();
    void ProtocolHttpMultiServerRemove(HTTPMultiServer& server);
    /// Adds a telnet client to the port (see TelnetClient: "Telnet.Client.Create", once the port
    /// has a layer 3) and returns it (the port keeps ownership). Blocks on the server; throws
    /// PrivateExceptions::Layer3NotSet and the errors of the creation (no client listed then).
    TelnetClient* ProtocolTelnetClientAdd();
    /// The port's telnet clients in the order they were added. Does not block; may throw
    /// std::bad_alloc.
    std::vector<TelnetClient*> ProtocolTelnetClientGet();
    /// Finalises (destroying it on the server, not waited for) and deletes the client if the port
    /// holds it; nothing otherwise. Does not throw.
    void ProtocolTelnetClientRemove(TelnetClient& client);

    /// Adds a stopped TCP port mapping to the port (see TCPTunnel) and returns it (the port keeps
    /// ownership). Sends nothing; may throw std::bad_alloc.
    TCPTunnel* TunnelTcpAdd();
    /// The port's TCP port mappings in the order they were added. Does not block; may throw
    /// std::bad_alloc.
    std::vector<TCPTunnel*> TunnelTcpGet();
    /// Stops (joining its thread, bounded) and deletes the mapping if the port holds it; nothing
    /// otherwise. Does not throw.
    void TunnelTcpRemove(TCPTunnel& tunnel);

    /// Adds a capture of the frames the port receives (see CaptureRawPacket: "Capture.Add", then
    /// "Capture.SetFilter" with the empty filter) and returns it (the port keeps ownership). Blocks
    /// on the server; throws the errors of the creation (no capture listed then).
    CaptureRawPacket* RxCaptureBasicAdd();
    /// The port's captures in the order they were added. Does not block; may throw
    /// std::bad_alloc.
    std::vector<CaptureRawPacket*> RxCaptureBasicGet();
    /// Finalises and deletes the capture if the port holds it (its result snapshot clears the
    /// server's frames, waiting; then the capture is destroyed on the server without waiting);
    /// nothing otherwise. Does not throw.
    void RxCaptureBasicRemove(CaptureRawPacket& capture);
    /// Adds an RTP session to the port (see RTPProtocol: "RTP.Create") and returns it (the port
    /// keeps ownership). Blocks on the server; throws the errors of the creation (no session
    /// listed then).
    RTPProtocol* ProtocolRtpAdd();
    /// The port's RTP sessions in the order they were added. Does not block; may throw
    /// std::bad_alloc.
    std::vector<RTPProtocol*> ProtocolRtpGet();
    /// Finalises and deletes the session if the port holds it; sends nothing, so the session
    /// stays on the server until the port goes. Does not block or throw.
    void ProtocolRtpRemove(RTPProtocol& session);
    /// The same three for RTCP sessions (see RTCPProtocol: "RTCP.Create").
    RTCPProtocol* ProtocolRtcpAdd();
    std::vector<RTCPProtocol*> ProtocolRtcpGet();
    void ProtocolRtcpRemove(RTCPProtocol& session);
    /// Adds a basic trigger to the port (see TriggerBasic: "Trigger.CreateBasic", then its empty
    /// filter) and returns it (the port keeps ownership). Blocks on the server; throws the errors
    /// of the creation and of the empty filter (no trigger is listed then; one that was created
    /// is destroyed again).
    TriggerBasic* RxTriggerBasicAdd();
    /// The port's basic triggers in the order they were added. Does not block; may throw
    /// std::bad_alloc.
    std::vector<TriggerBasic*> RxTriggerBasicGet();
    /// Finalises (destroying it on the server, not waited for, with its results) and deletes the
    /// trigger if the port holds it; nothing otherwise. Does not throw.
    void RxTriggerBasicRemove(TriggerBasic& trigger);
    /// The same three for frame-size distributions (see TriggerSizeDistribution:
    /// "SizeDistribution.Create").
    TriggerSizeDistribution* RxTriggerSizeDistributionAdd();
    std::vector<TriggerSizeDistribution*> RxTriggerSizeDistributionGet();
    void RxTriggerSizeDistributionRemove(TriggerSizeDistribution& distribution);

    /// Starts (stops) every transmit stream and schedulable object of the port ("Port.Start",
    /// "Port.Stop"). Block on the server; throw its remote and connection errors.
    void Start();
    void Stop();

    /// The port's cumulative receive counters, created (and fetched) on the first call and
    /// returned unchanged by later calls, which send nothing (the port keeps ownership). Blocks
    /// on the server on the first call; throws the errors of the snapshot's construction, and the
    /// next call tries again.
    PacketvanePortResultSnapshot* ResultGet();
    /// The port's sampled receive counters, likewise. Blocks and throws as ResultGet().
    PacketvanePortResultHistory* ResultHistoryGet();
    /// Empties the result history and the result snapshot held locally (creating neither), then
    /// resets the counters on the server ("Port.ResetCounters"). Blocks on the server; throws its
    /// remote and connection errors (the local values are already cleared then).
    void ResultClear();

    /// The port's capabilities: those the server reports ("Port.CapabilitiesGet", when it lists
    /// the command), completed by built-in defaults chosen by the server's version and series and
    /// the interface type; built on the first call of any of these three operations, then kept.
    /// Returns a copy of the list (the port keeps ownership). Blocks on the server while building.
    /// Throws ReentrantCall when the building is refused (nothing is asked then), the errors of
    /// the service-information queries and of "Port.CapabilitiesGet",
    /// std::bad_cast for a version text with two dots whose parts are not all numbers, and the
    /// interface type's ParseEnumException; a later call tries again unless objects were built.
    std::vector<Capability*> CapabilityListGet() const;
    /// The first capability of that name (exact bytes). Blocks and throws as CapabilityListGet(),
    /// and PrivateExceptions::UnsupportedConfig "Capability <name> is not available!" when the
    /// port has none of that name.
    Capability* CapabilityGetByName(const std::string& name) const;
    /// Whether the port has a capability of that name whose value is true, a positive integer or
    /// a non-empty text. Blocks and throws as CapabilityListGet() (an unknown name gives false).
    bool CapabilityIsSupported(const std::string& name) const;

private:
    PacketvaneInterface& mInterface;
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
