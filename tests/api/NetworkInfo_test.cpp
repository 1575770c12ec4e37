// The device and network information of a wireless endpoint against a fake hub: the choice of the
// hub's generation, the decoding of the network records, the interfaces and links built from them,
// and the device facts.

#include <cstdint>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "DeviceInfo.h"
#include "Engagement.h"
#include "Exception.h"
#include "HubSetup.h"
#include "InvalidEnumException.h"
#include "MobileDeviceRequests.h"
#include "NetworkInfo.h"
#include "NetworkInfoRecords.h"
#include "NetworkInterface.h"
#include "NetworkRecordTexts.h"
#include "ReentrantCall.h"
#include "ValueText.h"
#include "WiFiLink.h"
#include "WaitInterruption.h"
#include "WirelessEndpoint.h"

namespace {

namespace Wire = Korvanta::Communication::MobileDevice;
using pvtest::ConnectedHub;
using pvtest::InterfaceExtText;
using pvtest::LinkText;
using pvtest::NetworkInfoExtText;

// The three commands run from the newest generation of the hub to the oldest; the tests take some
// of them away from the fake to make it an older hub.
constexpr const char* kExtended = "MobileDevice.NetworkInfoExtendGet";
constexpr const char* kOlder = "MobileDevice.NetworkInfoGet";
constexpr const char* kStub = "MobileDevice.DeviceIPv4Get";

template <class Record>
Record Decode(const std::string& text)
{
    // The text is parsed into a wire value first and then extracted as the record, so the tests
    // can feed lists that are shorter, longer or otherwise odd without a hub.
    return Korvanta::RPC::Extract<Record>(pvtest::ParseValueText(text));
}

std::vector<std::string> Names(const std::vector<API::NetworkInterface*>& interfaces)
{
    std::vector<std::string> names;
    // The names keep the order of the list, so a comparison checks the order of the interfaces as
    // well as their presence.
    for (const API::NetworkInterface* known : interfaces)
        names.push_back(known->NameGet());
    return names;
}

TEST(NetworkInfoTest, BuildingAnEndpointAsksTheNetworkOfTheHubsGeneration)
{
    // Each row names the commands the hub lacks and the one request that must follow. Lacking only
    // the older command changes nothing, because the extended one is preferred; lacking only the
    // extended one leads to the older; lacking both leaves the plain IPv4 request.
    const struct {
        std::vector<std::string> without;
        const char* sent;
    } rows[] = {{{}, kExtended}, {{kOlder}, kExtended}, {{kExtended}, kOlder}, {{kExtended, kOlder}, kStub}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.sent);
        ConnectedHub connected(row.without);
        connected.hub->DeviceGet("d");
        // The whole list is compared, so a second network request, such as a trial of a command
        // the hub lacks, would fail here. The network is read after the endpoint is created and
        // before its capabilities are.
        EXPECT_EQ((std::vector<std::string>{"MobileDevice.Create", row.sent, "MobileDevice.CapabilitiesGet"}),
                  connected.newCommands());
    }
}

TEST(NetworkInfoTest, StubHubShowsOneUnnamedInterfaceUpdatedInPlace)
{
    // Without both network commands only IPv4 addresses are known. They still need an interface to
    // hang on, so one with an empty name is made.
    ConnectedHub connected({kExtended, kOlder});
    API::NetworkInfo* info = connected.hub->DeviceGet("d")->DeviceInfoGet()->NetworkInfoGet();
    const std::vector<API::NetworkInterface*> first = info->InterfaceGet();
    ASSERT_EQ(1u, first.size());
    EXPECT_EQ("", first[0]->NameGet());
    EXPECT_EQ(std::vector<std::string>{"192.0.2.10"}, first[0]->IPv4Get());
    // A new address under the same empty name must reach the existing interface. The comparison of
    // the pointer lists below shows that no second object was made and that pointers a caller
    // holds stay valid over a refresh.
    connected.fake.reply(kStub, "S[\"192.0.2.20\"]");
    info->Refresh();
    EXPECT_EQ(first, info->InterfaceGet());
    EXPECT_EQ(std::vector<std::string>{"192.0.2.20"}, first[0]->IPv4Get());
    // The reply of this generation is a bare list of addresses, so there is nothing to fill the
    // SSID from and it keeps its empty default.
    EXPECT_EQ("", info->SSIDGet());
}

