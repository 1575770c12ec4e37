/*
 * Checks how a Capability is built from a typed record, how later records update it, and how its
 * CapabilityValue is read and printed. The kind of the first record, boolean, integer or string,
 * fixes the kind of the value; updates of another kind are converted or ignored. Reading a value
 * as a kind it does not support throws BadCastException, whose info text the tests compare through
 * BadCastInfo.
 */
#include "Capability.h"

#include <climits>
#include <functional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "CapabilityRecords.h"
#include "CapabilityValue.h"
#include "ChildObject.h"
#include "Exception.h"
#include "Packetvane.h"

namespace {

using API::Capability;
using API::CapabilityValue;
using Korvanta::Communication::CapabilityType;
using BooleanRecord = Korvanta::Communication::Capability<bool>;
using IntegerRecord = Korvanta::Communication::Capability<long long>;
using StringRecord = Korvanta::Communication::Capability<std::string>;

// Returns the info text of the BadCastException that `read` must throw. Without an exception the
// test is marked as failed and an empty text comes back, so the caller's comparison fails as well;
// an exception of another type passes through to the test.
std::string BadCastInfo(const std::function<void()>& read)
{
    try {
        read();
    } catch (const API::PrivateExceptions::BadCastException& error) {
        EXPECT_EQ("TechnicalError", error.getPublicName());
        return error.getInfo();
    }
    ADD_FAILURE() << "no BadCastException";
    return std::string();
}

class CapabilityTest : public ::testing::Test {
protected:
    // Every call puts its object into the single `held` slot, so the tests stop using an earlier
    // reference once they call make again.
    template <class Record>
    Capability& make(const Record& record)
    {
        held = API::ChildObject<Capability>(new Capability(&root, record));
        return *held;
    }
    std::string attribute(API::AbstractObject& object, const std::string& name)
    {
        return object.GetAttributeGetters().at(name)();
    }

