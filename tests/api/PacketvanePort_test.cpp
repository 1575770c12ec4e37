/*
 * Drives a port through the public API against a fake server that logs requests and can be told
 * what to reply, to fail, to hold back an answer or to disconnect. Most checks compare the logged
 * requests with an expected list; reading them with newRequests or newCommands also uses them up,
 * so the place of each such call matters. The fixture hands its tests one port on a trunk slot,
 * while the capability tests set up their own servers because version, series and interface type
 * shape the list. The last tests act inside the wait of a running call.
 */
#include "PacketvanePort.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "ActionInWait.h"
#include "Capability.h"
#include "CapabilityValue.h"
#include "CaptureRawPacket.h"
#include "CapturedLog.h"
#include "Exception.h"
#include "HostUtils.h"
#include "PacketvaneInterface.h"
#include "PacketvanePortResultHistory.h"
#include "PacketvanePortResultSnapshot.h"
#include "PacketvaneServer.h"
#include "PortCounterText.h"
#include "Stream.h"
#include "TrafficServerSetup.h"

namespace {

using API::Capability;
using API::CapabilityValue;
using API::PacketvaneInterface;
using API::PacketvanePort;
using pvtest::ConnectedServer;
using pvtest::FakeServer;

/// One trunk of two slots, one non-trunk and one USB interface.
std::vector<pvtest::InterfaceRecord> AllInterfaceTypes()
{
    // The numbers in braces are the remote ids of the interfaces: the creation test finds the 41
    // of the USB interface as I64[41] in its request. Tests look interfaces up by name instead,
    // the two trunk slots as trunk-1-1 and trunk-1-2, the others as nontrunk-1 and usb-1.
    return {
        {"trunk", {11, 12}, "00:00:00:00:00:01"},
        {"nontrunk", {31}, "00:00:00:00:00:03"},
        {"usb", {41}, "00:00:00:00:00:04"},
    };
}

/// "command arguments" of each request.
std::vector<std::string> Shapes(const std::vector<FakeServer::LogEntry>& entries)
{
    // Comparing the whole vector checks the number, the order and the arguments of the requests in
    // one go, so an unexpected extra request fails a test just as a missing one does.
    std::vector<std::string> shapes;
    for (const FakeServer::LogEntry& entry : entries)
        shapes.push_back(entry.command + " " + entry.arguments);
    return shapes;
}

// Spells the port's remote id the way it stands in request arguments, so expected texts need not
// assume which id the server handed out.
std::string IdText(const PacketvanePort& port)
{
    return "I64[" + port.getRemoteId().toString() + "]";
}

/// A port on a slot of a fake server with every port command.
class PacketvanePortTest : public ::testing::Test {
protected:
    // The id is kept as text because tests still compare requests with it after the port has been
    // destroyed. The creation requests are drained last, so a test body starts with an empty list
    // and sees just what it caused.
    PacketvanePortTest() : connected(AllInterfaceTypes())
    {
        slot = connected.server->InterfaceGetByName("trunk-1-2");
        port = slot->PortCreate();
        id = IdText(*port);
        connected.newRequests();
    }

