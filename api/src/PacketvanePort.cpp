#include "PacketvanePort.h"

#include <limits>
#include <stdexcept>
#include <typeinfo>

#include "Capability.h"
#include "CaptureRawPacket.h"
#include "CapabilityValue.h"
#include "Engagement.h"
#include "EthernetConfiguration.h"
#include "HTTPClient.h"
#include "HTTPMultiClient.h"
#include "HTTPMultiServer.h"
#include "HTTPServer.h"
#include "HeldChild.h"
#include "HostUtils.h"
#include "IPv4Configuration.h"
#include "IPv6Configuration.h"
#include "Layer2Configuration.h"
#include "Layer3Configuration.h"
#include "LatencyBasic.h"
#include "LatencyDistribution.h"
#include "OutOfSequence.h"
#include "LazyChild.h"
#include "Logger.h"
#include "PacketvaneInterface.h"
#include "PacketvanePortResultHistory.h"
#include "PacketvanePortResultSnapshot.h"
#include "PacketvaneServer.h"
#include "PacketvaneServerServiceInfo.h"
#include "PhysicalInterface.h"
#include "PortChildren.h"
#include "PPPoEClient.h"
#include "RTCPProtocol.h"
#include "RTPProtocol.h"
#include "Stream.h"
#include "TCPTunnel.h"
#include "TelnetClient.h"
#include "TriggerBasic.h"
#include "TriggerSizeDistribution.h"
#include "PortRequests.h"
#include "VLANTag.h"

namespace API {

namespace PortRequests = Korvanta::Communication::Port;

namespace {

using Korvanta::Communication::CapabilityType;

/// The classes of a port's children.
struct PortChildKinds {
    using ResultSnapshot = PacketvanePortResultSnapshot;
    using ResultHistory = PacketvanePortResultHistory;
    using Layer2 = Layer2Configuration;
    using VLANTag = API::VLANTag;
    using PPPoEClient = API::PPPoEClient;
    using Layer3 = Layer3Configuration;
    using HTTPServer = API::HTTPServer;
    using HTTPClient = API::HTTPClient;
    using HTTPMultiClient = API::HTTPMultiClient;
    using HTTPMultiServer = API::HTTPMultiServer;
    using RTPProtocol = API::RTPProtocol;
    using RTCPProtocol = API::RTCPProtocol;
    using TelnetClient = API::TelnetClient;
    using TCPTunnel = API::TCPTunnel;
    using Stream = API::Stream;
    using LatencyBasic = API::LatencyBasic;
    using LatencyDistribution = API::LatencyDistribution;
    using OutOfSequence = API::OutOfSequence;
    using TriggerBasic = API::TriggerBasic;
    using TriggerSizeDistribution = API::TriggerSizeDistribution;
    using CaptureRawPacket = API::CaptureRawPacket;
    using Capability = API::Capability;
};

/// Creates the port on the server and returns its identifier.
Korvanta::RPC::RemoteId CreatePacketvanePortOnServer(PacketvaneInterface& slot)
{
    // Sent through the slot because the port has no identifier of its own yet: the result of this
    // call is what its ClientObject base is built from.
    return slot.send<PortRequests::Create>(IdentifyUser());
}

/// One part of a version text: a non-empty decimal number with at most one leading sign, within
/// the signed 64-bit range. Throws std::bad_cast for anything else.
int64_t VersionNumber(const std::string& text)
{
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '+' || text[0] == '-'))
        ++i;
    // Nothing is left to read after the optional sign, so an empty part, "+" and "-" are all
    // refused. The middle part of "2..1" ends here.
    if (i == text.size())
        throw std::bad_cast();
    // Accumulate as a negative number, whose range holds every signed 64-bit value.
    const int64_t lowest = std::numeric_limits<int64_t>::min();
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            throw std::bad_cast();
        const int digit = text[i] - '0';
        // Tests before multiplying, since signed overflow is undefined. The division rounds toward
        // zero, which makes the limit exact: with value at -922337203685477580, digit 8 has the
        // limit -922337203685477580 and passes, giving the lowest value, while digit 9 has the
        // limit -922337203685477579 and is refused.
        if (value < (lowest + digit) / 10)
            throw std::bad_cast();
        // For "12" the value goes 0, -1, -12, and the sign is turned at the end.
        value = value * 10 - digit;
    }
    if (negative)
        return value;
    // The lowest value has no positive counterpart, so "9223372036854775808" is refused without a
    // minus sign but accepted with one.
    if (value == lowest)
        throw std::bad_cast();
    return -value;
}

