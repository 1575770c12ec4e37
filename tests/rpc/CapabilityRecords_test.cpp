/*
 * Checks capability records in two respects: the lookups between a type's number, name and
 * description, and the attribute tree that records are packed into and read back from. Table holds
 * the expected rows, and the lookups are run against it in both directions, then with numbers and
 * names outside it. The wire tests build trees by hand with node and list, which gives them shapes
 * with absent members or wrong kinds, and compare the records read through expectCapability. The
 * tests share nothing but constant data and stateless helpers, so they can run in any order.
 */
#include "CapabilityRecords.h"
#include "CapabilityType.h"
#include "Pack.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

using namespace Korvanta::Communication;
using Korvanta::RPC::RecursiveAttribute;

namespace {

// The type is a plain int, so a row states the number itself and does not depend on the
// enumerators under test.
struct TableRow {
    int type;
    const char* name;
    const char* description;
};

// The numbers have gaps, and CapabilityTable.UnlistedTypesAndNames draws on them: a new row
// numbered 4 or 105, say, must also leave that test's list, and the row count of 20 must follow.
const TableRow Table[] = {
    {0, "Unknown", "Unknown capability"},
    {1, "IPv4", "True when IPv4 traffic is supported"},
    {2, "IPv6", "True when IPv6 traffic is supported"},
    {3, "Vlan.Stacking", "Maximum number of stacked VLANs supported on this Packetvane interface"},
    {100, "Tx.Latency", "True when Latency tagging in streams is supported"},
    {101, "Rx.Latency.Basic", "True when basic Latency processing is supported"},
    {102, "Rx.Latency.Distribution", "True when LatencyDistribution measurement is supported"},
    {103, "Combine.L4Checksum.TxTimestamp",
     "True when UDP/TCP checksum auto-correction can be combined with TX timestamp insertion"},
    {104, "Rx.Latency.Distribution.OverTime", "True when LatencyDistribution measurement over time is supported"},
    {110, "Tx.OutOfSequence", "True when sequence number tagging in streams is supported"},
    {111, "Rx.OutOfSequence.Basic", "True when basic sequence number processing is supported"},
    {120, "Tcp.Restart", "True when basic TCP restart is supported"},
    {121, "Http.Request.Duration", "True when the HTTP Client supports duration based requests"},
    {122, "Http.Request.Size", "True when the HTTP Client supports size based requests"},
    {123, "Http.Request.Uri", "True when the HTTP Client supports trivial URI requests"},
    {124, "Tcp.L4S", "True when the device supports L4S flows"},
    {130, "PacketDump", "True when bidirectional capturing on the interface is supported"},
    {140, "Monitor.NetworkInfo",
     "True when the Endpoint is able to monitor network information like IP, link speed, SSID, BSSID."},
    {150, "Scenario.Stop", "True when the Endpoint is able to stop a running scenario."},
    {160, "Scenario.LiveResultUpdates", "True when the Endpoint is able to provide live result updates."},
};

CapabilityType typeOf(int value)
{
    // The cast lets a test ask for numbers that have no row, such as 170 or -1.
    return static_cast<CapabilityType>(value);
}

// One tree node of the element type T (a LIST for T = RecursiveAttribute).
template <typename T>
RecursiveAttribute node(std::vector<T> values)
{
    return RecursiveAttribute(std::move(values));
}

RecursiveAttribute list(std::vector<RecursiveAttribute> elements)
{
    // A braced list gives a template nothing to deduce T from, so node needs its type spelled out,
    // as in node<int>({120}). Here the element type is fixed, which lets nested trees be written
    // as plain braces.
    return node(std::move(elements));
}

// T is deduced from both the record and the value, so the two must agree exactly: a
// Capability<long long> needs 2LL, not 2, and a text needs std::string("x"), not "x".
template <typename T>
void expectCapability(const Capability<T>& actual, int type, const T& value, const std::string& description,
                      const std::string& version)
{
    EXPECT_EQ(type, static_cast<int>(actual.type));
    EXPECT_EQ(value, actual.value);
    EXPECT_EQ(description, actual.description);
    EXPECT_EQ(version, actual.versionAdded);
}

} // namespace

