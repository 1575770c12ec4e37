/* The test port: the interface it sits on, its frame-size limit, its capabilities, starting and
 * stopping it, and its receive results. Ports are created and destroyed through their server or
 * slot; the port's tree owns everything handed out here, and a port object passes wherever an
 * API object is expected. The operations on the port's layers and on the objects of the other
 * subsystems come with those subsystems. */

%{
#include "Capability.h"
#include "CaptureRawPacket.h"
#include "EthernetConfiguration.h"
#include "HTTPClient.h"
#include "HTTPServer.h"
#include "IPv4Configuration.h"
#include "IPv6Configuration.h"
#include "PacketvanePort.h"
#include "PacketvanePortResultHistory.h"
#include "PacketvanePortResultSnapshot.h"
#include "PacketvaneServer.h"
#include "PPPoEClient.h"
#include "Stream.h"
#include "LatencyBasic.h"
#include "LatencyDistribution.h"
#include "OutOfSequence.h"
#include "TCPTunnel.h"
#include "TelnetClient.h"
#include "TriggerBasic.h"
#include "TriggerSizeDistribution.h"
#include "VLANTag.h"
%}

/* Operations that script authors leave to the library's own tools. */
%define PV_PORT_PRIVATE_DOC
":meta private:"
%enddef

PV_DOC(API::PacketvanePort::ServerGet, PV_PORT_PRIVATE_DOC)
PV_DOC(API::PacketvanePort::InterfaceNameGet, "Returns the name of the port-hosting slot the port sits on.

:returns: the slot name, such as \"trunk-1-4\" or \"nontrunk-1\" (str).")
PV_DOC(API::PacketvanePort::InterfaceSpeedGet, "Returns the most the port's slot can transmit; asked on every call (1000000000 from a server
that cannot tell).

:returns: bits per second (int).")
PV_DOC(API::PacketvanePort::InterfaceSwitchIdGet, "Returns the identifier of the switch the port's slot sits on; asked on every call (1 from a
server that cannot tell).