/// Whether the parsed version is at least major.minor (the patch level does not count).
bool AtLeast(int64_t major, int64_t minor, int64_t wantedMajor, int64_t wantedMinor)
{
    // Compares numbers, not text: 2.9 is below 2.20 because 9 < 20, and 3.0 is above every 2.x
    // whatever its minor number.
    return major > wantedMajor || (major == wantedMajor && minor >= wantedMinor);
}

// Looks in one list only. Flags, numbers and texts are separate lists, so a type reported as a
// number does not count as present among the flags.
template <class T>
bool HasRecord(const std::vector<Korvanta::Communication::Capability<T>>& records, CapabilityType type)
{
    for (const auto& record : records) {
        if (record.type == type)
            return true;
    }
    return false;
}

/// Appends the default record unless the list holds one of the same type.
template <class T>
void AddDefault(std::vector<Korvanta::Communication::Capability<T>>& records, CapabilityType type, T value,
                const char* versionAdded)
{
    // A record from the server wins whatever its value: a flag reported as false stays false even
    // where the default would be true.
    if (!HasRecord(records, type))
        records.emplace_back(type, value, versionAdded);
}

} // namespace

/// The port's private state: the port and its slot, then everything the port owns in the order
/// it is held (see Detail::PortChildren), released in reverse order.
class PacketvanePort::Impl
{
public:
    // Runs while the port's own constructor is still at work, so it may only store the references
    // and must not call the port.
    Impl(PacketvanePort& owner, PacketvaneInterface& slot) : port(owner), interface(slot) {}

    /// Builds the capability objects unless they exist: the server's records (when it lists
    /// "Port.CapabilitiesGet"), completed by the defaults for what it did not report.
    void initializeCapabilities();

    /// Splits "major.minor.patch" (further dots stay in the patch part) and converts the parts in
    /// order, storing each as soon as it converts. Throws std::logic_error "Unknown version format"
    /// for a text with fewer than two dots (nothing stored), std::bad_cast for a part that is not
    /// a number (the parts before it stored).
    static void parse_version(const std::string& text, int64_t& major, int64_t& minor, int64_t& patch);

    PacketvanePort& port;
    PacketvaneInterface& interface;
    Detail::PortChildren<PortChildKinds> children;
};

void PacketvanePort::Impl::parse_version(const std::string& text, int64_t& major, int64_t& minor, int64_t& patch)
{
    // Both dots are located before any part is converted, which is why a text with too few dots
    // leaves all three outputs untouched. For "2.22.0" the dots are at 1 and 4, and the parts are
    // "2", "22" and "0".
    const std::size_t first = text.find('.');
    if (first == std::string::npos)
        throw std::logic_error("Unknown version format");
    const std::size_t second = text.find('.', first + 1);
    if (second == std::string::npos)
        throw std::logic_error("Unknown version format");
    major = VersionNumber(text.substr(0, first));
    minor = VersionNumber(text.substr(first + 1, second - first - 1));
    patch = VersionNumber(text.substr(second + 1));
}

