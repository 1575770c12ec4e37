#include "RecursiveAttribute.h"

#include "HexBytes.h"
#include "TreeBuilders.h"
#include "ValueText.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

using Korvanta::RPC::Deserialize;
using Korvanta::RPC::RecursiveAttribute;
using Korvanta::RPC::DeserializeCall;
using Korvanta::RPC::DeserializeResult;
using Korvanta::RPC::Serialize;
using Korvanta::RPC::SerializeCall;
using Korvanta::RPC::SerializeResult;
using pvtest::Dbl;
using pvtest::Hex;
using pvtest::I32;
using pvtest::I64;
using pvtest::List;
using pvtest::NodeOf;
using pvtest::Str;
using pvtest::ToHex;
using pvtest::ValueText;

namespace {

struct WireCase {
    const char* name;
    RecursiveAttribute tree;
    const char* bytes;
    const char* text;
};

// Each tree serialises to exactly these bytes, and the bytes deserialise to the same tree.
TEST(RecursiveAttributeTest, WireFormTable)
{
    const WireCase cases[] = {
        {"INT32 [5]", I32({5}), "08 02 1A 01 05", "I32[5]"},
        {"INT32 [-1]", I32({-1}), "08 02 1A 0A FF FF FF FF FF FF FF FF FF 01", "I32[-1]"},
        {"INT32 []", I32({}), "08 02", "I32[]"},
        {"default tree", RecursiveAttribute(), "08 02", "I32[]"},
        {"LIST []", List({}), "08 01", "L[]"},
        {"INT64 [300]", I64({300}), "08 03 22 02 AC 02", "I64[300]"},
        {"DOUBLE [1.5]", Dbl({1.5}), "08 04 2A 08 00 00 00 00 00 00 F8 3F", "D[1.5]"},
        {"STRING [abc]", Str({"abc"}), "08 05 32 03 61 62 63", R"(S["abc"])"},
        {"STRING [00 FF]", Str({std::string("\x00\xFF", 2)}), "08 05 32 02 00 FF", R"(S["\x00\xff"])"},
        {"LIST [INT64 [7], STRING [x]]", List({I64({7}), Str({"x"})}),
         "08 01 12 05 08 03 22 01 07 12 05 08 05 32 01 78", R"(L[I64[7],S["x"]])"},
        {"INT64 [-1]", I64({-1}), "08 03 22 0A FF FF FF FF FF FF FF FF FF 01", "I64[-1]"},
    };
    for (const WireCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ToHex(Serialize(c.tree)), ToHex(Hex(c.bytes)));
        EXPECT_EQ(ValueText(Deserialize(Hex(c.bytes))), c.text);
    }
}

// Requests and replies written around their tree are the bytes of the packed envelope.
TEST(RecursiveAttributeTest, EnvelopesAreTheBytesOfThePackedTuple)
{
    std::string const longName(200, 'n');  // its length takes two varint bytes
    const RecursiveAttribute trees[] = {RecursiveAttribute(), List({}), Str({longName}),
                                        List({I64({7}), List({Str({"x"}), Dbl({1.5})})})};
    for (const RecursiveAttribute& tree : trees) {
        SCOPED_TRACE(ValueText(tree));
        for (const std::string& command : {std::string(), std::string("Port.Get"), longName})
            EXPECT_EQ(ToHex(SerializeCall(command, tree)), ToHex(Serialize(List({Str({command}), tree}))));
        for (int code : {0, 100, 101, 300, -1, 2147483647})
            EXPECT_EQ(ToHex(SerializeResult(code, tree)), ToHex(Serialize(List({I32({code}), tree}))));
    }
    EXPECT_EQ(ToHex(SerializeResult(100, Str({"ok"}))),
              ToHex(Hex("08 01 12 05 08 02 1A 01 64 12 06 08 05 32 02 6F 6B")));
}

