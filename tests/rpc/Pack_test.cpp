/*
 * Checks how C++ values become RecursiveAttribute trees and come back. Pack builds a tree and
 * Serialize turns it into bytes; Deserialize and Unpack go the other way, with Extract returning
 * the value instead of filling one in. A node holds a run of values of one kind (LIST, INT32,
 * INT64, DOUBLE or STRING), and tuples, records and maps are lists of such nodes. The tests fix
 * the bytes on the wire, when storage is shared or moved, what each unpacking does to a value that
 * already has content, and which error comes from a wrong kind, a missing element or an empty
 * tree.
 */
#include "Pack.h"

#include "CommunicationException.h"
#include "HexBytes.h"
#include "RangedValue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>
#include <typeinfo>
#include <utility>
#include <vector>

using Korvanta::RPC::Deserialize;
using Korvanta::RPC::Extract;
using Korvanta::RPC::Pack;
using Korvanta::RPC::RecursiveAttribute;
using Korvanta::RPC::Serialize;
using Korvanta::RPC::Unpack;
using pvtest::Hex;
using pvtest::ToHex;

namespace packtest {

// The values leave gaps, so a number such as 7 can be unpacked that matches no enumerator.
enum class Color { Red = 1, Blue = 3 };

struct Sample {
    // The defaults differ from what an empty read would give (0 or an empty string), so a test can
    // tell a member that was left alone from one that was overwritten.
    long long id = -1;
    std::string name = "unset";
};
// With the tolerant form, a member whose element is missing or empty keeps its value. Members
// travel by position, so the order of the names here is the wire order.
KORVANTA_RECORD_TOLERANT(Sample, id, name)

struct Strict {
    int offset = -1;
    long long length = -1;
};
// The strict form throws std::out_of_range when the list is too short, as a tuple does.
KORVANTA_RECORD_STRICT(Strict, offset, length)

// Receive-only record: a map member has a Pack, a record with only Unpack would be fine too.
struct Nested {
    Sample sample;
    std::vector<Color> colors;
    std::map<int, long long> counters;
};
KORVANTA_RECORD_TOLERANT(Nested, sample, colors, counters)

} // namespace packtest

namespace {

using packtest::Color;
using packtest::Sample;
using Trees = std::vector<RecursiveAttribute>;

RecursiveAttribute Tree(const char* hex) { return Deserialize(Hex(hex)); }

// The value is packed through a function, so packing happens inside the loop under the case's
// trace and not while the table is built.
struct PackCase {
    const char* name;
    std::function<RecursiveAttribute()> pack;
    const char* bytes;
};

TEST(PackTest, WireFormTable)
{
    // Each node starts with 08 and its kind: 01 LIST, 02 INT32, 03 INT64, 04 DOUBLE, 05 STRING.
    // The values follow behind a field byte and a length, and an empty vector has the kind alone.
    // Integers are varints of seven bits per byte, low part first: 300 is 2 * 128 + 44, so AC (44
    // with the high bit set) then 02. An int of -1 is widened to 64 bits and takes ten bytes. A
    // record gives the same bytes as a tuple of its members, and a map is a column of keys
    // followed by one of values.
    const PackCase cases[] = {
        {"true", [] { return Pack(true); }, "08 02 1A 01 01"},
        {"false", [] { return Pack(false); }, "08 02 1A 01 00"},
        {"enumeration 3", [] { return Pack(Color::Blue); }, "08 02 1A 01 03"},
        {"int -1", [] { return Pack(-1); }, "08 02 1A 0A FF FF FF FF FF FF FF FF FF 01"},
        {"long long 300", [] { return Pack(300LL); }, "08 03 22 02 AC 02"},
        {"long 300", [] { return Pack(300L); }, "08 03 22 02 AC 02"},
        {"double 1.5", [] { return Pack(1.5); }, "08 04 2A 08 00 00 00 00 00 00 F8 3F"},
        {"string", [] { return Pack(std::string("abc")); }, "08 05 32 03 61 62 63"},
        {"literal", [] { return Pack("abc"); }, "08 05 32 03 61 62 63"},
        {"empty tuple", [] { return Pack(std::tuple<>()); }, "08 01"},
        {"byte vector", [] { return Pack(std::vector<unsigned char>{0x00, 0x01, 0xFF}); }, "08 05 32 03 00 01 FF"},
        {"empty INT64 vector", [] { return Pack(std::vector<long long>{}); }, "08 03"},
        {"int vector", [] { return Pack(std::vector<int>{1, 2}); }, "08 02 1A 02 01 02"},
        {"int64_t vector", [] { return Pack(std::vector<std::int64_t>{1, 2}); }, "08 03 22 02 01 02"},
        {"string vector", [] { return Pack(std::vector<std::string>{"a", ""}); }, "08 05 32 01 61 32 00"},
        {"tuple", [] { return Pack(std::make_tuple(7LL, std::string("x"))); },
         "08 01 12 05 08 03 22 01 07 12 05 08 05 32 01 78"},
        {"record", [] { return Pack(Sample{7, "x"}); }, "08 01 12 05 08 03 22 01 07 12 05 08 05 32 01 78"},
        {"record vector", [] { return Pack(std::vector<Sample>{Sample{7, "x"}}); },
         "08 01 12 10 08 01 12 05 08 03 22 01 07 12 05 08 05 32 01 78"},
        {"map", [] { return Pack(std::map<int, long long>{{1, 10}}); }, "08 01 12 05 08 02 1A 01 01 12 05 08 03 22 01 0A"},
        {"enumeration vector", [] { return Pack(std::vector<Color>{Color::Red, Color::Blue}); }, "08 02 1A 02 01 03"},
    };
    for (const PackCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ToHex(Serialize(c.pack())), ToHex(Hex(c.bytes)));
    }
}