void PacketvanePort::Impl::initializeCapabilities()
{
    // A non-empty list means it was built before. The defaults below guarantee at least one
    // record, so a finished list can't be mistaken for one not yet built. The server is therefore
    // asked once per port, and later changes on its side are not picked up.
    if (children.capabilities.Size() != 0)
        return;
    // The list is asked for, and built below the port, on the port's behalf: the call on the port
    // is admitted before the server's version is asked, so that a refused call sends nothing, and
    // the port is used until the list is built.
    const Detail::Engagement reading(port);

    // These values stand when the version text has too few dots. The server is then treated as
    // 2.0, which gives the most cautious of the version-dependent defaults.
    int64_t major = 2;
    int64_t minor = 0;
    int64_t patch = 0;
    PacketvaneServerServiceInfo& info = *port.ServerGet()->ServiceInfoGet();
    const std::string version = info.VersionGet();
    // Only a wrong format is absorbed here. A part that is not a number throws std::bad_cast,
    // which is not a std::logic_error, so it passes to the caller before any capability is built.
    try {
        parse_version(version, major, minor, patch);
    } catch (const std::logic_error& error) {
        KORVANTA_LOG(Korvanta::Logging::WARNING)
            << "PacketvanePort: Unable to parse server version string '" << version << "': " << error.what();
    }

    // Built aside and kept only after the last wait: what runs during a wait (a script's signal
    // handler) may build the capabilities itself.
    Korvanta::Communication::CapabilityList records;
    // A server without this command leaves the records empty, and the whole list then comes from
    // the defaults.
    if (port.getClient().hasCommand<PortRequests::CapabilitiesGet>())
        records = port.send<PortRequests::CapabilitiesGet>();

    const std::string series = info.SeriesGet();
    // Affects two defaults below: the VLAN stacking depth and the combination of layer 4 checksum
    // with transmit timestamp.
    const bool classicSeries = series == "2100" || series == "2200" || series == "4100";

    // Starts from the value for servers from 2.3 on that are not of a classic series. Version 2.2
    // gives 1 for any series; version 2.3 on a "2100" gives 2, 3 or 0 depending on the physical
    // interface, whose type is asked for only in that case.
    long long vlanStacking = 4;
    if (!AtLeast(major, minor, 2, 3)) {
        vlanStacking = 1;
    } else if (classicSeries) {
        // There is no default branch, so an interface type not named here keeps the 4 set above.
        switch (interface.GetPhysicalInterface()->TypeGet()) {
        case PhysicalInterfaceType::Trunk:
            vlanStacking = 2;
            break;
        case PhysicalInterfaceType::NonTrunk:
            vlanStacking = 3;
            break;
        case PhysicalInterfaceType::NonTrunkUSB:
            vlanStacking = 0;
            break;
        }
    }

    // Defaults are appended behind what the server reported, so the reported records keep their
    // place at the front of each list.
    auto& flags = records.flags;
    AddDefault(flags, CapabilityType::IPv4, true, "2.0.0");
    AddDefault(flags, CapabilityType::IPv6, true, "2.0.0");
    AddDefault(records.numbers, CapabilityType::VlanStacking, vlanStacking, "2.0.0");
    AddDefault(flags, CapabilityType::TxLatency, true, "2.0.0");
    AddDefault(flags, CapabilityType::RxLatencyBasic, true, "2.0.0");
    AddDefault(flags, CapabilityType::RxLatencyDistribution, true, "2.0.0");
    // The version decides the value, not whether the record exists. On 2.19 the record is added
    // with false, since 19 < 20, so the capability is still listed but does not count as
    // supported. The same holds for the 2.9 and 2.22 entries below.
    AddDefault(flags, CapabilityType::RxLatencyDistributionOverTime, AtLeast(major, minor, 2, 20), "2.20.0");
    AddDefault(flags, CapabilityType::CombineL4ChecksumTxTimestamp, !classicSeries, "2.0.0");
    AddDefault(flags, CapabilityType::TxOutOfSequence, true, "2.0.0");
    AddDefault(flags, CapabilityType::RxOutOfSequenceBasic, true, "2.0.0");
    AddDefault(flags, CapabilityType::PacketDump, AtLeast(major, minor, 2, 9), "2.9.0");
    AddDefault(flags, CapabilityType::ScenarioStop, true, "2.0.0");
    AddDefault(flags, CapabilityType::ScenarioLiveResultUpdates, true, "2.0.0");
    AddDefault(flags, CapabilityType::HttpRequestDuration, true, "2.0.0");
    AddDefault(flags, CapabilityType::HttpRequestSize, true, "2.0.0");
    AddDefault(flags, CapabilityType::HttpRequestUri, true, "2.0.0");
    AddDefault(flags, CapabilityType::TcpL4S, AtLeast(major, minor, 2, 22), "2.22.0");

    // Checked again because a nested call may have built the list during one of the waits above.
    // That list is kept and the local records are dropped; adding both would list each capability
    // twice. Nothing from here on waits for the server.
    if (children.capabilities.Size() != 0)
        return;
    // Stored in the private state before the objects are made, so that these are built from
    // records that stay with the port and not from a local that ends with this call.
    children.capabilityRecords = std::move(records);
    const Korvanta::Communication::CapabilityList& kept = children.capabilityRecords;
    // The order of the three loops is the order of the list, and so the order in which a search by
    // name meets the capabilities: flags, numbers, texts.
    for (const auto& record : kept.flags)
        children.capabilities.Add(new Capability(&port, record));
    for (const auto& record : kept.numbers)
        children.capabilities.Add(new Capability(&port, record));
    for (const auto& record : kept.texts)
        children.capabilities.Add(new Capability(&port, record));
}