TEST(NetworkInfoTest, RecordsDecodeShortListsWithDefaultsAndRefuseUnequalMaps)
{
    // Elements are taken by position. This list ends after the second one, so the interfaces,
    // which would be the third, stay empty instead of failing the decoding.
    const Wire::NetworkInfo older = Decode<Wire::NetworkInfo>("L[S[\"lab\"],S[\"bb\"]]");
    EXPECT_EQ("lab", older.ssid);
    EXPECT_TRUE(older.interfaces.empty());

    // Even a list without any element is a valid record: the type becomes 0 and the texts, lists
    // and maps are empty.
    const Wire::InterfaceExt empty = Decode<Wire::InterfaceExt>("L[]");
    EXPECT_EQ(0, static_cast<int>(empty.type));
    EXPECT_TRUE(empty.name.empty() && empty.ipv4.empty() && empty.intValues.empty() && empty.stringValues.empty());
    EXPECT_TRUE(empty.wifiLinks.empty());

    // Nodes without elements and maps without both columns keep their defaults too.
    const Wire::InterfaceExt hollow = Decode<Wire::InterfaceExt>("L[I32[],S[],S[\"d\"],S[],S[],S[],S[],L[I32[100]]]");
    EXPECT_EQ("d", hollow.displayName);
    // The map node holds its key column alone. That counts as no map at all, not as one key
    // against zero values, so nothing is thrown; unequal columns are refused only when both are
    // there.
    EXPECT_TRUE(hollow.intValues.empty());

    // Key 102 occurs twice, with the values 1 and 6, and the later one wins, which leaves one
    // entry. The fourth element is beyond what a link reads and is passed over, so longer records
    // still decode.
    const Wire::WifiLink link = Decode<Wire::WifiLink>("L[I64[3],L[I32[102,102],I64[1,6]],L[],S[\"ignored\"]]");
    EXPECT_EQ(3, link.id);
    EXPECT_EQ((std::map<std::int32_t, long long>{{102, 6}}), link.intValues);

    try {
        // Two keys, 100 and 101, meet the single value -60. Pairing them would have to drop a key
        // or invent a value, so the record is refused as a whole.
        Decode<Wire::InterfaceExt>("L[I32[300],S[],S[],S[],S[],S[],S[],L[I32[100,101],I64[-60]]]");
        ADD_FAILURE() << "decoded";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ("Deserialization failed for std::map: number of keys != number of values.", error.what());
    }
}

TEST(NetworkInfoTest, InterfacesAreFoundAgainByNameAndNeverDropped)
{
    ConnectedHub connected;
    // The reply must be in place before DeviceGet, because building the endpoint already reads the
    // network.
    connected.fake.reply(kExtended, NetworkInfoExtText({InterfaceExtText(300, "en0", "one")}));
    API::NetworkInfo* info = connected.hub->DeviceGet("d")->DeviceInfoGet()->NetworkInfoGet();
    // The pointer is kept to show below that a refresh updates this object and does not put
    // another in its place.
    API::NetworkInterface* en0 = info->InterfaceGet().at(0);

    connected.fake.reply(kExtended, NetworkInfoExtText({InterfaceExtText(300, "en0", "two", "b", "L[]", {}, {"a1", "a2"}),
                                                        InterfaceExtText(100, "lo0", "", "b", "L[]", {}, {"b1"})}));
    info->Refresh();
    EXPECT_EQ((std::vector<std::string>{"en0", "lo0"}), Names(info->InterfaceGet()));
    EXPECT_EQ(en0, info->InterfaceGet()[0]);
    EXPECT_EQ("two", en0->WiFiSsidGet());
    // The addresses of all interfaces are joined in interface order: a1 and a2 of en0, then b1 of
    // lo0.
    EXPECT_EQ((std::vector<std::string>{"a1", "a2", "b1"}), info->IPv6GlobalGet());

    // This reply leaves lo0 out. It stays in the list with its last known type and address, so a
    // pointer to it obtained earlier remains usable.
    connected.fake.reply(kExtended, NetworkInfoExtText({InterfaceExtText(300, "en0", "three")}));
    info->Refresh();
    const std::vector<API::NetworkInterface*> after = info->InterfaceGet();
    ASSERT_EQ(2u, after.size());
    EXPECT_EQ(API::NetworkInterfaceType::Loopback, after[1]->TypeGet());
    EXPECT_EQ(std::vector<std::string>{"b1"}, after[1]->IPv6GlobalGet());
}