    ConnectedServer connected;
    // Neither pointer is deleted by the fixture: the port is made by the slot, and tests that end
    // it early do so through PortDestroy on the slot.
    PacketvaneInterface* slot = nullptr;
    PacketvanePort* port = nullptr;
    std::string id;
};

TEST(PacketvanePortCreationTest, CreationSendsTheSlotAndTheUserAndNothingElse)
{
    ConnectedServer connected(AllInterfaceTypes());
    PacketvaneInterface* slot = connected.server->InterfaceGetByName("usb-1");
    PacketvanePort* port = slot->PortCreate();
    // The expected list has a single entry, which is what proves the "nothing else" part: the 41
    // is the slot's id and the user name comes from the same helper the client side offers.
    EXPECT_EQ((std::vector<std::string>{"Port.Create L[I64[41],S[\"" + API::IdentifyUser() + "\"]]"}),
              Shapes(connected.newRequests()));
    EXPECT_EQ(slot, port->GetPacketvaneInterface());
    EXPECT_EQ(connected.server, port->ServerGet());
    EXPECT_EQ("usb-1", port->InterfaceNameGet());
}

TEST_F(PacketvanePortTest, MdlIsSentAsSignedAndAlwaysAskedFromTheServer)
{
    port->MDLSet(1350);
    EXPECT_EQ(1514u, port->MDLGet()); // what the server says, not the value just set
    // The value travels as a signed 32-bit number: 4294967295 is 2^32 - 1 and has the bits of -1,
    // which the request list below shows. The other way round, a reply of -2 is read as 2^32 - 2 =
    // 4294967294.
    port->MDLSet(4294967295u);
    connected.fake.reply("Port.GetMDL", "I32[-2]");
    EXPECT_EQ(4294967294u, port->MDLGet());
    connected.fake.reply("Port.GetMaximumMDL", "I32[9600]");
    EXPECT_EQ(9600u, port->MDLMaximumGet());
    EXPECT_EQ((std::vector<std::string>{"Port.SetMDL L[" + id + ",I32[1350]]", "Port.GetMDL L[" + id + "]",
                                        "Port.SetMDL L[" + id + ",I32[-1]]", "Port.GetMDL L[" + id + "]",
                                        "Port.GetMaximumMDL L[" + id + "]"}),
              Shapes(connected.newRequests()));

    // EXPECT_THROW also accepts classes derived from the one named, so this checks that a caller
    // who catches ConfigError gets the more specific InvalidConfig error too.
    connected.fake.fail("Port.SetMDL", {"DomainError", "ConfigError", "InvalidConfig"}, "9601");
    EXPECT_THROW(port->MDLSet(9601), API::ConfigError);
}

TEST_F(PacketvanePortTest, AttributesAskTheServerWhenRead)
{
    // The getters are callables that do their work when invoked. Reading the name costs no
    // request, so the log holds just the two MDL commands, in the order in which the getters were
    // called.
    const auto& attributes = port->GetAttributeGetters();
    EXPECT_EQ("trunk-1-2", attributes.at("Name")());
    EXPECT_EQ("1514", attributes.at("MDL")());
    EXPECT_EQ("9000", attributes.at("Maximum MDL")());
    EXPECT_EQ((std::vector<std::string>{"Port.GetMDL", "Port.GetMaximumMDL"}), connected.newCommands());
}

TEST_F(PacketvanePortTest, StartAndStopSendTheirRequests)
{
    port->Start();
    port->Stop();
    EXPECT_EQ((std::vector<std::string>{"Port.Start L[" + id + "]", "Port.Stop L[" + id + "]"}),
              Shapes(connected.newRequests()));
    // An error in the reply has to surface from the call itself, so Start must wait for its answer
    // and not merely send the request.
    connected.fake.fail("Port.Start", {"DomainError", "InProgressError"}, "running");
    EXPECT_THROW(port->Start(), API::InProgressError);
}

TEST_F(PacketvanePortTest, ResultsAreFetchedOnceAndKept)
{
    API::PacketvanePortResultSnapshot* snapshot = port->ResultGet();
    // The same pointer with a single logged request shows that the second call returned the kept
    // object. Callers may therefore hold on to the pointer between reads.
    EXPECT_EQ(snapshot, port->ResultGet());
    EXPECT_EQ((std::vector<std::string>{"Port.GetCounters L[" + id + "]"}), Shapes(connected.newRequests()));

    API::PacketvanePortResultHistory* history = port->ResultHistoryGet();
    EXPECT_EQ(history, port->ResultHistoryGet());
    EXPECT_EQ((std::vector<std::string>{"Port.GetHistoryCounters L[" + id + "]"}), Shapes(connected.newRequests()));

    // Refreshing the port refreshes its results; describing it reads its attributes too.
    port->Refresh();
    // Both results exist by now, so one refresh of the port asks for each of them again, snapshot
    // first and history second.
    EXPECT_EQ((std::vector<std::string>{"Port.GetCounters", "Port.GetHistoryCounters"}), connected.newCommands());
    const std::string description = port->DescriptionGet();
    EXPECT_NE(std::string::npos, description.find("trunk-1-2"));
    // The name belongs to the port and RxAll to its counters, so finding both shows that the
    // description includes the results and not just the port's own attributes.
    EXPECT_NE(std::string::npos, description.find("RxAll"));
}

TEST_F(PacketvanePortTest, AFailedResultCreationLeavesNothingAndIsTriedAgain)
{
    connected.fake.fail("Port.GetCounters", {"TechnicalError"}, "busy");
    EXPECT_THROW(port->ResultGet(), API::TechnicalError);
    connected.fake.reset("Port.GetCounters");
    EXPECT_NE(nullptr, port->ResultGet());
    // The failed request is logged as well, so two entries mean one failure and one new attempt.
    // Had the first call left a half-made snapshot behind, the second would have returned it
    // without asking.
    EXPECT_EQ((std::vector<std::string>{"Port.GetCounters", "Port.GetCounters"}), connected.newCommands());
}

TEST_F(PacketvanePortTest, ClearingUnreadResultsOnlyResetsTheServer)
{
    port->ResultClear();
    EXPECT_EQ((std::vector<std::string>{"Port.ResetCounters L[" + id + "]"}), Shapes(connected.newRequests()));
    // Nothing was created: the next read fetches.
    port->ResultGet();
    // If the clear had created a snapshot, this read would have found it and the list would be
    // empty.
    EXPECT_EQ((std::vector<std::string>{"Port.GetCounters"}), connected.newCommands());
}

TEST_F(PacketvanePortTest, ClearingReadResultsEmptiesThemLocallyFirst)
{
    // The scripted history has refresh time 7, two interval samples and one cumulative sample, all
    // of which differ from an emptied history, so the checks after the clear can tell the two
    // states apart.
    connected.fake.reply("Port.GetHistoryCounters",
                         pvtest::HistoryText(7, {pvtest::SampleText(10), pvtest::SampleText(20)}, {pvtest::SampleText(20)}));
    API::PacketvanePortResultSnapshot* snapshot = port->ResultGet();
    API::PacketvanePortResultHistory* history = port->ResultHistoryGet();
    ASSERT_EQ(2u, history->IntervalLengthGet());
    connected.newRequests();

    // Making the reset fail separates the local step from the remote one: since the request ends
    // in an error, results that are empty afterwards must have been emptied without its success.
    connected.fake.fail("Port.ResetCounters", {"TechnicalError"}, "lost");
    EXPECT_THROW(port->ResultClear(), API::TechnicalError);
    // The two kinds are emptied differently: the snapshot's refresh time drops to 0, while the
    // history loses its samples but keeps its refresh time of 7.
    EXPECT_EQ(0, snapshot->RefreshTimestampGet());
    EXPECT_EQ(0u, history->IntervalLengthGet());
    EXPECT_EQ(0u, history->CumulativeLengthGet());
    EXPECT_EQ(7, history->RefreshTimestampGet());
    EXPECT_EQ((std::vector<std::string>{"Port.ResetCounters"}), connected.newCommands());
}

TEST_F(PacketvanePortTest, DestructionReleasesTheChildrenThenDestroysWithoutWaiting)
{
    // These calls give the port a snapshot, a history and a capability list, so that its
    // destruction has children to release. None of them may send a request of its own, as the
    // final list holds Port.Destroy alone.
    port->ResultGet();
    port->ResultHistoryGet();
    port->CapabilityListGet();
    connected.newRequests();

    // The server never answers: destroying must not wait for it.
    connected.fake.withhold("Port.Destroy");
    // The log size is taken before the call so that logged + 1 stands for the destroy request. As
    // PortDestroy returns without an answer, the request may still be on its way, and the check
    // has to wait for it to be logged.
    const std::size_t logged = connected.fake.log().size();
    slot->PortDestroy(*port);
    EXPECT_EQ(0u, slot->PortCountGet());
    connected.fake.waitLog(logged + 1);
    EXPECT_EQ((std::vector<std::string>{"Port.Destroy L[" + id + "]"}), Shapes(connected.newRequests()));
}

TEST_F(PacketvanePortTest, DestructionOnABrokenConnectionReturnsQuietly)
{
    port->ResultGet();
    connected.fake.disconnect();
    // An exception from here would fail the test, so a lost connection must not stop the port from
    // leaving its slot; the count of 0 confirms that the local removal was completed.
    slot->PortDestroy(*port);
    EXPECT_EQ(0u, slot->PortCountGet());
}

TEST(PacketvanePortDeletionTest, DeletingAnUnfinalizedPortDoesNotDestroyItOnTheServer)
{
    ConnectedServer connected(AllInterfaceTypes());
    PacketvaneInterface* slot = connected.server->InterfaceGetByName("nontrunk-1");
    // Made with new instead of PortCreate, so the test owns this port and has to delete it. That
    // lets it run the destructor without going through PortDestroy.
    PacketvanePort* port = new PacketvanePort(*slot);
    port->Initialize();
    port->ResultGet();
    port->CapabilityListGet();
    connected.newRequests();
    delete port;
    // A destroy request would not be waited for, so an empty log right after the delete would
    // prove little. This call does wait, and on an ordered connection a Port.Destroy sent earlier
    // would be logged ahead of Interface.GetSpeed.
    slot->SpeedGet(); // a later request: the connection keeps the order
    EXPECT_EQ((std::vector<std::string>{"Interface.GetSpeed"}), connected.newCommands());
}

// Capabilities.

/// "name=value" of each capability, in list order.
std::vector<std::string> Listing(const std::vector<Capability*>& capabilities)
{
    std::vector<std::string> listing;
    for (const Capability* capability : capabilities) {
        const CapabilityValue& value = capability->ValueGet();
        std::string text;
        // Single quotes keep text apart from the other kinds: the string 7 would read '7' and the
        // integer 7. A kind outside these three would leave nothing after the equals sign.
        switch (value.TypeGet()) {
        case CapabilityValue::BOOLEAN:
            text = value.BooleanGet() ? "true" : "false";
            break;
        case CapabilityValue::INTEGER:
            text = std::to_string(value.IntegerGet());
            break;
        case CapabilityValue::STRING:
            text = "'" + value.StringGet() + "'";
            break;
        }
        listing.push_back(capability->NameGet() + "=" + text);
    }
    return listing;
}

/// The capabilities of a port on the slot of a server of that version and series that lacks
/// "Port.CapabilitiesGet", with the requests their building sent.
struct DefaultsCase {
    const char* version;
    const char* series;
    const char* slot;
};

std::vector<std::string> DefaultCapabilities(const DefaultsCase& c)
{
    // The second argument names the commands this server lacks. Without Port.CapabilitiesGet there
    // are no server records, so the list consists of the client's defaults alone. The version and
    // series replies must be in place before the capabilities are first asked for.
    ConnectedServer connected(AllInterfaceTypes(), {"Port.CapabilitiesGet"});
    connected.fake.reply("Server.GetVersion", "S[" + pvtest::QuoteText(c.version) + "]");
    connected.fake.reply("Server.GetSeries", "S[" + pvtest::QuoteText(c.series) + "]");
    PacketvanePort* port = connected.server->PortCreate(c.slot);
    // The values are copied out as text here because the server, the port and the capabilities
    // behind the pointers belong to this function's local setup.
    return Listing(port->CapabilityListGet());
}

TEST(PacketvanePortCapabilityTest, DefaultsFollowVersionSeriesAndInterfaceType)
{
    // This full list also fixes the positions used below: 5 is OverTime, 6 Combine, 9 PacketDump,
    // 15 L4S and 16 Vlan.Stacking. A new default shifts them and changes the count of 17.
    EXPECT_EQ((std::vector<std::string>{
                  "IPv4=true", "IPv6=true", "Tx.Latency=true", "Rx.Latency.Basic=true", "Rx.Latency.Distribution=true",
                  "Rx.Latency.Distribution.OverTime=false", "Combine.L4Checksum.TxTimestamp=false",
                  "Tx.OutOfSequence=true", "Rx.OutOfSequence.Basic=true", "PacketDump=true", "Scenario.Stop=true",
                  "Scenario.LiveResultUpdates=true", "Http.Request.Duration=true", "Http.Request.Size=true",
                  "Http.Request.Uri=true", "Tcp.L4S=false", "Vlan.Stacking=2"}),
              DefaultCapabilities({"2.10.3", "4100", "trunk-1-1"}));

    // The values that depend on the server and the interface, in the order
    // Vlan.Stacking, OverTime, Combine, PacketDump, L4S.
    const struct {
        // Neighbouring rows change one input at a time. At 2.10.3 and series 4100 the interface
        // alone moves Vlan.Stacking from 2 on the trunk to 3 on the non-trunk and 0 on USB, and
        // series 4200 lifts the trunk to 4. Version parts compare as numbers: 2.10.3 has
        // PacketDump and 2.3.0 does not, although "2.10.3" sorts before "2.3.0" as text.
        DefaultsCase server;
        std::vector<std::string> values;
    } cases[] = {
        {{"2.10.3", "4100", "nontrunk-1"}, {"3", "false", "false", "true", "false"}},
        {{"2.10.3", "4100", "usb-1"}, {"0", "false", "false", "true", "false"}},
        {{"2.10.3", "4200", "trunk-1-1"}, {"4", "false", "true", "true", "false"}},
        {{"2.2.9", "2100", "trunk-1-1"}, {"1", "false", "false", "false", "false"}},
        {{"2.3.0", "2100", "trunk-1-1"}, {"2", "false", "false", "false", "false"}},
        {{"2.9.0", "Fake", "usb-1"}, {"4", "false", "true", "true", "false"}},
        {{"2.22.5", "2200", "nontrunk-1"}, {"3", "true", "false", "true", "true"}},
        {{"3.0.0", "Fake", "trunk-1-1"}, {"4", "true", "true", "true", "true"}},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> all = DefaultCapabilities(c.server);
        // An assertion and not an expectation, because the next statement indexes up to 16 and a
        // shorter list would be read out of bounds.
        ASSERT_EQ(17u, all.size()) << c.server.version;
        // The picks are reordered to match the values of the table. Comparing them with the name
        // in front makes a moved entry fail visibly instead of passing on an equal value.
        const std::vector<std::string> picked = {all[16], all[5], all[6], all[9], all[15]};
        const std::vector<std::string> names = {"Vlan.Stacking=", "Rx.Latency.Distribution.OverTime=",
                                                "Combine.L4Checksum.TxTimestamp=", "PacketDump=", "Tcp.L4S="};
        for (std::size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(names[i] + c.values[i], picked[i]) << c.server.version << " " << c.server.series << " " << c.server.slot;
    }
}

TEST(PacketvanePortCapabilityTest, AVersionWithoutTwoDotsCountsAsTwoZeroZeroWithAWarning)
{
    // The capture has to exist before the capabilities are built, since the warning is logged
    // during that step.
    pvtest::CapturedLog log(Korvanta::Logging::WARNING);
    const std::vector<std::string> all = DefaultCapabilities({"2.20", "4100", "trunk-1-1"});
    EXPECT_TRUE(log.contains(Korvanta::Logging::WARNING,
                             "PacketvanePort: Unable to parse server version string '2.20': Unknown version format"));
    // Read as 2.20, the version would lie above 2.3.0 and give the trunk at least 2, as in the
    // table above. The 1 and the three false values are those of the 2.2.9 row, so the fallback
    // counts as older than 2.3.0.
    EXPECT_EQ("Vlan.Stacking=1", all.at(16));
    EXPECT_EQ("Rx.Latency.Distribution.OverTime=false", all.at(5));
    EXPECT_EQ("PacketDump=false", all.at(9));
    EXPECT_EQ("Tcp.L4S=false", all.at(15));
}

TEST(PacketvanePortCapabilityTest, AVersionWhosePartsAreNotNumbersFailsEveryCapabilityOperation)
{
    // Each string has at least two dots, so it gets past the format check, and then one part fails
    // to convert: trailing text, a further dot, a space, an empty part, two signs, or
    // 9223372036854775808, which is 2^63 and one more than a signed 64-bit integer holds. The last
    // check of the test shows that both ends of that range, and a single plus sign, do convert.
    for (const char* version : {"2.22.0-rc1", "2.22.0.1", "2. 3.0", "2..0", "2.3.", "9223372036854775808.1.0", "+-2.3.0"}) {
        ConnectedServer connected(AllInterfaceTypes());
        connected.fake.reply("Server.GetVersion", "S[" + pvtest::QuoteText(version) + "]");
        PacketvanePort* port = connected.server->PortCreate("trunk-1-1");
        connected.newRequests();
        // The conversion error reaches the caller as std::bad_cast and not as an API exception. It
        // is raised again by each of the three calls, although the version itself is requested
        // just once.
        EXPECT_THROW(port->CapabilityListGet(), std::bad_cast) << version;
        EXPECT_THROW(port->CapabilityGetByName("IPv4"), std::bad_cast) << version;
        EXPECT_THROW(port->CapabilityIsSupported("IPv4"), std::bad_cast) << version;
        // The version is asked once; the capability request is never sent.
        EXPECT_EQ((std::vector<std::string>{"Server.GetVersion"}), connected.newCommands()) << version;
    }
    // The extreme values that do convert.
    EXPECT_EQ(17u, DefaultCapabilities({"-9223372036854775808.+3.9223372036854775807", "Fake", "usb-1"}).size());
}

TEST(PacketvanePortCapabilityTest, ServerRecordsComeFirstWithinTheirKindAndSuppressTheirDefaults)
{
    ConnectedServer connected(AllInterfaceTypes());
    connected.fake.reply("Server.GetVersion", "S[\"2.24.0\"]");
    // The reply holds three lists: boolean, integer and string records. A record is id, value,
    // description and version added. As the expected listing shows, id 1 is IPv4, 3 is
    // Vlan.Stacking, 120 is Tcp.Restart and 140 is Monitor.NetworkInfo, while 999 has no name and
    // is kept as UNKNOWN. A boolean sent as 7 counts as true.
    connected.fake.reply("Port.CapabilitiesGet",
                         "L[L[L[I32[1],I32[0],S[\"own IPv4\"],S[\"1.0.0\"]],L[I32[3],I32[7],S[\"own\"],S[\"2.0.0\"]],"
                         "L[I32[999],I32[1],S[\"future\"],S[\"9.0.0\"]]],"
                         "L[L[I32[120],I64[7],S[\"restart\"],S[\"2.5.0\"]]],"
                         "L[L[I32[140],S[\"eth0\"],S[\"monitor\"],S[\"2.6.0\"]]]]");
    PacketvanePort* port = connected.server->PortCreate("trunk-1-1");
    const std::vector<Capability*> capabilities = port->CapabilityListGet();
    // Booleans come first, then integers, then strings, with server records ahead of defaults in
    // each kind. Suppression works within a kind: the server's IPv4 removes the boolean default,
    // but its boolean Vlan.Stacking leaves the integer default of 4 in place, so that name appears
    // twice.
    EXPECT_EQ((std::vector<std::string>{
                  "IPv4=false", "Vlan.Stacking=true", "UNKNOWN=true", "IPv6=true", "Tx.Latency=true",
                  "Rx.Latency.Basic=true", "Rx.Latency.Distribution=true", "Rx.Latency.Distribution.OverTime=true",
                  "Combine.L4Checksum.TxTimestamp=true", "Tx.OutOfSequence=true", "Rx.OutOfSequence.Basic=true",
                  "PacketDump=true", "Scenario.Stop=true", "Scenario.LiveResultUpdates=true",
                  "Http.Request.Duration=true", "Http.Request.Size=true", "Http.Request.Uri=true", "Tcp.L4S=true",
                  "Tcp.Restart=7", "Vlan.Stacking=4", "Monitor.NetworkInfo='eth0'"}),
              Listing(capabilities));
    EXPECT_EQ("own IPv4", capabilities[0]->CapabilityDescriptionGet());
    EXPECT_EQ("1.0.0", capabilities[0]->VersionAddedGet());
    // Position 17 is Tcp.L4S: three server booleans take 0 to 2, and the 15 boolean defaults left
    // without IPv4 take 3 to 17. Defaults thus carry a version of their own.
    EXPECT_EQ("2.22.0", capabilities[17]->VersionAddedGet());

    // The boolean "Vlan.Stacking" of the server comes before the integer default.
    EXPECT_EQ(capabilities[1], port->CapabilityGetByName("Vlan.Stacking"));
    // Being listed is not enough: IPv4 has a record, but its value is false. Names are
    // case-sensitive, and an unknown one gives false here, whereas CapabilityGetByName throws for
    // it.
    const struct {
        const char* name;
        bool supported;
    } cases[] = {
        {"IPv4", false}, {"Vlan.Stacking", true}, {"Tcp.Restart", true}, {"Monitor.NetworkInfo", true},
        {"ipv4", false}, {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.supported, port->CapabilityIsSupported(c.name)) << c.name;

    // Built once: later calls send nothing and give the same objects.
    connected.newRequests();
    // The vectors hold pointers, so equality means the very same objects and not merely equal
    // values.
    EXPECT_EQ(capabilities, port->CapabilityListGet());
    EXPECT_TRUE(connected.newRequests().empty());
}

TEST(PacketvanePortCapabilityTest, ValuesSupportedByKind)
{
    ConnectedServer connected(AllInterfaceTypes());
    // The id does not determine the kind: 140 came as a string in the previous reply and comes as
    // an integer here, 120 the other way round. The kind follows from the list that holds the
    // record.
    connected.fake.reply("Port.CapabilitiesGet", "L[L[],L[L[I32[3],I64[0],S[\"\"],S[\"\"]],L[I32[140],I64[-1],S[\"\"],"
                                                 "S[\"\"]]],L[L[I32[120],S[\"\"],S[\"\"],S[\"\"]]]]");
    PacketvanePort* port = connected.server->PortCreate("usb-1");
    EXPECT_FALSE(port->CapabilityIsSupported("Vlan.Stacking"));       // 0
    EXPECT_FALSE(port->CapabilityIsSupported("Monitor.NetworkInfo")); // negative
    EXPECT_FALSE(port->CapabilityIsSupported("Tcp.Restart"));         // empty text
}

TEST(PacketvanePortCapabilityTest, AnUnknownNameRaisesUnsupportedConfig)
{
    ConnectedServer connected(AllInterfaceTypes());
    PacketvanePort* port = connected.server->PortCreate("trunk-1-1");
    try {
        port->CapabilityGetByName("ipv4");
        ADD_FAILURE() << "found";
    } catch (const API::PrivateExceptions::UnsupportedConfig& error) {
        // The three texts differ on purpose: the info is the bare sentence, what() puts the kind
        // of error in front of it, and the public name is that of ConfigError, since the concrete
        // class is a private one.
        EXPECT_EQ("Capability ipv4 is not available!", error.getInfo());
        EXPECT_EQ("Unsupported config: Capability ipv4 is not available!", std::string(error.what()));
        EXPECT_EQ("ConfigError", error.getPublicName());
    }
}

TEST(PacketvanePortCapabilityTest, AFailedCapabilityRequestBuildsNothingAndIsTriedAgain)
{
    ConnectedServer connected(AllInterfaceTypes());
    PacketvanePort* port = connected.server->PortCreate("trunk-1-1");
    connected.fake.fail("Port.CapabilitiesGet", {"DomainError", "ConfigError"}, "busy");
    EXPECT_THROW(port->CapabilityListGet(), API::ConfigError);
    connected.fake.reply("Port.CapabilitiesGet", "L[L[L[I32[2],I32[0],S[\"\"],S[\"\"]]],L[],L[]]");
    // Still 17, because the server's record for id 2, IPv6, replaces a default instead of adding
    // to the list. Its value of 0 is what makes the next check false.
    EXPECT_EQ(17u, port->CapabilityListGet().size());
    EXPECT_FALSE(port->CapabilityIsSupported("IPv6"));
    std::vector<std::string> capabilityRequests;
    // The version and series requests may be in the log too, so just the capability requests are
    // counted. Two are expected: the failed one and the retry, with none for the support query
    // that follows.
    for (const std::string& command : connected.newCommands()) {
        if (command == "Port.CapabilitiesGet")
            capabilityRequests.push_back(command);
    }
    EXPECT_EQ(2u, capabilityRequests.size());
}

// What runs inside a wait (a script's signal handler) may reach objects whose teardown is under
// way. A port's capture clears its frames on the server and waits as the port goes: streams
// added to the port meanwhile are released with it. A call whose wait runs a handler that
// makes the same object as the call keeps the handler's.
namespace WaitsOfThePort {

/// How many requests of the command the fake server has logged, once it has logged `command`
/// `count` times or five seconds have passed.
std::size_t Logged(FakeServer& fake, const std::string& command, std::size_t count)
{
    std::size_t seen = 0;
    for (int attempt = 0; attempt < 250; ++attempt) {
        // Each pass walks the whole log again, so the count has to restart; otherwise a single
        // request would count as 2 on the second pass.
        seen = 0;
        for (const std::string& logged : fake.loggedCommands())
            seen += logged == command ? 1 : 0;
        if (seen >= count)
            break;
        // 250 passes of 20 ms make up the five seconds. After that the count reached so far is
        // returned, and the caller's comparison reports the shortfall.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return seen;
}

} // namespace WaitsOfThePort

TEST(PacketvanePortTeardownTest, StreamsAddedWhileItsChildrenGoAreRefused)
{
    const struct {
        const char* what;
        bool removeServer;
    } cases[] = {{"the port is destroyed", false}, {"its server is removed", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ConnectedServer connected(AllInterfaceTypes());
        PacketvanePort* port = connected.server->PortCreate("trunk-1-1");
        // The capture's teardown sends Capture.Clear and waits for it, which opens the moment in
        // which the last lambda runs. The stream added next is the one whose Stream.Destroy is
        // counted at the end.
        port->RxCaptureBasicAdd()->ResultGet();
        port->TxStreamAdd();
        EXPECT_TRUE(pvtest::RefusedInWait(
            connected.fake, "Capture.Clear",
            [&] {
                if (c.removeServer) {
                    API::Packetvane::InstanceGet()->ServerRemove(*connected.server);
                    // The removed server must not be touched again, so the pointer is cleared, and
                    // the check on its port list below is skipped in this case.
                    connected.server = nullptr;
                } else {
                    connected.server->PortDestroy(*port);
                }
            },
            [port] { port->TxStreamAdd(); }));
        // Polling is needed because the destroy request may be logged only after the teardown call
        // has returned.
        EXPECT_EQ(1u, WaitsOfThePort::Logged(connected.fake, "Stream.Destroy", 1));
        if (!c.removeServer) {
            EXPECT_TRUE(connected.server->PortGet().empty());
        }
    }
}

TEST(PacketvanePortCapabilityTest, CapabilitiesAskedForDuringTheWaitOfAFirstCallAreRefusedAndBuiltOnce)
{
    ConnectedServer connected(AllInterfaceTypes());
    PacketvanePort* port = connected.server->PortCreate("trunk-1-1");
    std::vector<Capability*> after;
    // The outer call runs into the wait for Port.CapabilitiesGet, and the last lambda makes the
    // same call from inside it. The inner one is refused while the outer one goes on to fill the
    // result, which the later call returns pointer for pointer.
    EXPECT_TRUE(pvtest::RefusedInWait(
        connected.fake, "Port.CapabilitiesGet", [&] { after = port->CapabilityListGet(); },
        [port] { port->CapabilityListGet(); }));
    EXPECT_FALSE(after.empty());
    EXPECT_EQ(after, port->CapabilityListGet());
}

/// The calls that build a port's capability list on their first use.
const struct {
    // Each entry discards the result, since the tests care about how the call ends. IPv4 is among
    // the defaults, so the lookup by name does not fail for want of an entry.
    const char* name;
    std::function<void(PacketvanePort&)> call;
} kCapabilityCalls[] = {
    {"CapabilityListGet", [](PacketvanePort& port) { port.CapabilityListGet(); }},
    {"CapabilityGetByName", [](PacketvanePort& port) { port.CapabilityGetByName("IPv4"); }},
    {"CapabilityIsSupported", [](PacketvanePort& port) { port.CapabilityIsSupported("IPv4"); }},
};

TEST(PacketvanePortCapabilityTest, CapabilitiesAskedForDuringThePortsWaitAreRefusedBeforeAnyRequest)
{
    // The list is built on the first call, after the server's version and the port's records are
    // asked for: a refused call asks for neither.
    for (const auto& c : kCapabilityCalls) {
        SCOPED_TRACE(c.name);
        ConnectedServer connected(AllInterfaceTypes());
        PacketvanePort* port = connected.server->PortCreate("trunk-1-1");
        // Creation requests are drained so that the list checked below holds just what MDLSet and
        // the refused call sent.
        connected.newRequests();
        EXPECT_TRUE(pvtest::RefusedInWait(
            connected.fake, "Port.SetMDL", [port] { port->MDLSet(1500); }, [&c, port] { c.call(*port); }));
        EXPECT_EQ(std::vector<std::string>{"Port.SetMDL"}, connected.newCommands());
        // The refusal must leave no lasting mark: once the wait is over, the same port builds its
        // list as usual.
        EXPECT_TRUE(port->CapabilityIsSupported("IPv4"));
    }
}

TEST(PacketvanePortCapabilityTest, APortDestroyedWhileItsFirstCapabilityCallAsksTheServerEndsTheCallThere)
{
    // The first call waits for the server's version and series, requests of the server and not of
    // the port: the port destroyed during either wait ends the call with objects gone, and
    // nothing more is asked for the port.
    for (const char* held : {"Server.GetVersion", "Server.GetSeries"}) {
        for (const auto& c : kCapabilityCalls) {
            SCOPED_TRACE(std::string(c.name) + " during " + held);
            ConnectedServer connected(AllInterfaceTypes());
            PacketvanePort* port = connected.server->PortCreate("trunk-1-1");
            // Position in the log at which the destruction starts. Requests from there on are
            // checked, while those of the setup and the one being waited for lie before it.
            std::size_t destroyedAt = 0;
            {
                // The inner block limits the action to this one call, so the later round trip and
                // checks run without it.
                pvtest::ActionInWait action(connected.fake, held, [&] {
                    destroyedAt = connected.fake.log().size();
                    connected.server->PortDestroy(*port);
                });
                EXPECT_EQ(pvtest::CallEnd::ObjectsGone, pvtest::EndOf([&] { c.call(*port); }));
                EXPECT_TRUE(action.succeeded());
            }
            connected.server->TimestampGet(); // a round trip: what the call sent is logged before it
            // Besides the destroy and the closing round trip there is no Port.CapabilitiesGet, and
            // with the version held no Server.GetSeries either: the interrupted call stops at the
            // wait it was in.
            EXPECT_EQ((std::vector<std::string>{"Port.Destroy", "Server.GetCurrentTimestamp"}),
                      connected.fake.loggedCommands(destroyedAt));
            EXPECT_TRUE(connected.server->PortGet().empty());
        }
    }
}

TEST_F(PacketvanePortTest, AResultAskedForDuringTheWaitOfAFirstCallIsRefused)
{
    API::PacketvanePortResultSnapshot* after = nullptr;
    EXPECT_TRUE(pvtest::RefusedInWait(
        connected.fake, "Port.GetCounters", [&] { after = port->ResultGet(); }, [this] { port->ResultGet(); }));
    // Asserted before use, because the pointer stays null if the outer call did not finish.
    // Reading a counter afterwards shows that the refused inner call left the snapshot usable.
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after, port->ResultGet());
    EXPECT_NO_THROW(after->RxAllGet());
}

} // namespace
