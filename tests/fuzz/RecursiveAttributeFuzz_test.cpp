// Seeded fuzz of the wire-form reader: random, truncated and damaged bytes only raise its stated
// error, leave the target on its node, and whatever is accepted is a complete tree.

#include "RecursiveAttribute.h"

#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TreeBuilders.h"
#include "ValueText.h"

using Korvanta::RPC::Deserialize;
using Korvanta::RPC::RecursiveAttribute;
using Korvanta::RPC::Serialize;
using pvtest::Dbl;
using pvtest::I32;
using pvtest::I64;
using pvtest::List;
using pvtest::NodeOf;
using pvtest::Str;

namespace {

// The target of a Deserialize, which a failure must leave on its node.
class DeserializeFailureTest : public ::testing::Test {
protected:
    RecursiveAttribute out_ = List({Str({"keep"})});
};

} // namespace

TEST_F(DeserializeFailureTest, RandomAndTruncatedBytesOnlyRaiseTheStatedError)
{
    const RecursiveAttribute sample =
        List({I32({1, -2, 3}), I64({1LL << 40, -5}), Dbl({0.25}), Str({"ab", std::string(1, '\0')}),
              List({List({}), Str({})})});
    const std::string valid = Serialize(sample);
    std::mt19937 random(20240611);
    int failures = 0;
    for (int i = 0; i < 4000; ++i) {
        std::string bytes;
        switch (i % 3) {
        case 0: // random bytes
            bytes.resize(random() % 48);
            for (char& b : bytes)
                b = static_cast<char>(random());
            break;
        case 1: // a valid message cut short
            bytes = valid.substr(0, random() % valid.size());
            break;
        default: // a valid message with one byte changed
            bytes = valid;
            bytes[random() % bytes.size()] = static_cast<char>(random());
            break;
        }
        RecursiveAttribute tree = out_;
        try {
            Deserialize(bytes, tree);
            Serialize(tree); // whatever was accepted is a complete tree
        } catch (const std::runtime_error& error) {
            ++failures;
            ASSERT_STREQ(error.what(), "Failed to deserialize message.");
            ASSERT_EQ(NodeOf(tree), NodeOf(out_));
        }
    }
    EXPECT_GT(failures, 1000);
}

namespace {

// A random tree of every node kind, up to four levels of lists.
RecursiveAttribute RandomTree(std::mt19937_64& random, int depth)
{
    const std::size_t n = random() % 6;
    switch (random() % (depth < 4 ? 5 : 4)) {
    case 0: {
        std::vector<int> v;
        for (std::size_t i = 0; i < n; ++i)
            v.push_back(static_cast<int>(random()));
        return I32(std::move(v));
    }
    case 1: {
        std::vector<long long> v;
        for (std::size_t i = 0; i < n; ++i)
            v.push_back(static_cast<long long>(random()) >> (random() % 64));
        return I64(std::move(v));
    }
    case 2: {
        std::vector<double> v;
        for (std::size_t i = 0; i < n; ++i)
            v.push_back(static_cast<double>(random()) / 3.0 - 1e18);
        return Dbl(std::move(v));
    }
    case 3: {
        std::vector<std::string> v;
        for (std::size_t i = 0; i < n; ++i)
            v.emplace_back(random() % 300, static_cast<char>(random()));
        return Str(std::move(v));
    }
    default: {
        std::vector<RecursiveAttribute> v;
        for (std::size_t i = 0; i < n; ++i)
            v.push_back(RandomTree(random, depth + 1));
        return List(std::move(v));
    }
    }
}

} // namespace

// The writer measures nested lengths before it writes: every random tree must come back whole
// from the reader, and written again give the same bytes.
TEST(RecursiveAttributeFuzz, RandomTreesSurviveTheWireForm)
{
    std::mt19937_64 random(20261212);
    for (int i = 0; i < 3000; ++i) {
        const RecursiveAttribute tree = RandomTree(random, 0);
        const std::string bytes = Serialize(tree);
        const RecursiveAttribute back = Deserialize(bytes);
        ASSERT_EQ(pvtest::ValueText(back), pvtest::ValueText(tree));
        ASSERT_EQ(Serialize(back), bytes);
    }
}

// The envelope readers take a short cut through requests and replies in their common form: on
// damaged envelopes around random trees they either decline or read exactly what the whole
// decoding and unpacking read.
TEST(RecursiveAttributeFuzz, EnvelopeShortCutsAgreeWithTheWholeDecoding)
{
    std::mt19937_64 random(20261213);
    int shortCuts = 0;
    for (int i = 0; i < 6000; ++i) {
        const RecursiveAttribute tree = RandomTree(random, 0);
        bool const call = i % 2 == 0;
        int const code = static_cast<int>(random());
        std::string bytes = call ? Korvanta::RPC::SerializeCall("Cmd" + std::to_string(i % 7), tree)
                                 : Korvanta::RPC::SerializeResult(code, tree);
        if (i % 3 == 1)
            bytes[random() % bytes.size()] = static_cast<char>(random());
        else if (i % 3 == 2)
            bytes.resize(random() % bytes.size());

        std::string name;
        int number = 0;
        std::optional<RecursiveAttribute> const taken =
            call ? Korvanta::RPC::DeserializeCall(bytes, name) : Korvanta::RPC::DeserializeResult(bytes, number);
        if (!taken)
            continue;
        ++shortCuts;
        const RecursiveAttribute whole = Deserialize(bytes);
        const std::vector<RecursiveAttribute>& entries = whole.elements<RecursiveAttribute>();
        ASSERT_EQ(entries.size(), 2u);
        if (call)
            ASSERT_EQ(name, entries[0].get_by_index<std::string>(0));
        else
            ASSERT_EQ(number, entries[0].get_by_index<int>(0));
        ASSERT_EQ(pvtest::ValueText(*taken), pvtest::ValueText(entries[1]));
    }
    EXPECT_GT(shortCuts, 2000);
}