TEST(NetworkInfoTest, SsidComesFromTheFirstWiFiInterfaceWithOne)
{
    ConnectedHub connected;
    API::NetworkInfo* info = connected.hub->DeviceGet("d")->DeviceInfoGet()->NetworkInfoGet();
    // Each entry tests one condition: eth0 has an SSID but is not of type WiFi, wlan0 is WiFi but
    // its SSID is empty, wlan1 is the first to meet both, and wlan2 meets both too late. The BSSID
    // must come from the same interface as the SSID, so neither "x" nor "bssid-2" may show.
    connected.fake.reply(kExtended, NetworkInfoExtText({InterfaceExtText(200, "eth0", "wired", "e"),
                                                        InterfaceExtText(300, "wlan0", "", "x"),
                                                        InterfaceExtText(300, "wlan1", "lab", "bssid-1"),
                                                        InterfaceExtText(300, "wlan2", "other", "bssid-2")}));
    info->Refresh();
    EXPECT_EQ("lab", info->SSIDGet());
    EXPECT_EQ("bssid-1", info->BSSIDGet());
    // No qualifying interface: the texts stay.
    connected.fake.reply(kExtended, NetworkInfoExtText({InterfaceExtText(300, "wlan0", "", "x")}));
    info->Refresh();
    EXPECT_EQ("lab", info->SSIDGet());
}

TEST(NetworkInfoTest, OlderHubSetsTheTextsEvenWhenEmpty)
{
    ConnectedHub connected({kExtended});
    // The older record carries the SSID and BSSID itself, and its interfaces have no type and no
    // radio values. The getters checked below therefore show the defaults: type Unknown, an
    // all-zero BSSID, -127 for the RSSI and -1 for the speed.
    connected.fake.reply(kOlder, "L[S[\"lab\"],S[\"bb\"],L[L[S[\"en0\"],S[\"Wi-Fi\"],S[\"m\"],S[\"10.0.0.2\"]]]]");
    API::NetworkInfo* info = connected.hub->DeviceGet("d")->DeviceInfoGet()->NetworkInfoGet();
    EXPECT_EQ("lab", info->SSIDGet());
    API::NetworkInterface* en0 = info->InterfaceGet().at(0);
    EXPECT_EQ(API::NetworkInterfaceType::Unknown, en0->TypeGet());
    EXPECT_EQ("00:00:00:00:00:00", en0->WiFiBssidGet());
    EXPECT_EQ(-127, en0->WiFiRssiGet());
    EXPECT_EQ(-1, en0->SpeedGet());
    // Here the empty texts do replace "lab", since the older hub states them outright, while with
    // the extended record an empty SSID never qualifies. The empty interface list still removes
    // nothing, so en0 is counted below.
    connected.fake.reply(kOlder, "L[S[\"\"],S[\"\"],L[]]");
    info->Refresh();
    EXPECT_EQ("", info->SSIDGet());
    EXPECT_EQ(1u, info->InterfaceGet().size());
}

TEST(NetworkInfoTest, MissingRequiredKeyStopsTheMergeThere)
{
    ConnectedHub connected;
    API::NetworkInfo* info = connected.hub->DeviceGet("d")->DeviceInfoGet()->NetworkInfoGet();
    // The text map of this record holds key 100 alone. Decoding accepts that; the missing key is
    // noticed only when the interface is built from the record.
    const std::string noBssid = "L[I32[300],S[\"wlan1\"],S[],S[],S[],S[],S[],L[],L[I32[100],S[\"lab\"]],L[]]";
    // The incomplete record stands between two complete ones, so the test can tell what was merged
    // before the failure from what was never reached.
    connected.fake.reply(kExtended, NetworkInfoExtText({InterfaceExtText(300, "wlan0", "first"), noBssid,
                                                        InterfaceExtText(300, "wlan2", "third")}));
    try {
        info->Refresh();
        ADD_FAILURE() << "refreshed";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ("map::at:  key not found", error.what());
    }
    // wlan0 was merged and stays, wlan1 was never added, and wlan2 was not reached. The SSID is
    // still empty although wlan0 brought "first", so the texts are taken only after all interfaces
    // have been merged.
    EXPECT_EQ(std::vector<std::string>{"wlan0"}, Names(info->InterfaceGet()));
    EXPECT_EQ("", info->SSIDGet());
}