// Bases are initialised before members, so the port already exists on the server when mInterface
// and mImpl are set. The private state receives *this before construction is complete and only
// keeps the reference.
PacketvanePort::PacketvanePort(PacketvaneInterface& slot)
    : AbstractObject(slot, "PacketvanePort"),
      Korvanta::RPC::ClientObject<PacketvanePort>(slot.getClient(), CreatePacketvanePortOnServer(slot)),
      mInterface(slot),
      mImpl(new Impl(*this, slot))
{
}

// From here on mImpl is null, while the state itself lives until the end of the body. Whatever
// runs during its destruction must not call port methods that go through mImpl.
PacketvanePort::~PacketvanePort()
{
    // Taken out first: what Finalize() left finds the port without private state as it goes.
    std::unique_ptr<Impl> state = std::move(mImpl);
}

// The two MDL attributes are backed by getters that send a request to the server, while the name
// comes from the slot.
bool PacketvanePort::Initialize()
{
    RegisterAttribute("Name", &PacketvanePort::InterfaceNameGet);
    RegisterAttribute("MDL", &PacketvanePort::MDLGet);
    RegisterAttribute("Maximum MDL", &PacketvanePort::MDLMaximumGet);
    return AbstractObject::Initialize();
}

bool PacketvanePort::Finalize()
{
    // Children are released while the port still exists on the server; the destroy request
    // follows, and the base class is finalised last. The test covers a call made when the private
    // state is already gone.
    if (mImpl)
        mImpl->children.Release();
    send_cleanup<PortRequests::Destroy>();
    return AbstractObject::Finalize();
}

std::string PacketvanePort::InterfaceNameGet() const
{
    return mInterface.NameGet();
}

// Never null: it is the address of the slot the port was created with.
PacketvaneInterface* PacketvanePort::GetPacketvaneInterface() const
{
    return &mInterface;
}

PacketvaneServer* PacketvanePort::ServerGet() const
{
    // The port stores no server pointer and walks up from its slot on each call, so the slot must
    // have a physical interface.
    return mInterface.GetPhysicalInterface()->GetPacketvaneServer();
}

int64_t PacketvanePort::InterfaceSpeedGet() const
{
    return mInterface.SpeedGet();
}

int64_t PacketvanePort::InterfaceSwitchIdGet() const
{
    return mInterface.SwitchIdGet();
}

uint32_t PacketvanePort::MDLGet() const
{
    // Asked from the server on each call, as no copy is kept here.
    return static_cast<uint32_t>(send<PortRequests::GetMDL>());
}

uint32_t PacketvanePort::MDLMaximumGet() const
{
    return static_cast<uint32_t>(send<PortRequests::GetMaximumMDL>());
}

void PacketvanePort::MDLSet(uint32_t mdl)
{
    // The request carries an int, so the value must not exceed 2147483647 to arrive unchanged.
    send<PortRequests::SetMDL>(static_cast<int>(mdl));
}

EthernetConfiguration* PacketvanePort::Layer2EthIISet()
{
    PacketvanePort* port = this;
    // The template argument selects the kind of layer 2 configuration. The matching getter names
    // the same class, and the two must stay in step.
    return mImpl->children.Layer2Set<EthernetConfiguration>(port);
}

EthernetConfiguration* PacketvanePort::Layer2EthIIGet()
{
    return mImpl->children.Layer2Get<EthernetConfiguration>();
}

VLANTag* PacketvanePort::Layer25VlanAdd()
{
    // VLAN tags have their own way of being added instead of the plain AddChild used for most
    // lists, and the two methods below are matched to it.
    return mImpl->children.Layer25VlanAdd(*this, mImpl->children.vlanTags);
}

std::vector<VLANTag*> PacketvanePort::Layer25VlanGet()
{
    // Refused tags are dropped before the list is read, so the caller does not get pointers to
    // them.
    mImpl->children.DropRefusedTags(mImpl->children.vlanTags);
    return mImpl->children.GetChildren(mImpl->children.vlanTags);
}

void PacketvanePort::Layer25VlanRemove(VLANTag& tag)
{
    // The same clean-up as in the getter comes first, so that the removal works on the list the
    // getter would show.
    mImpl->children.DropRefusedTags(mImpl->children.vlanTags);
    mImpl->children.RemoveChild(mImpl->children.vlanTags, tag);
}

