/*
 * Checks how capture records turn into the RPC attribute tree and back. The first test inspects
 * the packed tree of one frame, then sends a result with two frames through Pack, Serialize,
 * Deserialize and Unpack. The second hands Unpack trees built by hand, with parts of the frames
 * left out.
 */
#include "CaptureRecords.h"

#include "Pack.h"
#include "RecursiveAttribute.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Cap = Korvanta::Communication::Capture;
using Korvanta::RPC::RecursiveAttribute;

TEST(CaptureRecords, FrameBytesTravelAsOneStringElementIncludingZeroBytes)
{
    Cap::FrameInfo frame;
    frame.timestamp = 12;
    frame.data = {0x00, 0x01, 0xff, 0x00};
    const RecursiveAttribute tree = Cap::Pack(frame);
    // Child 0 of a packed frame holds the timestamp and child 1 the bytes. The explicit length 4
    // is needed because the literal starts with a zero byte and would otherwise give an empty
    // string.
    EXPECT_EQ(tree.elements<RecursiveAttribute>().at(1).elements<std::string>(),
              (std::vector<std::string>{std::string("\x00\x01\xff\x00", 4)}));

    Cap::CaptureResult result;
    result.timestamp = 3;
    result.frames = {frame, Cap::FrameInfo()};
    Cap::CaptureResult back;
    Cap::Unpack(Korvanta::RPC::Deserialize(Korvanta::RPC::Serialize(Cap::Pack(result))), back);
    EXPECT_EQ(back.timestamp, 3);
    ASSERT_EQ(back.frames.size(), 2u);
    EXPECT_EQ(back.frames[0].data, frame.data);
    EXPECT_EQ(back.frames[0].timestamp, 12);
    EXPECT_TRUE(back.frames[1].data.empty());
}

TEST(CaptureRecords, ReadTolerantly)
{
    using List = std::vector<RecursiveAttribute>;
    // A frame without bytes, and one whose bytes node is empty: both keep empty data.
    const RecursiveAttribute frames(List{
        RecursiveAttribute(List{RecursiveAttribute(std::vector<long long>{1})}),
        RecursiveAttribute(List{RecursiveAttribute(std::vector<long long>{2}), RecursiveAttribute(std::vector<std::string>{})}),
    });
    Cap::CaptureResult result;
    Cap::Unpack(RecursiveAttribute(List{RecursiveAttribute(std::vector<long long>{9}), frames}), result);
    EXPECT_EQ(result.timestamp, 9);
    ASSERT_EQ(result.frames.size(), 2u);
    EXPECT_EQ(result.frames[1].timestamp, 2);
    EXPECT_TRUE(result.frames[1].data.empty());
}
