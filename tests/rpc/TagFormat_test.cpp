/*
 * Checks how a tag format travels as a list of two one-element int lists, type first. The two
 * directions treat a bad type differently: Pack throws, while Unpack returns normally and leaves
 * its target alone. A tree of the wrong shape makes Unpack throw, again without touching the
 * target.
 */
#include "TagFormat.h"

#include "Pack.h"
#include "RecursiveAttribute.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace P = Korvanta::Communication::packet;
using Korvanta::RPC::RecursiveAttribute;

namespace {

// The loop variable is unsigned because a negative char would give a negative index after the
// shift. Byte 0x1a gives index 1 and index 10, hence "1a".
std::string hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        if (!out.empty()) {
            out += ' ';
        }
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Wraps each number in its own list: wire({0, 2}) is a list of two lists, and wire({}) is an empty
// outer list.
RecursiveAttribute wire(std::vector<int> elements)
{
    std::vector<RecursiveAttribute> list;
    for (int e : elements) {
        list.push_back(RecursiveAttribute(std::vector<int>{e}));
    }
    return RecursiveAttribute(std::move(list));
}

P::TagFormat format(int type, int code)
{
    P::TagFormat f;
    f.type = static_cast<P::TagType>(type);
    f.format = code;
    return f;
}

} // namespace

TEST(TagFormat, PacksTypeAndFormatAsTwoInt32)
{
    EXPECT_EQ(hex(Korvanta::RPC::Serialize(P::Pack(format(0, 2)))), "08 01 12 05 08 02 1a 01 00 12 05 08 02 1a 01 02");
    // The alias at global scope names the same types.
    const packet::TagFormat sequence = format(1, 1);
    EXPECT_EQ(P::Pack(sequence).elements<RecursiveAttribute>().at(0).get_by_index<int>(0), 1);
}

TEST(TagFormat, PackingAnInvalidTypeIsALogicError)
{
    // The valid types are 0 and 1, so 2 and -1 are the nearest numbers on either side.
    for (int type : {2, 5, -1}) {
        try {
            P::Pack(format(type, 0));
            ADD_FAILURE() << type;
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), "Invalid tag format");
        }
    }
}

TEST(TagFormat, UnpackStoresOnlyValidTypes)
{
    P::TagFormat target = format(1, 1);
    P::Unpack(wire({0, 2}), target);
    EXPECT_EQ(target.type, P::TagType::TimeStamp);
    EXPECT_EQ(target.format, 2);

    // The format 0 sent along must not be stored either: kept.format stays 1.
    for (int type : {5, 2, -1}) {
        P::TagFormat kept = format(1, 1);
        P::Unpack(wire({type, 0}), kept);
        EXPECT_EQ(kept.type, P::TagType::SequenceNumber);
        EXPECT_EQ(kept.format, 1);
    }
}

TEST(TagFormat, UnpackIsStrictAndLeavesTheTargetOnError)
{
    P::TagFormat target = format(1, 1);
    EXPECT_THROW(P::Unpack(wire({0}), target), std::out_of_range);
    EXPECT_THROW(P::Unpack(wire({}), target), std::out_of_range);
    // Both numbers are present, but in one flat int list, so the type of the tree is wrong rather
    // than its length.
    EXPECT_THROW(P::Unpack(RecursiveAttribute(std::vector<int>{0, 1}), target), std::bad_cast);
    EXPECT_EQ(target.type, P::TagType::SequenceNumber);
    EXPECT_EQ(target.format, 1);
}