TEST(NetworkInterfaceTest, RssiDefaultDependsOnBuildOrUpdate)
{
    API::DeviceInfo* device = nullptr;
    ConnectedHub connected;
    device = connected.hub->DeviceGet("d")->DeviceInfoGet();
    const Wire::InterfaceExt record = Decode<Wire::InterfaceExt>(InterfaceExtText(300, "wlan0", "s"));
    // The interface is built directly on the device, apart from the ones its network information
    // holds, so the constructor and Update can be compared on one and the same record.
    API::NetworkInterface built(*device, record);
    // The record has no value for the RSSI. Building then leaves -1, while an update with the
    // identical record writes -127, so a caller must treat both as "not known".
    EXPECT_EQ(-1, built.WiFiRssiGet());
    built.Update(record);
    EXPECT_EQ(-127, built.WiFiRssiGet());
    for (const API::NetworkInterface* shown : {&built}) {
        EXPECT_EQ(-1, shown->WiFiTxRateGet());
        EXPECT_EQ(-1, shown->WiFiRxRateGet());
        EXPECT_EQ(-1, shown->WiFiChannelGet());
    }
    // Interface keys: 102 is the channel, 103 the receive rate.
    const Wire::InterfaceExt numbers =
        Decode<Wire::InterfaceExt>(InterfaceExtText(300, "wlan0", "s", "b", "L[I32[100,101,102,103],I64[-40,7,11,9]]"));
    built.Update(numbers);
    EXPECT_EQ(-40, built.WiFiRssiGet());
    // Keys 100 and 101 are the RSSI and the speed, so the columns give -40 and 7 here.
    EXPECT_EQ(7, built.SpeedGet());
    EXPECT_EQ(11, built.WiFiChannelGet());
    EXPECT_EQ(9, built.WiFiRxRateGet());
}

TEST(NetworkInterfaceTest, LinksAreReplacedOnUpdateAndOlderUpdatesKeepThem)
{
    ConnectedHub connected;
    API::DeviceInfo* device = connected.hub->DeviceGet("d")->DeviceInfoGet();
    // LinkText takes the link's identifier, its frequency and its state: the first link is number
    // 1 at 5000 with state 3, which reads back as the 5 GHz band and Active. The remaining values
    // checked below are the helper's own.
    API::NetworkInterface interface(*device, Decode<Wire::InterfaceExt>(InterfaceExtText(
                                                 300, "wlan0", "s", "b", "L[]", {LinkText(1, 5000, 3), LinkText(2, 2400, 0)})));
    const std::vector<API::WiFiLink*> links = interface.WiFiLinkGet();
    ASSERT_EQ(2u, links.size());
    EXPECT_EQ(API::WiFiBand::Band_5_GHz, links[0]->FrequencyBandGet());
    EXPECT_EQ(API::WiFiLinkState::Active, links[0]->StateGet());
    // Link keys: 102 is the receive speed, 103 the channel.
    EXPECT_EQ(200, links[0]->RxLinkSpeedGet());
    EXPECT_EQ(36, links[0]->ChannelGet());
    EXPECT_EQ("ap", links[0]->ApMacGet());
    EXPECT_EQ("sta", links[0]->StaMacGet());

    // This is the form of Update for the older record, which knows neither type nor links. It must
    // leave both alone: the same link objects remain, and the type is still WiFi.
    interface.Update("wlan0", "d", "m", {}, {}, {});
    EXPECT_EQ(links, interface.WiFiLinkGet());
    EXPECT_EQ(API::NetworkInterfaceType::WiFi, interface.TypeGet());

    // An extended record does speak for the links, so one without links empties the list. The old
    // link objects are released by this, and the pointers in links must not be followed
    // afterwards.
    interface.Update(Decode<Wire::InterfaceExt>(InterfaceExtText(300, "wlan0", "s")));
    EXPECT_TRUE(interface.WiFiLinkGet().empty());

    // A link without one of its keys: the links before it stay, the interface keeps its texts.
    const std::string broken = "L[I64[9],L[],L[I32[100,101],S[\"sta\",\"ap\"]]]";
    EXPECT_THROW(interface.Update(Decode<Wire::InterfaceExt>(InterfaceExtText(300, "wlan0", "new", "b", "L[]",
                                                                              {LinkText(4, 6000, 2), broken}))),
                 std::out_of_range);
    // Link 4 was added before the broken one failed and stays; the links are not rolled back. The
    // SSID is already "new", so the interface's own values are written before its links are built.
    ASSERT_EQ(1u, interface.WiFiLinkGet().size());
    EXPECT_EQ(4, interface.WiFiLinkGet()[0]->LinkIdGet());
    EXPECT_EQ("new", interface.WiFiSsidGet());
}