// The envelopes read back directly; any other form, valid or not, is left to Deserialize.
TEST(RecursiveAttributeTest, EnvelopesReadBackOnlyInTheirCommonForm)
{
    std::string const longName(200, 'n');
    RecursiveAttribute const tree = List({I64({7}), List({Str({"x"}), Dbl({1.5})})});
    for (const std::string& command : {std::string(), std::string("Port.Get"), longName}) {
        std::string name = "kept";
        std::optional<RecursiveAttribute> const arguments = DeserializeCall(SerializeCall(command, tree), name);
        ASSERT_TRUE(arguments);
        EXPECT_EQ(name, command);
        EXPECT_EQ(ValueText(*arguments), ValueText(tree));
    }
    for (int code : {0, 101, -1, 2147483647}) {
        int read = 7;
        std::optional<RecursiveAttribute> const value = DeserializeResult(SerializeResult(code, tree), read);
        ASSERT_TRUE(value);
        EXPECT_EQ(read, code);
        EXPECT_EQ(ValueText(*value), ValueText(tree));
    }
    const char* const otherForms[] = {
        "08 01 12 09 08 05 32 01 61 32 01 62 12 02 08 02",  // a head of two strings
        "08 01 12 05 08 05 32 01 61 12 02 08 02 12 02 08 02",  // three entries
        "08 01 12 05 08 05 32 01 61",                          // one entry
        "12 05 08 05 32 01 61 12 02 08 02 08 01",              // the type field last
        "08 01 12 05 32 01 61 08 05 12 02 08 02",              // the head's type field last
        "08 01 12 05 08 05 32 01 61 12 03 08 02",              // truncated
        "08 01 12 05 08 05 32 01 61 12 02 08 02 00",           // a byte more
        "08 01 12 05 08 05 32 01 61 12 02 10 02",              // a tree that does not parse
        "08 02 1A 01 05",                                      // no list at all
    };
    for (const char* bytes : otherForms) {
        SCOPED_TRACE(bytes);
        std::string name = "kept";
        EXPECT_FALSE(DeserializeCall(Hex(bytes), name));
        EXPECT_EQ(name, "kept");
    }
    // A reply head holds exactly one number; a string head is no reply.
    int code = 7;
    for (const char* bytes : {"08 01 12 06 08 02 1A 02 64 65 12 02 08 02", "08 01 12 05 08 05 32 01 61 12 02 08 02"}) {
        EXPECT_FALSE(DeserializeResult(Hex(bytes), code)) << bytes;
        EXPECT_EQ(code, 7);
    }
}

// Every valid encoding is accepted; entries of a field that is not the node's own are ignored.
TEST(RecursiveAttributeTest, DecodesOtherValidEncodings)
{
    const std::pair<const char*, const char*> cases[] = {
        {"08 02 18 05", "I32[5]"},              // unpacked field 3
        {"08 02 32 01 78", "I32[]"},            // stringValue of an INT32 node
        {"1A 01 05 08 02", "I32[5]"},           // fields out of order
        {"08 02 1A 01 05 40 01", "I32[5]"},     // unknown field 8
        {"08 07 08 03 22 01 07", "I64[7]"},     // an invalid type, then a valid one
        {"08 01 12 02 08 02 12 02 08 01", "L[I32[],L[]]"},
    };
    for (const auto& [bytes, text] : cases) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(ValueText(Deserialize(Hex(bytes))), text);
    }
}

std::string Nested(std::size_t depth)
{
    std::string bytes = Hex("08 01");
    for (std::size_t i = 0; i < depth; ++i) {
        std::string outer = Hex("08 01 12");
        for (std::size_t n = bytes.size(); ; n >>= 7) {
            outer += static_cast<char>((n & 0x7F) | (n >= 0x80 ? 0x80 : 0));
            if (n < 0x80)
                break;
        }
        bytes = outer + bytes;
    }
    return bytes;
}

class DeserializeFailureTest : public ::testing::Test {
protected:
    // Deserialize must throw `message` and leave the out-parameter on its previous node.
    template <class Error>
    void ExpectFailure(const std::string& bytes, const char* message)
    {
        const void* before = NodeOf(out_);
        try {
            Deserialize(bytes, out_);
            ADD_FAILURE() << "no error for " << ToHex(bytes.substr(0, 32));
        } catch (const Error& error) {
            EXPECT_STREQ(error.what(), message);
        }
        EXPECT_EQ(NodeOf(out_), before);
        EXPECT_EQ(ValueText(out_), R"(L[S["keep"]])");
    }

    RecursiveAttribute out_ = List({Str({"keep"})});
};

