/*
 * Checks RemoteId, which is empty, a 64-bit integer or a string, and how it travels through Pack
 * and Unpack. Packing is strict: an empty identifier or a vector of mixed kinds throws. Unpacking
 * is lenient about a node of another kind and leaves the target alone, but a single identifier
 * needs at least one element in a node of the right kind. The last test covers client objects,
 * whose identifier and client are reached through shared virtual bases.
 */
#include "RemoteId.h"

#include "ClientObject.h"
#include "HexBytes.h"
#include "Pack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <typeinfo>
#include <vector>

using Korvanta::RPC::Deserialize;
using Korvanta::RPC::Pack;
using Korvanta::RPC::RecursiveAttribute;
using Korvanta::RPC::RemoteId;
using Korvanta::RPC::Serialize;
using Korvanta::RPC::Unpack;
using pvtest::Hex;
using pvtest::ToHex;

namespace {

using Ids = std::vector<RemoteId>;

// Builds the string kind explicitly, so that S("7") and RemoteId(7) stay apart in the tables.
RemoteId S(const char* text) { return RemoteId(std::string(text)); }

TEST(RemoteIdTest, TextForms)
{
    const std::pair<RemoteId, const char*> cases[] = {
        {RemoteId(), "RemoteId()"},
        {RemoteId(-5), "-5"},
        {RemoteId(9223372036854775807LL), "9223372036854775807"},
        {S("port 1"), "port 1"},
        {S(""), ""},
    };
    for (const auto& [id, text] : cases) {
        EXPECT_EQ(id.toString(), text);
        std::ostringstream out;
        out << id;
        EXPECT_EQ(out.str(), text);
    }
}

TEST(RemoteIdTest, KindsAndValues)
{
    EXPECT_TRUE(RemoteId(7).isInt64());
    EXPECT_FALSE(RemoteId(7).isString());
    EXPECT_TRUE(S("7").isString());
    EXPECT_FALSE(RemoteId().isInt64());
    EXPECT_FALSE(RemoteId().isString());
    EXPECT_EQ(RemoteId(7).asInt64(), 7);
    EXPECT_EQ(S("7").asString(), "7");
    // The getters do not convert: even "7" is no integer, and an empty identifier fails both.
    EXPECT_THROW(RemoteId(7).asString(), std::bad_cast);
    EXPECT_THROW(S("7").asInt64(), std::bad_cast);
    EXPECT_THROW(RemoteId().asInt64(), std::bad_cast);
    EXPECT_THROW(RemoteId().asString(), std::bad_cast);
}

TEST(RemoteIdTest, OrderingAndEquality)
{
    // The order goes by kind first: empty, then strings, then integers, each kind sorted within
    // itself. The two empty entries also make the sort compare equal elements.
    Ids ids{RemoteId(2), S("b"), RemoteId(), RemoteId(-1), S("a"), S("ab"), S("\x80"), RemoteId()};
    std::sort(ids.begin(), ids.end());
    std::vector<std::string> texts;
    for (const RemoteId& id : ids)
        texts.push_back(id.toString());
    // Strings compare as unsigned bytes, so 0x80 sorts after "b".
    EXPECT_EQ(texts, (std::vector<std::string>{"RemoteId()", "RemoteId()", "a", "ab", "b", "\x80", "-1", "2"}));

    EXPECT_FALSE(RemoteId() < RemoteId());
    // Both print as "3", but the kind is part of the value. Text must therefore not serve as a key
    // when both kinds can occur.
    EXPECT_NE(RemoteId(3), S("3"));
    EXPECT_FALSE(RemoteId(3) < RemoteId(3));
    EXPECT_EQ(RemoteId(3), RemoteId(3));
    // Strings compare over their full length; a comparison that stopped at the zero byte would
    // also make the next pair equal.
    EXPECT_EQ(RemoteId(std::string("a\0b", 3)), RemoteId(std::string("a\0b", 3)));
    EXPECT_NE(RemoteId(std::string("a\0b", 3)), RemoteId(std::string("a\0c", 3)));
    EXPECT_NE(S("ab"), S("abc"));
    EXPECT_NE(RemoteId(), RemoteId(0));
    EXPECT_EQ(RemoteId(), RemoteId());
}

TEST(RemoteIdTest, PackedForms)
{
    // Identifiers of one kind share one node: 1, 2 and 3 become a single INT64 node (08 03) with
    // the three values packed behind 22 03. An empty vector has no first element to give the kind
    // and becomes the INT32 node without values, 08 02.
    const std::pair<RecursiveAttribute (*)(), const char*> cases[] = {
        {[] { return Pack(RemoteId(5)); }, "08 03 22 01 05"},
        {[] { return Pack(S("ab")); }, "08 05 32 02 61 62"},
        {[] { return Pack(Ids{RemoteId(1), RemoteId(2), RemoteId(3)}); }, "08 03 22 03 01 02 03"},
        {[] { return Pack(Ids{S("a"), S("b")}); }, "08 05 32 01 61 32 01 62"},
        {[] { return Pack(Ids{}); }, "08 02"},
        // A batch: the identifier column first, then one column per further argument.
        {[] { return Pack(std::make_tuple(Ids{RemoteId(1), RemoteId(2)}, std::vector<int>{7, 8})); },
         "08 01 12 06 08 03 22 02 01 02 12 06 08 02 1A 02 07 08"},
        {[] { return Pack(std::make_tuple(RemoteId(9), std::string("x"))); },
         "08 01 12 05 08 03 22 01 09 12 05 08 05 32 01 78"},
    };
    for (const auto& [pack, bytes] : cases) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(ToHex(Serialize(pack())), ToHex(Hex(bytes)));
    }
}