TEST(NetworkInterfaceTest, AnUpdateReleasesItsLinksOnlyOnceTheirReleaseIsAdmitted)
{
    ConnectedHub connected;
    API::DeviceInfo* device = connected.hub->DeviceGet("d")->DeviceInfoGet();
    API::NetworkInterface interface(*device, Decode<Wire::InterfaceExt>(InterfaceExtText(
                                                 300, "wlan0", "s", "b", "L[]", {LinkText(1, 5000, 3)})));
    const std::vector<API::WiFiLink*> links = interface.WiFiLinkGet();
    ASSERT_EQ(1u, links.size());
    // A teardown of the link waits (on this thread); an update from another thread would release
    // what that teardown still works on.
    Korvanta::RPC::WaitInterruption::Install([]() noexcept { return false; });
    // Written by the other thread and read only after join(), which orders the two accesses, so a
    // plain bool is enough.
    bool refused = false;
    {
        // The engagement marks the link as being torn down until the block ends. The thread has to
        // be joined inside the block, and the mark is gone before the interface itself is
        // destroyed with its links.
        const API::Detail::Engagement tearingDown(*links[0], API::Detail::Engagement::Kind::Teardown);
        std::thread other([&] {
            try {
                interface.Update(Decode<Wire::InterfaceExt>(InterfaceExtText(300, "wlan0", "new")));
            } catch (const API::ReentrantCall&) {
                refused = true;
            }
        });
        other.join();
    }
    // The hook is process-wide state, so it is taken out before the checks and cannot reach into
    // later tests.
    Korvanta::RPC::WaitInterruption::Install(nullptr);
    EXPECT_TRUE(refused);
    EXPECT_EQ(links, interface.WiFiLinkGet());
    // The old SSID shows that the release of the links is settled before anything is written. A
    // refused update leaves the interface exactly as it was, unlike one that fails later on a
    // missing key.
    EXPECT_EQ("s", interface.WiFiSsidGet());
}