HTTPClient* PacketvanePort::ProtocolHttpClientAdd()
{
    // The usual scheme for a child: it is created with this port as parent and entered in the list
    // for its class. The port owns it, so callers must not delete the pointer, which is valid at
    // most until Finalize releases the children.
    return mImpl->children.AddChild(*this, mImpl->children.httpClients);
}

std::vector<HTTPClient*> PacketvanePort::ProtocolHttpClientGet()
{
    // Returns a vector by value: changing it does not change the port's list, and it does not
    // follow later additions or removals.
    return mImpl->children.GetChildren(mImpl->children.httpClients);
}

void PacketvanePort::ProtocolHttpClientRemove(HTTPClient& client)
{
    mImpl->children.RemoveChild(mImpl->children.httpClients, client);
}

HTTPServer* PacketvanePort::ProtocolHttpServerAdd()
{
    return mImpl->children.AddChild(*this, mImpl->children.httpServers);
}

std::vector<HTTPServer*> PacketvanePort::ProtocolHttpServerGet()
{
    return mImpl->children.GetChildren(mImpl->children.httpServers);
}

void PacketvanePort::ProtocolHttpServerRemove(HTTPServer& server)
{
    mImpl->children.RemoveChild(mImpl->children.httpServers, server);
}

HTTPMultiClient* PacketvanePort::ProtocolHttpMultiClientAdd()
{
    // Kept apart from the plain HTTP clients, so neither getter returns objects of the other
    // class.
    return mImpl->children.AddChild(*this, mImpl->children.httpMultiClients);
}

std::vector<HTTPMultiClient*> PacketvanePort::ProtocolHttpMultiClientGet()
{
    return mImpl->children.GetChildren(mImpl->children.httpMultiClients);
}

void PacketvanePort::ProtocolHttpMultiClientRemove(HTTPMultiClient& client)
{
    mImpl->children.RemoveChild(mImpl->children.httpMultiClients, client);
}

HTTPMultiServer* PacketvanePort::ProtocolHttpMultiServerAdd()
{
    return mImpl->children.AddChild(*this, mImpl->children.httpMultiServers);
}

std::vector<HTTPMultiServer*> PacketvanePort::ProtocolHttpMultiServerGet()
{
    return mImpl->children.GetChildren(mImpl->children.httpMultiServers);
}

void PacketvanePort::ProtocolHttpMultiServerRemove(HTTPMultiServer& server)
{
    mImpl->children.RemoveChild(mImpl->children.httpMultiServers, server);
}

TelnetClient* PacketvanePort::ProtocolTelnetClientAdd()
{
    return mImpl->children.AddChild(*this, mImpl->children.telnetClients);
}

std::vector<TelnetClient*> PacketvanePort::ProtocolTelnetClientGet()
{
    return mImpl->children.GetChildren(mImpl->children.telnetClients);
}

void PacketvanePort::ProtocolTelnetClientRemove(TelnetClient& client)
{
    mImpl->children.RemoveChild(mImpl->children.telnetClients, client);
}

TCPTunnel* PacketvanePort::TunnelTcpAdd()
{
    return mImpl->children.AddChild(*this, mImpl->children.tcpTunnels);
}

std::vector<TCPTunnel*> PacketvanePort::TunnelTcpGet()
{
    return mImpl->children.GetChildren(mImpl->children.tcpTunnels);
}

void PacketvanePort::TunnelTcpRemove(TCPTunnel& tunnel)
{
    mImpl->children.RemoveChild(mImpl->children.tcpTunnels, tunnel);
}

RTPProtocol* PacketvanePort::ProtocolRtpAdd()
{
    return mImpl->children.AddChild(*this, mImpl->children.rtpProtocols);
}

std::vector<RTPProtocol*> PacketvanePort::ProtocolRtpGet()
{
    return mImpl->children.GetChildren(mImpl->children.rtpProtocols);
}

void PacketvanePort::ProtocolRtpRemove(RTPProtocol& session)
{
    mImpl->children.RemoveChild(mImpl->children.rtpProtocols, session);
}

RTCPProtocol* PacketvanePort::ProtocolRtcpAdd()
{
    // RTCP sessions have a list of their own. Adding or removing an RTP session here does not
    // touch it.
    return mImpl->children.AddChild(*this, mImpl->children.rtcpProtocols);
}