:returns: the identifier (int).")
PV_DOC(API::PacketvanePort::MDLMaximumGet, "Returns the largest MDL the port's interface allows; asked on every call.

:returns: bytes (int).")
PV_DOC(API::PacketvanePort::MDLGet, "Returns the port's MDL: the largest Ethernet frame it sends, header included, frame check
sequence excluded. Asked on every call.

:returns: bytes (int).")
PV_DOC(API::PacketvanePort::MDLSet, "Sets the port's MDL. Blocks until the server has taken it; the server refuses a value above the
maximum (see ``MDLMaximumGet``).

:param mdl: the largest frame in bytes, 0 to 4294967295.
:type mdl: int

Example::

    port.MDLSet(9000)
    port.MDLGet()   # as the server reports it")
PV_DOC(API::PacketvanePort::CapabilityListGet, "Returns the features the port supports: those its server reports, completed by the library's
defaults for the server's version, series and interface. The list is built on the first call
and kept.

:returns: a copy of the list (CapabilityList); the capabilities belong to the port.

Example::

    for capability in port.CapabilityListGet():
        print(capability.NameGet())")
PV_DOC(API::PacketvanePort::CapabilityGetByName, "Returns the port's capability of that name (letter case matters).

:param name: the capability name, such as \"IPv6\" or \"Vlan.Stacking\".
:type name: str
:returns: the capability (Capability), owned by the port.
:raises ConfigError: when the port has no capability of that name.")
PV_DOC(API::PacketvanePort::CapabilityIsSupported, "Tells whether the port has a capability of that name whose value is true, a positive number or
a non-empty text.

:param name: the capability name.
:type name: str
:returns: the answer (bool); False for a name the port does not have.

Example::

    if port.CapabilityIsSupported(\"PacketDump\"):
        ...")
PV_DOC(API::PacketvanePort::Layer2EthIISet, "Gives the port its Ethernet layer 2, the layer every other layer needs. Sends nothing: the
server keeps the port's MAC address until one is set on the layer.

:returns: the layer (EthernetConfiguration), owned by the port.
:raises ConfigError: when the port has its layer 2 already (\"Layer 2 already set\").

Example::

    ethernet = port.Layer2EthIISet()
    ethernet.MacSet(\"00:11:22:33:44:55\")")
PV_DOC(API::PacketvanePort::Layer2EthIIGet, "Returns the port's Ethernet layer 2.

:returns: the layer (EthernetConfiguration), owned by the port.
:raises ConfigError: when the port has no layer 2 (\"Layer 2 not set\").")
PV_DOC(API::PacketvanePort::Layer25VlanAdd, "Adds a VLAN tag to the port, which needs its layer 2 first. Blocks until the server has added
it; on a server that stacks tags each new tag goes outside the ones before. A call cut short once
the tag's request went out (Ctrl-C) keeps the tag in the port's list, until the late reply of
that request turns out to be the server's refusal: the port then drops the tag, and the tag's
calls raise that refusal (or ReferenceError, once dropped).

:returns: the tag (VLANTag), owned by the port.
:raises ConfigError: when the port has no layer 2 (\"Layer 2 not set\"), or the server refuses
    one tag more.

Example::

    port.Layer2EthIISet()
    outer = port.Layer25VlanAdd()
    outer.IDSet(100)")
PV_DOC(API::PacketvanePort::Layer25VlanGet, "Returns the port's VLAN tags in the order they were added.

:returns: a copy of the list taken now (Layer25VlanList); the tags belong to the port.")
PV_DOC(API::PacketvanePort::Layer25VlanRemove, PV_PORT_PRIVATE_DOC)
PV_DOC(API::PacketvanePort::Layer25PPPoEAdd, "Adds a PPPoE client, with its PPP session, to the port, which needs its layer 2 first. Blocks
until the server has made both.

:returns: the client (PPPoEClient), owned by the port.
:raises ConfigError: when the port has no layer 2 (\"Layer 2 not set\").

Example::

    port.Layer2EthIISet()
    client = port.Layer25PPPoEAdd()
    client.ServiceNameSet(\"isp\")
    session = client.Start()")
PV_DOC(API::PacketvanePort::Layer25PPPoEGet, "Returns the port's PPPoE clients in the order they were added.

:returns: a copy of the list taken now (Layer25PPPoEList); the clients belong to the port.")
PV_DOC(API::PacketvanePort::Layer25PPPoERemove, PV_PORT_PRIVATE_DOC)
PV_DOC(API::PacketvanePort::Layer3IPv4Set, "Gives the port its IPv4 layer 3, which needs the layer 2 first. Blocks until the server has
made it.

:returns: the configuration (IPv4Configuration); the port keeps it.
:raises ConfigError: when the port has no layer 2 (\"Layer 2 not set\") or has a layer 3 already
    (\"Layer 3 already set\").

Example::

    port.Layer2EthIISet()
    ipv4 = port.Layer3IPv4Set()
    ipv4.IpSet(\"10.1.1.2/24\")")
PV_DOC(API::PacketvanePort::Layer3IPv4Get, "Returns the port's IPv4 layer 3.

:returns: the configuration (IPv4Configuration), or None when the port's layer 3 is IPv6.
:raises ConfigError: when the port has no layer 3 (\"Layer 3 not set\").")
PV_DOC(API::PacketvanePort::Layer3IPv6Set, "Gives the port its IPv6 layer 3, which needs the layer 2 first. Blocks until the server has
made it.

:returns: the configuration (IPv6Configuration); the port keeps it.
:raises ConfigError: when the port has no layer 2 (\"Layer 2 not set\") or has a layer 3 already
    (\"Layer 3 already set\").")
PV_DOC(API::PacketvanePort::Layer3IPv6Get, "Returns the port's IPv6 layer 3.

:returns: the configuration (IPv6Configuration), or None when the port's layer 3 is IPv4.
:raises ConfigError: when the port has no layer 3 (\"Layer 3 not set\").")
PV_DOC(API::PacketvanePort::TxStreamAdd, "Adds a transmit stream to the port. Blocks until the server has made it.

:returns: the stream (Stream), owned by the port.

Example::

    stream = port.TxStreamAdd()
    stream.NumberOfFramesSet(1000)
    frame = stream.FrameAdd()")
PV_DOC(API::PacketvanePort::TxStreamRemove, "Removes a stream from the port, with its frames (and from the server); a stream of another port
is ignored.

:param stream: the stream.
:type stream: Stream")
PV_DOC(API::PacketvanePort::TxStreamGet, "Returns the port's streams in the order they were added.

:returns: a copy of the list taken now (StreamList); the streams belong to the port.")
PV_DOC(API::PacketvanePort::RxTriggerBasicAdd, "Adds a basic trigger to the port, which counts the frames the port receives; it starts with an
empty filter and zero counters. Blocks until the server has made it.

:returns: the trigger (TriggerBasic), owned by the port.

Example::

    trigger = port.RxTriggerBasicAdd()
    trigger.FilterSet('udp')")
PV_DOC(API::PacketvanePort::RxTriggerBasicGet, "Returns the port's basic triggers in the order they were added.

:returns: a copy of the list taken now (TriggerBasicList); the triggers belong to the port.")
PV_DOC(API::PacketvanePort::RxTriggerBasicRemove, "Removes a basic trigger from the port (and from the server), with its results; a trigger of
another port is ignored. A proxy of it, its snapshot or history must not be used afterwards.

:param trigger: the trigger.
:type trigger: TriggerBasic")
PV_DOC(API::PacketvanePort::RxTriggerSizeDistributionAdd, "Adds a frame-size distribution to the port, which counts the frames the port receives per
frame size; it starts with an empty filter. Blocks until the server has made it.

:returns: the distribution (TriggerSizeDistribution), owned by the port.")
PV_DOC(API::PacketvanePort::RxTriggerSizeDistributionGet, "Returns the port's frame-size distributions in the order they were added.

:returns: a copy of the list taken now (TriggerSizeDistributionList); the distributions belong to the port.")
PV_DOC(API::PacketvanePort::RxTriggerSizeDistributionRemove, "Removes a frame-size distribution from the port (and from the server), with its snapshot; one
of another port is ignored.

:param distribution: the distribution.
:type distribution: TriggerSizeDistribution")
PV_DOC(API::PacketvanePort::ProtocolHttpServerAdd, "Adds a single-session HTTP server to the port, created on the traffic server.

:returns: the server (HTTPServer), owned by the port.")
PV_DOC(API::PacketvanePort::ProtocolHttpServerGet, "Returns the port's HTTP servers in the order they were added.

:returns: a copy (HTTPServerList).")
PV_DOC(API::PacketvanePort::ProtocolHttpServerRemove, "Removes the HTTP server (with its session information) from the port and the traffic server; a
server the port does not hold is ignored.

:param server: the server.
:type server: HTTPServer")
PV_DOC(API::PacketvanePort::ProtocolHttpClientAdd, "Adds a single-session HTTP client to the port, created on the traffic server.

:returns: the client (HTTPClient), owned by the port.")
PV_DOC(API::PacketvanePort::ProtocolHttpClientGet, "Returns the port's HTTP clients in the order they were added.

:returns: a copy (HTTPClientList).")
PV_DOC(API::PacketvanePort::ProtocolHttpClientRemove, "Removes the HTTP client (with its capture, session information and schedules) from the port and
the traffic server; a client the port does not hold is ignored.

:param client: the client.
:type client: HTTPClient")
PV_DOC(API::PacketvanePort::ProtocolHttpMultiServerAdd, "Adds a multi-session HTTP server to the port, created on the traffic server.

:returns: the server (HTTPMultiServer), owned by the port.")
PV_DOC(API::PacketvanePort::ProtocolHttpMultiServerGet, "Returns the port's multi-session HTTP servers in the order they were added.

:returns: a copy (HTTPMultiServerList).")
PV_DOC(API::PacketvanePort::ProtocolHttpMultiServerRemove, "Removes the multi-session HTTP server (with its results) from the port and the traffic server; a
server the port does not hold is ignored.

:param server: the server.
:type server: HTTPMultiServer")
PV_DOC(API::PacketvanePort::ProtocolHttpMultiClientAdd, "Adds a multi-session HTTP client to the port, created on the traffic server.

:returns: the client (HTTPMultiClient), owned by the port.

Example::

    client = port.ProtocolHttpMultiClientAdd()
    client.RemoteAddressSet(\"10.0.0.2\")")
PV_DOC(API::PacketvanePort::ProtocolHttpMultiClientGet, "Returns the port's multi-session HTTP clients in the order they were added.

:returns: a copy (HTTPMultiClientList).")
PV_DOC(API::PacketvanePort::ProtocolHttpMultiClientRemove, "Removes the multi-session HTTP client (with its results) from the port and the traffic server; a
client the port does not hold is ignored.

:param client: the client.
:type client: HTTPMultiClient")
PV_DOC(API::PacketvanePort::TunnelTcpAdd, "Adds a stopped TCP port mapping to the port; nothing is sent.

:returns: the mapping (TCPTunnel), owned by the port.")
PV_DOC(API::PacketvanePort::TunnelTcpGet, "Returns the port's TCP port mappings in the order they were added.

:returns: a copy (TCPTunnelList).")
PV_DOC(API::PacketvanePort::TunnelTcpRemove, "Stops the TCP port mapping and removes it from the port; a proxy of it must not be used afterwards.

:param tunnel: the mapping.
:type tunnel: TCPTunnel")
PV_DOC(API::PacketvanePort::ProtocolTelnetClientAdd, "Adds a telnet client to the port, created on the traffic server; its address family is that of
the port's layer 3.

:returns: the client (TelnetClient), owned by the port.
:raises ConfigError: when the port has no layer 3; nothing is sent.")
PV_DOC(API::PacketvanePort::ProtocolTelnetClientGet, "Returns the port's telnet clients in the order they were added.

:returns: a copy (TelnetClientList).")
PV_DOC(API::PacketvanePort::ProtocolTelnetClientRemove, "Removes the telnet client from the port and the traffic server; a proxy of it must not be used
afterwards.

:param client: the client.
:type client: TelnetClient")
PV_DOC(API::PacketvanePort::RxLatencyBasicAdd, "Adds a basic latency analyser to the port, with an empty filter and zero counters. Blocks until
the server has made it.

:returns: the analyser (LatencyBasic), owned by the port.

Example::

    latency = port.RxLatencyBasicAdd()
    latency.FrameTagSet(frame.FrameTagTimeGet())")
PV_DOC(API::PacketvanePort::RxLatencyBasicRemove, "Removes a basic latency analyser from the port (and from the server), with its results; an
analyser of another port is ignored.

:param analyser: the analyser to remove.
:type analyser: LatencyBasic")
PV_DOC(API::PacketvanePort::RxLatencyBasicGet, "Returns the port's basic latency analysers in the order they were added.

:returns: a copy of the list taken now (LatencyBasicList); the analysers belong to the port.")
PV_DOC(API::PacketvanePort::RxLatencyDistributionAdd, "Adds a latency distribution to the port, with the server's range and an empty filter. Blocks
until the server has made it.

:returns: the distribution (LatencyDistribution), owned by the port.

Example::

    distribution = port.RxLatencyDistributionAdd()
    distribution.RangeSet(0, 750000)")
PV_DOC(API::PacketvanePort::RxLatencyDistributionRemove, "Removes a latency distribution from the port (and from the server), with its results; a
distribution of another port is ignored.

:param distribution: the distribution to remove.
:type distribution: LatencyDistribution")
PV_DOC(API::PacketvanePort::RxLatencyDistributionGet, "Returns the port's latency distributions in the order they were added.

:returns: a copy of the list taken now (LatencyDistributionList); the distributions belong to the port.")
PV_DOC(API::PacketvanePort::RxOutOfSequenceBasicAdd, "Adds an out-of-sequence detector to the port, with an empty filter and zero counters. Blocks
until the server has made it.

:returns: the detector (OutOfSequence), owned by the port.

Example::

    detector = port.RxOutOfSequenceBasicAdd()
    detector.FrameTagSet(frame.FrameTagSequenceGet())")
PV_DOC(API::PacketvanePort::RxOutOfSequenceBasicRemove, "Removes an out-of-sequence detector from the port (and from the server), with its results; a
detector of another port is ignored.

:param detector: the detector to remove.
:type detector: OutOfSequence")
PV_DOC(API::PacketvanePort::RxOutOfSequenceBasicGet, "Returns the port's out-of-sequence detectors in the order they were added.

:returns: a copy of the list taken now (OutOfSequenceList); the detectors belong to the port.")
PV_DOC(API::PacketvanePort::Start, "Starts every transmit stream and schedule of the port. Blocks until the server has answered.")
PV_DOC(API::PacketvanePort::Stop, "Stops every transmit stream and schedule of the port. Blocks until the server has answered.")
PV_DOC(API::PacketvanePort::ResultGet, "Returns the port's receive counters at their last refresh, fetching them on the first call.
Every call returns the same result object; refresh it to read newer counters.

:returns: the snapshot (PacketvanePortResultSnapshot), owned by the port.

Example::

    result = port.ResultGet()
    result.Refresh()
    print(result.RxAllGet().PacketCountGet())")
PV_DOC(API::PacketvanePort::ResultHistoryGet, "Returns the port's sampled receive counters, fetching them on the first call. Every call
returns the same history object.

:returns: the history (PacketvanePortResultHistory), owned by the port.")
PV_DOC(API::PacketvanePort::ResultClear, "Resets the port's receive counters on the server, after emptying the snapshot and the history
held locally. Counter sets and samples read before are gone afterwards.")
PV_DOC(API::PacketvanePort::RxCaptureBasicAdd, "Adds a capture of the frames the port receives, made on the traffic server with an empty
filter; it captures nothing until started.

:returns: the capture (CaptureRawPacket), owned by the port.")
PV_DOC(API::PacketvanePort::RxCaptureBasicRemove, "Removes the capture from the port and the traffic server (the frames the server holds for it
are cleared first when it has a result snapshot); a proxy of it, of its snapshot or of its
frames must not be used afterwards.

:param capture: the capture.
:type capture: CaptureRawPacket")
PV_DOC(API::PacketvanePort::RxCaptureBasicGet, "Returns the port's captures in the order they were added.

:returns: a copy (CaptureRawPacketList).")

namespace API {

class Capability;
class CaptureRawPacket;
class EthernetConfiguration;
class PacketvaneServer;
class PacketvanePortResultHistory;
class IPv4Configuration;
class IPv6Configuration;
class PPPoEClient;
class VLANTag;
class PacketvanePortResultSnapshot;
class Stream;
class LatencyBasic;
class LatencyDistribution;
class OutOfSequence;
class HTTPClient;
class HTTPServer;
class HTTPMultiClient;
class HTTPMultiServer;
class TCPTunnel;
class TelnetClient;
class TriggerBasic;
class TriggerSizeDistribution;

%nodefaultctor PacketvanePort;
%nodefaultdtor PacketvanePort;
class PacketvanePort : public API::AbstractObject
{
public:
    API::PacketvaneServer *ServerGet();
    std::string InterfaceNameGet() const;
    int64_t InterfaceSpeedGet() const;
    int64_t InterfaceSwitchIdGet() const;
    u_int32 MDLMaximumGet() const;
    u_int32 MDLGet() const;
    void MDLSet(u_int32 mdl);
    std::vector< API::Capability * > CapabilityListGet() const;
    API::Capability *CapabilityGetByName(std::string const &name) const;
    bool CapabilityIsSupported(std::string const &name) const;
    API::EthernetConfiguration *Layer2EthIISet();
    API::EthernetConfiguration *Layer2EthIIGet();
    API::VLANTag *Layer25VlanAdd();
    std::vector< API::VLANTag * > Layer25VlanGet();
    void Layer25VlanRemove(API::VLANTag &tag);
    API::PPPoEClient *Layer25PPPoEAdd();
    std::vector< API::PPPoEClient * > Layer25PPPoEGet();
    void Layer25PPPoERemove(API::PPPoEClient &client);
    API::IPv4Configuration *Layer3IPv4Set();
    API::IPv4Configuration *Layer3IPv4Get();
    API::IPv6Configuration *Layer3IPv6Set();
    API::IPv6Configuration *Layer3IPv6Get();
    API::HTTPServer *ProtocolHttpServerAdd();
    std::vector< API::HTTPServer * > ProtocolHttpServerGet();
    void ProtocolHttpServerRemove(API::HTTPServer &server);
    API::HTTPClient *ProtocolHttpClientAdd();
    std::vector< API::HTTPClient * > ProtocolHttpClientGet();
    void ProtocolHttpClientRemove(API::HTTPClient &client);
    API::HTTPMultiServer *ProtocolHttpMultiServerAdd();
    std::vector< API::HTTPMultiServer * > ProtocolHttpMultiServerGet();
    void ProtocolHttpMultiServerRemove(API::HTTPMultiServer &server);
    API::HTTPMultiClient *ProtocolHttpMultiClientAdd();
    std::vector< API::HTTPMultiClient * > ProtocolHttpMultiClientGet();
    void ProtocolHttpMultiClientRemove(API::HTTPMultiClient &client);
    API::TCPTunnel *TunnelTcpAdd();
    std::vector< API::TCPTunnel * > TunnelTcpGet();
    void TunnelTcpRemove(API::TCPTunnel &tunnel);
    API::TelnetClient *ProtocolTelnetClientAdd();
    std::vector< API::TelnetClient * > ProtocolTelnetClientGet();
    void ProtocolTelnetClientRemove(API::TelnetClient &client);
    API::Stream *TxStreamAdd();
    void TxStreamRemove(API::Stream &stream);
    std::vector< API::Stream * > TxStreamGet();
    API::TriggerBasic *RxTriggerBasicAdd();
    std::vector< API::TriggerBasic * > RxTriggerBasicGet();
    void RxTriggerBasicRemove(API::TriggerBasic &trigger);
    API::TriggerSizeDistribution *RxTriggerSizeDistributionAdd();
    std::vector< API::TriggerSizeDistribution * > RxTriggerSizeDistributionGet();
    void RxTriggerSizeDistributionRemove(API::TriggerSizeDistribution &distribution);
    API::LatencyBasic *RxLatencyBasicAdd();
    void RxLatencyBasicRemove(API::LatencyBasic &analyser);
    std::vector< API::LatencyBasic * > RxLatencyBasicGet();
    API::LatencyDistribution *RxLatencyDistributionAdd();
    void RxLatencyDistributionRemove(API::LatencyDistribution &distribution);
    std::vector< API::LatencyDistribution * > RxLatencyDistributionGet();
    API::OutOfSequence *RxOutOfSequenceBasicAdd();
    void RxOutOfSequenceBasicRemove(API::OutOfSequence &detector);
    std::vector< API::OutOfSequence * > RxOutOfSequenceBasicGet();
    void Start();
    void Stop();
    API::PacketvanePortResultSnapshot *ResultGet();
    API::PacketvanePortResultHistory *ResultHistoryGet();
    void ResultClear();
    API::CaptureRawPacket *RxCaptureBasicAdd();
    void RxCaptureBasicRemove(API::CaptureRawPacket &capture);
    std::vector< API::CaptureRawPacket * > RxCaptureBasicGet();
};

}