TEST(NetworkInterfaceTest, EnumerationsMapWireValuesAndPrintTheirTexts)
{
    // Only the exact wire values count: 150, between two known ones, and 400, above them, both
    // become Unknown and are neither rounded nor refused.
    const struct {
        long long wire;
        API::NetworkInterfaceType type;
    } types[] = {{100, API::NetworkInterfaceType::Loopback}, {200, API::NetworkInterfaceType::Ethernet},
                 {300, API::NetworkInterfaceType::WiFi},     {0, API::NetworkInterfaceType::Unknown},
                 {150, API::NetworkInterfaceType::Unknown},  {400, API::NetworkInterfaceType::Unknown}};
    for (const auto& row : types)
        EXPECT_EQ(row.type, API::Detail::NetworkInterfaceTypeFromWire(row.wire)) << row.wire;
    // A band is recognised by its nominal number alone. 2437 is close to 2400 but is not matched
    // to it.
    const struct {
        long long wire;
        API::WiFiBand band;
        const char* text;
    } bands[] = {{2400, API::WiFiBand::Band_2_4_GHz, "2.4 GHz"}, {5000, API::WiFiBand::Band_5_GHz, "5 GHz"},
                 {6000, API::WiFiBand::Band_6_GHz, "6 GHz"},     {60000, API::WiFiBand::Band_60_GHz, "60 GHz"},
                 {2437, API::WiFiBand::Unknown, "Unknown"},      {0, API::WiFiBand::Unknown, "Unknown"}};
    for (const auto& row : bands) {
        EXPECT_EQ(row.band, API::Detail::WiFiBandFromWire(row.wire)) << row.wire;
        std::ostringstream out;
        out << row.band;
        EXPECT_EQ(row.text, out.str());
    }
    // The wire values 0 to 3 are the known states; -1 and 4 test the first value beyond each end.
    const struct {
        long long wire;
        API::WiFiLinkState state;
        const char* text;
    } states[] = {{0, API::WiFiLinkState::Invalid, "Invalid"},   {1, API::WiFiLinkState::Unassociated, "Unassociated"},
                  {2, API::WiFiLinkState::Idle, "Idle"},         {3, API::WiFiLinkState::Active, "Active"},
                  {-1, API::WiFiLinkState::Unknown, "Unknown"},  {4, API::WiFiLinkState::Unknown, "Unknown"}};
    for (const auto& row : states) {
        EXPECT_EQ(row.state, API::Detail::WiFiLinkStateFromWire(row.wire)) << row.wire;
        std::ostringstream out;
        out << row.state;
        EXPECT_EQ(row.text, out.str());
    }
    EXPECT_EQ("Unknown", API::NetworkInterfaceTypeToString(API::NetworkInterfaceType::Unknown));
    EXPECT_EQ("WiFi", API::NetworkInterfaceTypeToString(API::NetworkInterfaceType::WiFi));
    // A value outside the enumeration gives "unknown" in lower case, which sets it apart from the
    // regular enumerator Unknown. The stream operators of the band and the link state make no such
    // difference.
    EXPECT_EQ("unknown", API::NetworkInterfaceTypeToString(static_cast<API::NetworkInterfaceType>(4)));
    std::ostringstream band;
    band << static_cast<API::WiFiBand>(9) << "|" << static_cast<API::WiFiLinkState>(9);
    EXPECT_EQ("Unknown|Unknown", band.str());
}

TEST(NetworkInterfaceTest, DescriptionsSpellTheAttributeNames)
{
    ConnectedHub connected;
    connected.fake.reply(kExtended, NetworkInfoExtText({InterfaceExtText(300, "wlan0", "lab", "b", "L[]",
                                                                         {LinkText(1, 2400, 3)}, {"a1", "a2"})}));
    API::NetworkInfo* info = connected.hub->DeviceGet("d")->DeviceInfoGet()->NetworkInfoGet();
    const std::string text = info->DescriptionGet();
    // The description runs from the network information through its interface down to the link, so
    // names from all three levels must appear in one text. Some entries are values: "a1, a2" shows
    // how a list is joined, and "2.4 GHz" and "Active" show the enumerations as texts.
    for (const char* shown :
         {"SSID", "BSSID", "Type", "WiFi", "Displayname", "Mac", "IPv6 LinkLocal", "IPv6 Global", "a1, a2", "WiFi SSID",
          "WiFi BSSID", "WiFi Rssi", "WiFi Transmit speed", "WiFi Receive speed", "WiFi Channel", "Speed", "LinkId",
          "AP Mac", "STA Mac", "RSSI", "Frequency Band", "2.4 GHz", "Rx Link Speed", "Tx Link Speed", "Active"})
        EXPECT_NE(std::string::npos, text.find(shown)) << shown << " in\n" << text;
}