TEST(PackTest, PackingSharesTreesAndTakesStorageOver)
{
    const RecursiveAttribute tree = Tree("08 02 1A 01 05");
    // Equal addresses show that packing a tree hands on the same node rather than copying its
    // values.
    EXPECT_EQ(&Pack(tree).elements<int>(), &tree.elements<int>());

    std::vector<int> numbers{1, 2, 3};
    const int* storage = numbers.data();
    EXPECT_EQ(Pack(std::move(numbers)).elements<int>().data(), storage);

    // The text must be too long for the string's internal buffer; a short string is copied even
    // when moved, and its address would change.
    std::string text(100, 'x');
    const char* bytes = text.data();
    EXPECT_EQ(Pack(std::move(text)).get_by_index<std::string>(0).data(), bytes);

    // An rvalue tuple moves its members into the tree.
    std::vector<long long> column{4, 5};
    const long long* columnStorage = column.data();
    // The column is moved twice, into the tuple and then into the tree, and must keep its storage
    // through both.
    const RecursiveAttribute list = Pack(std::make_tuple(std::move(column), 1));
    EXPECT_EQ(list.elements<RecursiveAttribute>()[0].elements<long long>().data(), columnStorage);
}

TEST(PackTest, ScalarsAndFlatVectorsUnpack)
{
    // A scalar takes the first value of its node and ignores any others, here the 8.
    EXPECT_EQ(Extract<int>(Tree("08 02 1A 02 07 08")), 7);
    // Any number other than zero reads as true, not just 1.
    EXPECT_TRUE(Extract<bool>(Tree("08 02 1A 01 02")));
    EXPECT_FALSE(Extract<bool>(Tree("08 02 1A 01 00")));
    EXPECT_EQ(Extract<Color>(Tree("08 02 1A 01 07")), static_cast<Color>(7)); // no range check
    EXPECT_EQ(Extract<long>(Tree("08 03 22 02 AC 02")), 300L);
    EXPECT_EQ(Extract<std::vector<long long>>(Pack(std::vector<long long>{})), std::vector<long long>{});
    EXPECT_EQ(Extract<std::vector<std::int64_t>>(Tree("08 03 22 02 01 02")), (std::vector<std::int64_t>{1, 2}));
    EXPECT_EQ(Extract<std::vector<unsigned char>>(Tree("08 05 32 03 00 01 FF")),
              (std::vector<unsigned char>{0x00, 0x01, 0xFF}));
    EXPECT_EQ(Extract<std::vector<std::string>>(Tree("08 05 32 01 61 32 00")), (std::vector<std::string>{"a", ""}));

    // Flat vectors are replaced; vectors of records and enumerations are appended to.
    std::vector<int> flat{9, 9, 9};
    Unpack(Tree("08 02 1A 01 01"), flat);
    EXPECT_EQ(flat, std::vector<int>{1});
    std::vector<Color> colors{Color::Red};
    // Unpacking twice into the same vector would double its content, so a caller that reuses one
    // has to clear it first.
    Unpack(Tree("08 02 1A 01 03"), colors);
    EXPECT_EQ(colors, (std::vector<Color>{Color::Red, Color::Blue}));
    // The default-built element stays at index 0, so the received record is found at index 1.
    std::vector<Sample> samples(1);
    Unpack(Pack(std::vector<Sample>{Sample{7, "x"}}), samples);
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_EQ(samples[1].id, 7);
    EXPECT_EQ(samples[1].name, "x");
}