std::vector<RTCPProtocol*> PacketvanePort::ProtocolRtcpGet()
{
    return mImpl->children.GetChildren(mImpl->children.rtcpProtocols);
}

void PacketvanePort::ProtocolRtcpRemove(RTCPProtocol& session)
{
    mImpl->children.RemoveChild(mImpl->children.rtcpProtocols, session);
}

TriggerBasic* PacketvanePort::RxTriggerBasicAdd()
{
    return mImpl->children.AddChild(*this, mImpl->children.triggerBasics);
}

std::vector<TriggerBasic*> PacketvanePort::RxTriggerBasicGet()
{
    return mImpl->children.GetChildren(mImpl->children.triggerBasics);
}

void PacketvanePort::RxTriggerBasicRemove(TriggerBasic& trigger)
{
    mImpl->children.RemoveChild(mImpl->children.triggerBasics, trigger);
}

TriggerSizeDistribution* PacketvanePort::RxTriggerSizeDistributionAdd()
{
    return mImpl->children.AddChild(*this, mImpl->children.triggerSizeDistributions);
}

std::vector<TriggerSizeDistribution*> PacketvanePort::RxTriggerSizeDistributionGet()
{
    return mImpl->children.GetChildren(mImpl->children.triggerSizeDistributions);
}

void PacketvanePort::RxTriggerSizeDistributionRemove(TriggerSizeDistribution& distribution)
{
    mImpl->children.RemoveChild(mImpl->children.triggerSizeDistributions, distribution);
}

PPPoEClient* PacketvanePort::Layer25PPPoEAdd()
{
    // Uses Layer25Add rather than AddChild, though listing and removing follow the usual scheme
    // without the extra step that VLAN tags need.
    return mImpl->children.Layer25Add(*this, mImpl->children.pppoeClients);
}

std::vector<PPPoEClient*> PacketvanePort::Layer25PPPoEGet()
{
    return mImpl->children.GetChildren(mImpl->children.pppoeClients);
}

void PacketvanePort::Layer25PPPoERemove(PPPoEClient& client)
{
    mImpl->children.RemoveChild(mImpl->children.pppoeClients, client);
}

IPv4Configuration* PacketvanePort::Layer3IPv4Set()
{
    // IPv4 and IPv6 share one helper and differ only in the template argument, as do their
    // getters. There is no remove method for layer 3 on the port.
    return mImpl->children.Layer3Set<IPv4Configuration>(*this);
}

IPv4Configuration* PacketvanePort::Layer3IPv4Get()
{
    return mImpl->children.Layer3Get<IPv4Configuration>();
}

IPv6Configuration* PacketvanePort::Layer3IPv6Set()
{
    return mImpl->children.Layer3Set<IPv6Configuration>(*this);
}

IPv6Configuration* PacketvanePort::Layer3IPv6Get()
{
    return mImpl->children.Layer3Get<IPv6Configuration>();
}

LatencyBasic* PacketvanePort::RxLatencyBasicAdd()
{
    // The receive analysers, the streams and the captures below follow the same scheme as the HTTP
    // clients, each class with its own list.
    return mImpl->children.AddChild(*this, mImpl->children.latencyBasics);
}

std::vector<LatencyBasic*> PacketvanePort::RxLatencyBasicGet()
{
    return mImpl->children.GetChildren(mImpl->children.latencyBasics);
}

void PacketvanePort::RxLatencyBasicRemove(LatencyBasic& analyser)
{
    mImpl->children.RemoveChild(mImpl->children.latencyBasics, analyser);
}

LatencyDistribution* PacketvanePort::RxLatencyDistributionAdd()
{
    return mImpl->children.AddChild(*this, mImpl->children.latencyDistributions);
}

std::vector<LatencyDistribution*> PacketvanePort::RxLatencyDistributionGet()
{
    return mImpl->children.GetChildren(mImpl->children.latencyDistributions);
}

void PacketvanePort::RxLatencyDistributionRemove(LatencyDistribution& distribution)
{
    mImpl->children.RemoveChild(mImpl->children.latencyDistributions, distribution);
}

OutOfSequence* PacketvanePort::RxOutOfSequenceBasicAdd()
{
    return mImpl->children.AddChild(*this, mImpl->children.outOfSequences);
}

std::vector<OutOfSequence*> PacketvanePort::RxOutOfSequenceBasicGet()
{
    return mImpl->children.GetChildren(mImpl->children.outOfSequences);
}