TEST(DeviceInfoTest, EveryGetterAsksAndTheOsTypeCrossesItsTable)
{
    ConnectedHub connected;
    API::WirelessEndpoint* endpoint = connected.hub->DeviceGet("d");
    API::DeviceInfo* device = endpoint->DeviceInfoGet();
    EXPECT_EQ(device, endpoint->DeviceInfoGet());
    EXPECT_EQ(device->NetworkInfoGet(), device->NetworkInfoGet());
    // Drops the requests made while the endpoint was built, so that the list below holds the
    // getters' requests only.
    connected.newShapes();
    EXPECT_EQ(80, device->BatteryLevelGet());
    EXPECT_EQ(80, device->BatteryLevelGet());
    EXPECT_EQ("14", device->OsVersionGet());
    EXPECT_EQ("FakePhone", device->TypeGet());
    EXPECT_EQ("fake phone", device->GivenNameGet());
    device->NetworkInfoGet()->IPv4Get();
    device->NetworkInfoGet()->IPv4Get();
    // Battery level and IPv4 are each read twice and appear twice: nothing is cached, and every
    // call costs a round trip to the hub. The I64[1] in each request is the endpoint's identifier.
    EXPECT_EQ((std::vector<std::string>{"MobileDevice.DeviceBatteryLevelGet L[I64[1]]",
                                        "MobileDevice.DeviceBatteryLevelGet L[I64[1]]",
                                        "MobileDevice.DeviceOsVersionGet L[I64[1]]", "MobileDevice.DeviceTypeGet L[I64[1]]",
                                        "MobileDevice.DeviceGivenNameGet L[I64[1]]", "MobileDevice.DeviceIPv4Get L[I64[1]]",
                                        "MobileDevice.DeviceIPv4Get L[I64[1]]"}),
              connected.newShapes());

    const struct {
        int wire;
        API::DeviceOsType type;
        const char* text;
    } rows[] = {{100, API::DeviceOsType::iOS, "iOS"},         {200, API::DeviceOsType::Android, "Android"},
                {300, API::DeviceOsType::OSx, "OSx"},         {400, API::DeviceOsType::Linux, "Linux"},
                {500, API::DeviceOsType::Windows, "Windows"}, {900, API::DeviceOsType::Unknown, "Unknown"}};
    for (const auto& row : rows) {
        connected.fake.reply("MobileDevice.DeviceOsTypeGet", "I32[" + std::to_string(row.wire) + "]");
        EXPECT_EQ(row.type, device->OsTypeGet()) << row.wire;
        std::ostringstream out;
        out << row.type;
        EXPECT_EQ(row.text, out.str());
    }
    // The local numbers do not follow the wire: iOS is 100 and Android 200 there, but Android
    // comes first here. A conversion by arithmetic or cast would mix them up, so it has to go
    // through a table.
    EXPECT_EQ(0, static_cast<int>(API::DeviceOsType::Android));
    EXPECT_EQ(1, static_cast<int>(API::DeviceOsType::iOS));
    // Neither 0 nor 600 is in the table, and both throw. This differs from 900, which is the
    // wire's own way of saying Unknown and converts normally.
    for (int wire : {0, 600}) {
        connected.fake.reply("MobileDevice.DeviceOsTypeGet", "I32[" + std::to_string(wire) + "]");
        try {
            device->OsTypeGet();
            ADD_FAILURE() << wire;
        } catch (const API::InvalidEnumException<Wire::OsType>& error) {
            const std::string info = error.GetAdditionalInfo();
            // The information must end with the offending number. For 600 the last 3 + 2
            // characters are compared, which gives ": 600"; for 0 the last three, ": 0".
            EXPECT_EQ(": " + std::to_string(wire), info.substr(info.size() - 2 - std::to_string(wire).size()));
        }
    }
    std::ostringstream invalid;
    // Printing never throws: a number without an enumerator is shown as such.
    invalid << static_cast<API::DeviceOsType>(7);
    EXPECT_EQ("(Invalid: 7)", invalid.str());
}

TEST(DeviceInfoTest, FailedNetworkReadLeavesNoEndpoint)
{
    ConnectedHub connected;
    // The hub knows the command but refuses it. That must not count as an older hub: there is no
    // fallback to the older request, the error reaches the caller of DeviceGet, and the half-built
    // endpoint does not enter the device list.
    connected.fake.fail(kExtended, {"DomainError", "ConfigError"}, "no app");
    EXPECT_THROW(connected.hub->DeviceGet("d"), API::Exception);
    EXPECT_TRUE(connected.hub->DeviceListGet().empty());
}

} // namespace