TEST_F(DeserializeFailureTest, MalformedBytesRaiseAndKeepTheTarget)
{
    const char* cases[] = {
        "",                      // no type
        "08 07",                 // invalid type: the required field is missing
        "08 00",                 // there is no type 0
        "1A 01 05",              // values without type
        "08 02 1A 02 05",        // truncated packed field
        "08 05 32 05 61",        // truncated string
        "08 01 12 02 1A 00",     // nested node without type
        "08",                    // tag without value
        "08 FF FF FF FF FF FF FF FF FF FF FF", // over-long varint
        "0F",                    // invalid wire type
    };
    for (const char* bytes : cases) {
        SCOPED_TRACE(bytes);
        ExpectFailure<std::runtime_error>(Hex(bytes), "Failed to deserialize message.");
    }
}

// The parser's recursion limit stops deeply nested lists before they can exhaust the stack.
TEST_F(DeserializeFailureTest, DeepNestingFailsWithoutCrashing)
{
    EXPECT_EQ(ValueText(Deserialize(Nested(2))), "L[L[L[]]]");
    RecursiveAttribute deep = Deserialize(Nested(90));
    EXPECT_EQ(Serialize(deep), Nested(90));
    ExpectFailure<std::runtime_error>(Nested(10000), "Failed to deserialize message.");
    ExpectFailure<std::runtime_error>(Nested(101), "Failed to deserialize message.");
}

TEST(RecursiveAttributeTest, ElementAccessErrors)
{
    const RecursiveAttribute tree = Deserialize(Hex("08 02 1A 01 05"));
    EXPECT_EQ(tree.get_by_index<int>(0), 5);
    EXPECT_THROW(tree.get_by_index<int>(1), std::out_of_range);
    EXPECT_THROW(tree.get_by_index<long long>(0), std::bad_cast);
    EXPECT_THROW(tree.elements<RecursiveAttribute>(), std::bad_cast);

    RecursiveAttribute moved = tree;
    RecursiveAttribute target(std::move(moved));
    EXPECT_FALSE(moved.hasNode());
    for (auto read : {+[](const RecursiveAttribute& t) { t.get_by_index<int>(0); },
                      +[](const RecursiveAttribute& t) { Serialize(t); },
                      +[](const RecursiveAttribute& t) { Serialize(List({I32({}), t})); }}) {
        try {
            read(moved);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "Tried to read from empty RecursiveAttribute.");
        }
    }
    EXPECT_EQ(target.get_by_index<int>(0), 5);
}

TEST(RecursiveAttributeTest, RoundTripKeepsKindsOrderAndBytes)
{
    const std::string binary("\x00\x01\xFF\x00", 4);
    const RecursiveAttribute shared = Str({binary, ""});
    const RecursiveAttribute tree = List({I32({7, -8, 2147483647}), shared, List({}),
                                          List({Dbl({-0.5, 1e300}), I64({-9223372036854775807LL - 1})}), shared});
    const RecursiveAttribute back = Deserialize(Serialize(tree));
    EXPECT_EQ(ValueText(back), ValueText(tree));
    EXPECT_EQ(ValueText(back), R"(L[I32[7,-8,2147483647],S["\x00\x01\xff\x00",""],L[],)"
                               R"(L[D[-0.5,1e+300],I64[-9223372036854775808]],S["\x00\x01\xff\x00",""]])");
    // The shared subtree is written once per occurrence.
    EXPECT_EQ(back.elements<RecursiveAttribute>()[4].get_by_index<std::string>(0), binary);
}

TEST(RecursiveAttributeTest, HandlesShareTheNodeAndTakeVectorsOver)
{
    std::vector<long long> values{1, 2, 3};
    const long long* storage = values.data();
    const RecursiveAttribute tree = I64(std::move(values));
    EXPECT_EQ(tree.elements<long long>().data(), storage);

    RecursiveAttribute copy = tree;
    EXPECT_EQ(&copy.elements<long long>(), &tree.elements<long long>());
    copy = copy; // self-assignment keeps the node
    EXPECT_EQ(&copy.elements<long long>(), &tree.elements<long long>());

    // Copies made and dropped on several threads keep the count consistent.
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&tree] {
            for (int i = 0; i < 20000; ++i) {
                RecursiveAttribute local = tree;
                RecursiveAttribute list = List({local, local});
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(tree.get_by_index<long long>(2), 3);
}

} // namespace