// Wraps Unpack for one target type, so that a single table can hold cases for many types. Each
// call starts from a fresh value-initialised T.
template <class T>
std::function<void(const RecursiveAttribute&)> Into()
{
    return [](const RecursiveAttribute& tree) {
        T value{};
        Unpack(tree, value);
    };
}

TEST(PackTest, UnpackErrorsTable)
{
    enum Error { BadCast, OutOfRange, Empty, MapMismatch };
    // Moving from a tree leaves it without a node, which is how the table gets its empty trees;
    // copies of it made for the cases are empty as well.
    RecursiveAttribute moved = Pack(1);
    const RecursiveAttribute taken(std::move(moved));
    const struct {
        const char* name;
        RecursiveAttribute tree;
        std::function<void(const RecursiveAttribute&)> unpack;
        Error error;
    } cases[] = {
        {"INT32 as long long", Pack(1), Into<long long>(), BadCast},
        {"INT64 as bool", Pack(1LL), Into<bool>(), BadCast},
        {"INT64 as enumeration", Pack(1LL), Into<Color>(), BadCast},
        {"STRING as tuple", Pack("x"), Into<std::tuple<int>>(), BadCast},
        {"INT32 as record", Pack(1), Into<Sample>(), BadCast},
        {"INT32 as record vector", Pack(1), Into<std::vector<Sample>>(), BadCast},
        {"DOUBLE as byte vector", Pack(1.0), Into<std::vector<unsigned char>>(), BadCast},
        {"INT64 [] as long long", Pack(std::vector<long long>{}), Into<long long>(), OutOfRange},
        {"STRING [] as string", Pack(std::vector<std::string>{}), Into<std::string>(), OutOfRange},
        {"short list as pair", Pack(std::make_tuple(1)), Into<std::pair<int, int>>(), OutOfRange},
        {"short list as strict record", Pack(std::make_tuple(1)), Into<packtest::Strict>(), OutOfRange},
        {"no node as int", moved, Into<int>(), Empty},
        {"no node as tuple", moved, Into<std::tuple<int>>(), Empty},
        {"no node as record", moved, Into<Sample>(), Empty},
        {"map [1] -> []", Pack(std::make_tuple(std::vector<int>{1}, std::vector<long long>{})),
         Into<std::map<int, long long>>(), MapMismatch},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        switch (c.error) {
        case BadCast:
            EXPECT_THROW(c.unpack(c.tree), std::bad_cast);
            break;
        case OutOfRange:
            EXPECT_THROW(c.unpack(c.tree), std::out_of_range);
            break;
        case Empty:
        case MapMismatch:
            // Both of these are std::runtime_error, so only the text tells them apart.
            try {
                c.unpack(c.tree);
                ADD_FAILURE() << "no error";
            } catch (const std::runtime_error& error) {
                EXPECT_STREQ(error.what(), c.error == Empty
                                               ? "Tried to read from empty RecursiveAttribute."
                                               : "Deserialization failed for std::map: number of keys != number of values.");
            }
            break;
        }
    }
}