// An empty identifier is never sent, and a batch mixing kinds is refused: both raise std::bad_cast
// before anything is packed.
TEST(RemoteIdTest, UnsendableIdentifiersRaiseBadCast)
{
    // The rows hold functions and not trees, so that Pack runs inside EXPECT_THROW; a tree built
    // in the table would throw while the table is being set up.
    const std::pair<RecursiveAttribute (*)(), const char*> cases[] = {
        {[] { return Pack(RemoteId()); }, "empty"},
        {[] { return Pack(Ids{RemoteId()}); }, "empty alone in a vector"},
        {[] { return Pack(Ids{RemoteId(), RemoteId(1)}); }, "empty first"},
        {[] { return Pack(Ids{RemoteId(1), RemoteId()}); }, "empty later"},
        {[] { return Pack(Ids{S("a"), RemoteId()}); }, "empty after a string"},
        {[] { return Pack(Ids{RemoteId(1), S("a")}); }, "integer then string"},
        {[] { return Pack(Ids{S("a"), RemoteId(1)}); }, "string then integer"},
        {[] { return Pack(std::make_tuple(RemoteId(), 1)); }, "empty as the first member of a request"},
    };
    for (const auto& [pack, name] : cases) {
        SCOPED_TRACE(name);
        EXPECT_THROW(pack(), std::bad_cast);
    }
}

TEST(RemoteIdTest, UnpackingOne)
{
    // Returns the target after unpacking. The second argument gives its earlier value, which shows
    // whether a node was read or passed over.
    const auto unpack = [](const char* bytes, RemoteId id = RemoteId()) {
        Unpack(Deserialize(Hex(bytes)), id);
        return id;
    };
    // Only the first element is taken: 2A is 42, and 2B is ignored.
    EXPECT_EQ(unpack("08 03 22 02 2A 2B"), RemoteId(42));
    EXPECT_EQ(unpack("08 05 32 01 61 32 01 62"), S("a"));
    EXPECT_EQ(unpack("08 04 2A 08 00 00 00 00 00 00 F0 3F"), RemoteId()); // DOUBLE [1.0]: no error
    EXPECT_EQ(unpack("08 02 1A 01 05", RemoteId(3)), RemoteId(3));      // INT32: left as it was
    EXPECT_EQ(unpack("08 01", S("x")), S("x"));                          // LIST: left as it was
    // The kind fits but there is no element to read, which is an error, unlike a node of another
    // kind.
    EXPECT_THROW(unpack("08 03"), std::out_of_range);
    EXPECT_THROW(unpack("08 05"), std::out_of_range);

    RecursiveAttribute moved = Pack(RemoteId(1));
    // Moving takes the node out of the source, so unpacking from it has nothing to read and
    // throws.
    const RecursiveAttribute taken(std::move(moved));
    RemoteId id;
    EXPECT_THROW(Unpack(moved, id), std::runtime_error);

    // As a reply member.
    std::tuple<RemoteId, int> reply;
    Unpack(Pack(std::make_tuple(S("port"), 2)), reply);
    EXPECT_EQ(std::get<0>(reply), S("port"));
}

TEST(RemoteIdTest, UnpackingManyAppends)
{
    // The entry already present shows that unpacking adds to the vector and does not clear it. A
    // caller reusing a vector must empty it first.
    Ids ids{RemoteId(0)};
    Unpack(Deserialize(Hex("08 05 32 01 61 32 01 62")), ids);
    EXPECT_EQ(ids, (Ids{RemoteId(0), S("a"), S("b")}));
    Unpack(Pack(Ids{RemoteId(5), RemoteId(-6)}), ids);
    EXPECT_EQ(ids, (Ids{RemoteId(0), S("a"), S("b"), RemoteId(5), RemoteId(-6)}));
    Unpack(Pack(Ids{}), ids); // INT32 node: left as it was
    Unpack(Pack(1.0), ids);
    // Still one original entry plus two strings and two integers; neither the empty node nor the
    // DOUBLE added or removed anything.
    EXPECT_EQ(ids.size(), 5u);
}

// An API class that also needs the getters through another base gets one of each, implemented by
// its client object.
struct ScheduleLike : public virtual Korvanta::RPC::ClientGetter, public virtual Korvanta::RPC::RemoteIdGetter {
    const RemoteId& idThroughBase() const { return getRemoteId(); }
};

// Reaches the getters along two paths, ClientObject and ScheduleLike. With shared virtual bases
// the overrides of ClientObject serve both; without them ScheduleLike's getters would stay
// unimplemented and the class abstract.
struct Mirrored : public Korvanta::RPC::ClientObject<Mirrored>, public ScheduleLike {
    Mirrored(Korvanta::RPC::Client& client, const RemoteId& id) : ClientObject<Mirrored>(client, id) {}
};

TEST(ClientObjectTest, GettersAreSharedThroughVirtualBases)
{
    alignas(64) unsigned char storage[64] = {};
    // Only the address of the client is used: it is never accessed.
    auto& client = *reinterpret_cast<Korvanta::RPC::Client*>(storage);
    const RemoteId id = S("stream-1");
    const Mirrored object(client, id);
    // This conversion compiles only while there is a single ClientGetter subobject; two would make
    // it ambiguous.
    const Korvanta::RPC::ClientGetter& getter = object;
    EXPECT_EQ(&getter.getClient(), &client);
    EXPECT_EQ(object.idThroughBase(), id);
    // Comparing addresses proves that copying an identifier shares its string, which equal text
    // alone would not show.
    EXPECT_EQ(&object.getRemoteId().asString(), &id.asString()); // a shared copy
}

} // namespace