TEST(CapabilityTable, NamesAndDescriptionsOfEveryType)
{
    // Catches a row lost from the table, which the loop below would pass over silently.
    ASSERT_EQ(20u, sizeof(Table) / sizeof(Table[0]));
    for (const TableRow& row : Table) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.name, CapabilityToName(typeOf(row.type)));
        EXPECT_EQ(row.type, static_cast<int>(NameToCapability(row.name)));
        EXPECT_EQ(row.description, CapabilityToDescription(typeOf(row.type)));
        EXPECT_EQ(row.description, BaseCapability(typeOf(row.type), "1.0.0").description);
    }
    // The loop works on cast numbers alone. These two lines tie enumerators to names, and so,
    // through the rows, TcpRestart to 120 and VlanStacking to 3.
    EXPECT_EQ(CapabilityType::TcpRestart, NameToCapability("Tcp.Restart"));
    EXPECT_EQ(CapabilityType::VlanStacking, NameToCapability("Vlan.Stacking"));
}

TEST(CapabilityTable, UnlistedTypesAndNames)
{
    // Mostly the direct neighbours of listed numbers (4 after 3, 99 before 100, 161 after 160),
    // then a negative number and the largest int.
    const int unlisted[] = {4, 99, 105, 112, 125, 161, 170, -1, INT32_MAX};
    for (int value : unlisted) {
        // An unlisted number gives "UNKNOWN" while type 0 gives "Unknown", so the names differ
        // although the descriptions are the same. The number does not survive a trip through its
        // name: 170 becomes "UNKNOWN", which reads back as type 0.
        EXPECT_EQ("UNKNOWN", CapabilityToName(typeOf(value))) << value;
        EXPECT_EQ("Unknown capability", CapabilityToDescription(typeOf(value))) << value;
    }
    EXPECT_EQ("Unknown", CapabilityToName(CapabilityType::Unknown));

    // Matching is exact in case, spaces and length. "Unknown" is a listed name, but its result is
    // the same as that of a failed lookup.
    const char* const names[] = {"tcp.restart", "TCP.RESTART", " Tcp.Restart", "Tcp.Restart ", "", "UNKNOWN",
                                 "Unknown", "Tcp"};
    for (const char* name : names)
        EXPECT_EQ(CapabilityType::Unknown, NameToCapability(name)) << name;
}

TEST(CapabilityValues, ConstructorsAndDefaults)
{
    // The number is kept as given, not folded to 0; only the description falls back.
    const BaseCapability unlisted(typeOf(170), "1.0.0");
    EXPECT_EQ(170, static_cast<int>(unlisted.type));
    EXPECT_EQ("Unknown capability", unlisted.description);
    EXPECT_EQ("1.0.0", unlisted.versionAdded);

    // A default record has type 0 but an empty description, not the "Unknown capability" that the
    // constructor taking a type would look up.
    expectCapability(Capability<bool>(), 0, false, "", "0.0.0");
    expectCapability(Capability<long long>(), 0, 0LL, "", "0.0.0");
    expectCapability(Capability<std::string>(), 0, std::string(), "", "0.0.0");
    expectCapability(Capability<long long>(CapabilityType::VlanStacking, 2, "1.4.0"), 3, 2LL,
                     "Maximum number of stacked VLANs supported on this Packetvane interface", "1.4.0");

    // The sizes 1, 0 and 2 all differ, so each list can be told to come from its own argument.
    std::vector<Capability<bool>> flags = {Capability<bool>(CapabilityType::IPv6, true, "1.0.0")};
    std::vector<Capability<long long>> numbers;
    std::vector<Capability<std::string>> words = {Capability<std::string>(), Capability<std::string>()};
    const CapabilityList capabilities(flags, numbers, words);
    EXPECT_EQ(1u, capabilities.flags.size());
    EXPECT_TRUE(capabilities.numbers.empty());
    EXPECT_EQ(2u, capabilities.texts.size());
    EXPECT_EQ(1u, flags.size()); // copied, not taken
    EXPECT_TRUE(CapabilityList().flags.empty());
}