TEST(PackTest, TupleIsStrictAndStructureTolerant)
{
    const RecursiveAttribute shortList = Tree("08 01 12 05 08 03 22 01 01"); // LIST [INT64 [1]]

    std::tuple<long long, std::string> tuple(0, "kept");
    // Elements are assigned as they are read, so a failed unpacking leaves the tuple partly
    // updated: the first is already 1 when the missing second one throws.
    EXPECT_THROW(Unpack(shortList, tuple), std::out_of_range);
    EXPECT_EQ(std::get<0>(tuple), 1);
    EXPECT_EQ(std::get<1>(tuple), "kept");

    Sample sample;
    Unpack(shortList, sample);
    EXPECT_EQ(sample.id, 1);
    EXPECT_EQ(sample.name, "unset");

    // A member whose own node is too short keeps its value; extra elements are ignored.
    Sample tolerant;
    // Being short is judged member by member. The empty first node leaves id at -1, yet name is
    // still read from the second, and the 99 has no member to go to.
    Unpack(Pack(std::make_tuple(std::vector<long long>{}, std::string("n"), 99)), tolerant);
    EXPECT_EQ(tolerant.id, -1);
    EXPECT_EQ(tolerant.name, "n");

    // Other errors of a member propagate.
    EXPECT_THROW(Unpack(Pack(std::make_tuple(1, std::string("n"))), tolerant), std::bad_cast);

    packtest::Nested nested;
    // The list has two elements for three members, so counters keeps its empty default.
    Unpack(Pack(std::make_tuple(Sample{3, "s"}, std::vector<Color>{Color::Blue})), nested);
    EXPECT_EQ(nested.sample.id, 3);
    EXPECT_EQ(nested.colors, std::vector<Color>{Color::Blue});
    EXPECT_TRUE(nested.counters.empty());

    std::pair<int, std::string> pair;
    // A pair needs at least two elements but does not mind a third.
    Unpack(Pack(std::make_tuple(4, std::string("p"), 5)), pair);
    EXPECT_EQ(pair, std::make_pair(4, std::string("p")));

    packtest::Strict strict;
    Unpack(Pack(packtest::Strict{2, 3}), strict);
    EXPECT_EQ(strict.offset, 2);
    EXPECT_EQ(strict.length, 3);
}

TEST(PackTest, MapsOverwriteRepeatedKeysWithoutClearing)
{
    using Map = std::map<int, long long>;
    // Builds the wire form of a map by hand, which allows repeated keys that a std::map could not
    // hold.
    const auto columns = [](std::vector<int> keys, std::vector<long long> values) {
        return Pack(std::make_tuple(std::move(keys), std::move(values)));
    };
    EXPECT_EQ(Extract<Map>(columns({1, 2}, {10, 20})), (Map{{1, 10}, {2, 20}}));
    // Entries are stored in order and a later one replaces an earlier one, so key 1 ends up with
    // 20.
    EXPECT_EQ(Extract<Map>(columns({1, 1}, {10, 20})), (Map{{1, 20}}));
    Map existing{{5, 50}, {1, 0}};
    Unpack(columns({1}, {11}), existing);
    // Key 5 was not received and survives, while key 1 changes from 0 to 11.
    EXPECT_EQ(existing, (Map{{1, 11}, {5, 50}}));
    EXPECT_EQ(Extract<Map>(Pack(Map{{3, 30}, {4, 40}})), (Map{{3, 30}, {4, 40}}));
}

TEST(PackTest, RangedValueChecksOnBuildPackAndUnpack)
{
    using Port = Korvanta::Communication::RangedValue<int, 1, 2147483647>;
    using Duration = Korvanta::Communication::RangedValue<long long, 1, 9223372036854775807LL>;
    try {
        Port port(0);
        ADD_FAILURE() << "no error";
    } catch (const Korvanta::Communication::InvalidConfig& error) {
        // The exception's message is the refused value itself, written as text.
        EXPECT_EQ(error.message(), "0");
    }
    EXPECT_THROW(Duration(-5), Korvanta::Communication::InvalidConfig);

    std::tuple<Port, Duration> request(80, 10);
    // A ranged value travels as its plain underlying type, so the bounds leave no trace on the
    // wire: 80 is INT32 50 and 10 is INT64 0A.
    EXPECT_EQ(ToHex(Serialize(Pack(request))), ToHex(Hex("08 01 12 05 08 02 1A 01 50 12 05 08 03 22 01 0A")));

    Port received(7);
    try {
        Unpack(Pack(0), received);
        ADD_FAILURE() << "no error";
    } catch (const Korvanta::Communication::InvalidConfig& error) {
        EXPECT_EQ(error.message(), "0");
    }
    // The range is checked before anything is stored, so a refused value leaves the old one in
    // place.
    EXPECT_EQ(received.value(), 7);
    // This zero is out of range too, but the kind is checked first, so the error is std::bad_cast
    // and not InvalidConfig.
    EXPECT_THROW(Unpack(Pack(0LL), received), std::bad_cast);
    Unpack(Pack(443), received);
    EXPECT_EQ(received, 443);
}

} // namespace