void PacketvanePort::RxOutOfSequenceBasicRemove(OutOfSequence& detector)
{
    mImpl->children.RemoveChild(mImpl->children.outOfSequences, detector);
}

Stream* PacketvanePort::TxStreamAdd()
{
    return mImpl->children.AddChild(*this, mImpl->children.streams);
}

std::vector<Stream*> PacketvanePort::TxStreamGet()
{
    return mImpl->children.GetChildren(mImpl->children.streams);
}

void PacketvanePort::TxStreamRemove(Stream& stream)
{
    mImpl->children.RemoveChild(mImpl->children.streams, stream);
}

CaptureRawPacket* PacketvanePort::RxCaptureBasicAdd()
{
    return mImpl->children.AddChild(*this, mImpl->children.captures);
}

std::vector<CaptureRawPacket*> PacketvanePort::RxCaptureBasicGet()
{
    return mImpl->children.GetChildren(mImpl->children.captures);
}

void PacketvanePort::RxCaptureBasicRemove(CaptureRawPacket& capture)
{
    mImpl->children.RemoveChild(mImpl->children.captures, capture);
}

void PacketvanePort::Start()
{
    // Only sends the request. Results already held on the client stay as they are until they are
    // refreshed or cleared.
    send<PortRequests::Start>();
}

void PacketvanePort::Stop()
{
    send<PortRequests::Stop>();
}

PacketvanePortResultSnapshot* PacketvanePort::ResultGet()
{
    // Goes through the same holder that ResultClear inspects, so both work on one snapshot object.
    return Detail::LazyChild(mImpl->children.resultSnapshot, *this);
}

PacketvanePortResultHistory* PacketvanePort::ResultHistoryGet()
{
    return Detail::LazyChild(mImpl->children.resultHistory, *this);
}

void PacketvanePort::ResultClear()
{
    // The results are emptied before the request goes: a refused call must not empty them, nor
    // empty them while a refresh of theirs waits.
    Detail::Engagement::AdmitChanging(
        *this, {Detail::HeldChild(mImpl->children.resultHistory), Detail::HeldChild(mImpl->children.resultSnapshot)});
    // Null when no history is held. Clearing then skips it instead of calling ResultHistoryGet,
    // which could create one just to empty it.
    if (PacketvanePortResultHistory* history = Detail::HeldChild(mImpl->children.resultHistory))
        history->Clear();
    if (PacketvanePortResultSnapshot* snapshot = Detail::HeldChild(mImpl->children.resultSnapshot))
        snapshot->Clear();
    // Sent last, and also when neither result object is held, since the counters on the server
    // exist independently of them.
    send<PortRequests::ResetCounters>();
}

std::vector<Capability*> PacketvanePort::CapabilityListGet() const
{
    // Allowed in a const method because the constness of the port does not extend to what mImpl
    // points to. The first call may wait for the server, and may throw if the version holds a part
    // that is not a number.
    mImpl->initializeCapabilities();
    return mImpl->children.capabilities.Get();
}

Capability* PacketvanePort::CapabilityGetByName(const std::string& name) const
{
    // Compares exactly, including case, and returns the first match. The list is fetched again for
    // each search, but built only once.
    for (Capability* capability : CapabilityListGet()) {
        if (capability->NameGet() == name)
            return capability;
    }
    throw PrivateExceptions::UnsupportedConfig("Capability " + name + " is not available!");
}

bool PacketvanePort::CapabilityIsSupported(const std::string& name) const
{
    Capability* capability = nullptr;
    // Only the missing name is turned into false. Other exceptions, such as those from building
    // the list, still reach the caller.
    try {
        capability = CapabilityGetByName(name);
    } catch (const PrivateExceptions::UnsupportedConfig&) {
        return false;
    }
    const CapabilityValue& value = capability->ValueGet();
    switch (value.TypeGet()) {
    case CapabilityValue::BOOLEAN:
        return value.BooleanGet();
    case CapabilityValue::INTEGER:
        // A count of 0 means not supported: the VLAN stacking default of 0 for a NonTrunkUSB
        // interface gives false, while 1 to 4 give true.
        return value.IntegerGet() > 0;
    case CapabilityValue::STRING:
        return !value.StringGet().empty();
    }
    // Reached only if the value's type is none of the three above.
    return false;
}

} // namespace API