TEST(CapabilityWire, PacksAsTypeValueDescriptionVersion)
{
    const RecursiveAttribute tree = Pack(Capability<long long>(CapabilityType::VlanStacking, 4, "2.1.0"));
    const std::vector<RecursiveAttribute>& members = tree.elements<RecursiveAttribute>();
    ASSERT_EQ(4u, members.size());
    // Members are told apart by position alone, each a leaf of one element: the type as int, a
    // number's value as long long.
    EXPECT_EQ(std::vector<int>{3}, members[0].elements<int>());
    EXPECT_EQ(std::vector<long long>{4}, members[1].elements<long long>());
    EXPECT_EQ(std::vector<std::string>{CapabilityToDescription(CapabilityType::VlanStacking)},
              members[2].elements<std::string>());
    EXPECT_EQ(std::vector<std::string>{"2.1.0"}, members[3].elements<std::string>());
}

TEST(CapabilityWire, UnpacksServerListTolerantly)
{
    // The server's own description and version are kept; absent members keep their defaults.
    const RecursiveAttribute reply = list({
        list({
            list({node<int>({120}), node<int>({1}), node<std::string>({"server text"}),
                  node<std::string>({"3.2.1"})}),
            list({node<int>({2}), node<int>({1})}),
            list({node<int>({999}), node<int>({0}), node<std::string>({"newer feature"})}),
        }),
        list({list({node<int>({3}), node<long long>({8}), node<std::string>({"stacking"}),
                    node<std::string>({"1.1.0"})})}),
        list({list({node<int>({0}), node<std::string>({"text value"})})}),
    });
    // The outer positions select flags, numbers and texts. A flag's value travels as an int, so 1
    // reads as true and 0 as false.
    const CapabilityList capabilities = Korvanta::RPC::Extract<CapabilityList>(reply);

    ASSERT_EQ(3u, capabilities.flags.size());
    expectCapability(capabilities.flags[0], 120, true, "server text", "3.2.1");
    // Type 2 has a description in the table, yet an absent one stays empty: unpacking does not
    // look it up. Likewise 999 below is kept although no row has it.
    expectCapability(capabilities.flags[1], 2, true, "", "0.0.0");
    expectCapability(capabilities.flags[2], 999, false, "newer feature", "0.0.0");
    ASSERT_EQ(1u, capabilities.numbers.size());
    expectCapability(capabilities.numbers[0], 3, 8LL, "stacking", "1.1.0");
    ASSERT_EQ(1u, capabilities.texts.size());
    expectCapability(capabilities.texts[0], 0, std::string("text value"), "", "0.0.0");
}

TEST(CapabilityWire, MissingListsAndRoundTrip)
{
    // The outer list holds one empty list, the flags; the other two are absent altogether and read
    // as empty, not as an error.
    const CapabilityList onlyFlags = Korvanta::RPC::Extract<CapabilityList>(list({list({})}));
    EXPECT_TRUE(onlyFlags.flags.empty());
    EXPECT_TRUE(onlyFlags.numbers.empty());
    EXPECT_TRUE(onlyFlags.texts.empty());

    std::vector<Capability<bool>> flags = {Capability<bool>(CapabilityType::TcpL4S, true, "5.0.0")};
    // The empty version must come back empty, not as the default "0.0.0", since it is present on
    // the wire.
    std::vector<Capability<long long>> numbers = {Capability<long long>(CapabilityType::VlanStacking, -3, "")};
    std::vector<Capability<std::string>> words = {Capability<std::string>(typeOf(170), "x", "9.9.9")};
    const CapabilityList original(flags, numbers, words);
    const CapabilityList copy = Korvanta::RPC::Extract<CapabilityList>(Pack(original));
    ASSERT_EQ(1u, copy.flags.size());
    expectCapability(copy.flags[0], 124, true, "True when the device supports L4S flows", "5.0.0");
    ASSERT_EQ(1u, copy.numbers.size());
    expectCapability(copy.numbers[0], 3, -3LL, original.numbers[0].description, "");
    ASSERT_EQ(1u, copy.texts.size());
    expectCapability(copy.texts[0], 170, std::string("x"), "Unknown capability", "9.9.9");
}

TEST(CapabilityWire, MemberOfWrongKindIsAnError)
{
    // The value of a number capability must be INT64.
    const RecursiveAttribute tree = list({node<int>({3}), node<std::string>({"eight"})});
    // Tolerance covers absent members only: here the value is present but is text, so unpacking
    // throws.
    Capability<long long> capability;
    EXPECT_THROW(Unpack(tree, capability), std::bad_cast);
}