    // Declared before `held`, so it is destroyed after it: the capability goes while its parent
    // still exists.
    API::Packetvane root;
    API::ChildObject<Capability> held;
};

// The negative number shows that the sign survives both the getter and the printed attribute.
TEST_F(CapabilityTest, BuiltFromARecordWithItsNameDescriptionAndValue)
{
    Capability& capability = make(IntegerRecord(CapabilityType::TcpRestart, -5, "1.2.0"));
    EXPECT_EQ("Tcp.Restart", capability.NameGet());
    EXPECT_EQ(Korvanta::Communication::CapabilityToDescription(CapabilityType::TcpRestart),
              capability.CapabilityDescriptionGet());
    EXPECT_EQ("1.2.0", capability.VersionAddedGet());
    EXPECT_EQ(CapabilityType::TcpRestart, capability.TypeGet());
    EXPECT_EQ("Tcp.Restart", attribute(capability, "Name"));
    EXPECT_EQ("1.2.0", attribute(capability, "Version Added"));

    CapabilityValue& value = capability.ValueGet();
    EXPECT_EQ(&capability, value.ParentGet());
    EXPECT_EQ(CapabilityValue::INTEGER, value.TypeGet());
    EXPECT_EQ(-5, value.IntegerGet());
    EXPECT_EQ("-5", attribute(value, "Value"));
    EXPECT_EQ("Integer", attribute(value, "Type"));
    EXPECT_EQ("Capability value is not a boolean!", BadCastInfo([&] { value.BooleanGet(); }));
    EXPECT_EQ("Capability value is not a string!", BadCastInfo([&] { value.StringGet(); }));
}

// Two spellings are pinned: type 0 is named "Unknown", while a number outside the list, such as
// 7777, gives "UNKNOWN". A boolean may also be read as an integer, false as 0, but a string may
// not.
TEST_F(CapabilityTest, DefaultRecordsAndUnlistedTypes)
{
    // The default record: type 0, no description, version added "0.0.0", a false value.
    Capability& byDefault = make(BooleanRecord());
    EXPECT_EQ("Unknown", byDefault.NameGet());
    EXPECT_EQ("", byDefault.CapabilityDescriptionGet());
    EXPECT_EQ("0.0.0", byDefault.VersionAddedGet());
    EXPECT_EQ("no", attribute(byDefault.ValueGet(), "Value"));
    EXPECT_EQ(0, byDefault.ValueGet().IntegerGet());

    StringRecord unlisted(static_cast<CapabilityType>(7777), "text", "9.9.9");
    Capability& unknown = make(unlisted);
    EXPECT_EQ("UNKNOWN", unknown.NameGet());
    EXPECT_EQ("text", unknown.ValueGet().StringGet());
    EXPECT_EQ("Capability value is not an integer!", BadCastInfo([&] { unknown.ValueGet().IntegerGet(); }));
}

TEST_F(CapabilityTest, UpdatesKeepTheKindOfTheValue)
{
    Capability& flag = make(BooleanRecord(CapabilityType::IPv6, true, "1.0.0"));
    EXPECT_EQ(1, flag.ValueGet().IntegerGet());
    // An integer updates a boolean by the test number > 0, not by being nonzero: 0 and -3 give
    // false, 2 gives true. Read as an integer the value is then 1, not 2, since only the boolean
    // is kept.
    for (long long number : {0LL, -3LL, 2LL}) {
        IntegerRecord update(CapabilityType::IPv4, number, "2.0.0");
        update.description = "fresh";
        flag.Update(update);
        EXPECT_EQ(number > 0, flag.ValueGet().BooleanGet()) << number;
        EXPECT_EQ(number > 0 ? 1 : 0, flag.ValueGet().IntegerGet()) << number;
    }
    // Name and feature stay; description and version are replaced.
    EXPECT_EQ("IPv6", flag.NameGet());
    EXPECT_EQ(CapabilityType::IPv6, flag.TypeGet());
    EXPECT_EQ("fresh", flag.CapabilityDescriptionGet());
    EXPECT_EQ("2.0.0", flag.VersionAddedGet());

    Capability& number = make(IntegerRecord(CapabilityType::TxLatency, 40, "1.0.0"));
    number.Update(BooleanRecord(CapabilityType::TxLatency, true, "1.0.0"));
    EXPECT_EQ(1, number.ValueGet().IntegerGet());
    // A string cannot update an integer, so the 1 from the boolean update stays, yet the version
    // still moves to 3.0.0: the record's other fields are taken over even when its value is not.
    number.Update(StringRecord(CapabilityType::TxLatency, "ignored", "3.0.0"));
    EXPECT_EQ(1, number.ValueGet().IntegerGet());
    EXPECT_EQ("3.0.0", number.VersionAddedGet());
    EXPECT_EQ("Capability value is not a boolean!", BadCastInfo([&] { number.ValueGet().BooleanGet(); }));

    Capability& text = make(StringRecord(CapabilityType::PacketDump, "pcap", "1.0.0"));
    text.Update(IntegerRecord(CapabilityType::PacketDump, 5, "1.0.0"));
    EXPECT_EQ("pcap", text.ValueGet().StringGet());
    EXPECT_EQ("pcap", attribute(text.ValueGet(), "Value"));
}

// The smallest 64-bit number has no positive counterpart, so it catches a conversion that negates
// first. A type number outside the enumeration prints with its number instead of failing.
TEST_F(CapabilityTest, ValueTexts)
{
    API::ChildObject<CapabilityValue> smallest(new CapabilityValue(&root, static_cast<int64_t>(LLONG_MIN)));
    EXPECT_EQ("-9223372036854775808", smallest->GetAttributeGetters().at("Value")());
    API::ChildObject<CapabilityValue> yes(new CapabilityValue(&root, true));
    EXPECT_EQ("yes", yes->GetAttributeGetters().at("Value")());
    EXPECT_EQ("Boolean", yes->GetAttributeGetters().at("Type")());

    const struct {
        int number;
        const char* text;
    } types[] = {{0, "Boolean"}, {1, "Integer"}, {2, "String"}, {7, "Unknown capability value type 7"}};
    for (const auto& t : types) {
        std::ostringstream out;
        out << static_cast<CapabilityValue::Type>(t.number);
        EXPECT_EQ(t.text, out.str());
    }
}

} // namespace
