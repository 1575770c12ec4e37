// The reader that cuts frames out of received bytes: whatever the sizes of the receives, every
// frame comes out whole and in order, and a refused header ends the stream after the frames
// before it.

#include "FrameReader.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "RawPeer.h"

using Korvanta::RPC::MessageProtocol::FrameReader;
using Status = FrameReader::Status;

namespace {

struct Cut {
    std::vector<std::pair<unsigned, std::string>> frames;  // identifier, payload
    Status last = Status::More;
};

// Feeds the stream in receives of at most `step` bytes (0: random sizes) and collects the frames.
Cut Feed(const std::string& stream, std::size_t step, std::mt19937& random)
{
    FrameReader reader;
    Cut cut;
    std::size_t at = 0;
    while (at < stream.size() && cut.last != Status::Bad) {
        std::pair<char*, std::size_t> const space = reader.space();
        EXPECT_GT(space.second, 0u);
        std::size_t n = step != 0 ? step : 1 + random() % 70000;
        n = std::min({n, space.second, stream.size() - at});
        std::memcpy(space.first, stream.data() + at, n);
        reader.received(n);
        at += n;
        while ((cut.last = reader.next()) == Status::Frame)
            cut.frames.emplace_back(reader.id(), reader.payload());
    }
    return cut;
}

TEST(FrameReader, EveryReceivePatternGivesTheSameFrames)
{
    std::string big(200000, 'b');  // larger than the buffer: received piece by piece
    for (std::size_t i = 0; i < big.size(); i += 997)
        big[i] = static_cast<char>(i);
    const std::vector<std::pair<unsigned, std::string>> expected = {
        {1, "small"}, {2, ""}, {3, big}, {4, std::string(30000, 'z')}, {5, "after"}, {6, std::string(70000, 'q')},
    };
    std::string stream;
    for (const auto& frame : expected)
        stream += frame.first == 4 || frame.first == 6
                      ? pvtest::Frame(frame.first, pvtest::Deflate(frame.second), 1)  // inflated on the way
                      : pvtest::Frame(frame.first, frame.second);
    std::mt19937 random(20261212);
    for (std::size_t step : {std::size_t(1), std::size_t(5), std::size_t(12), std::size_t(13), std::size_t(4096),
                             FrameReader::buffer_size, std::size_t(0), std::size_t(0), std::size_t(0)}) {
        SCOPED_TRACE(step);
        const Cut cut = Feed(stream, step, random);
        EXPECT_EQ(cut.last, Status::More);
        ASSERT_EQ(cut.frames.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(cut.frames[i].first, expected[i].first);
            EXPECT_TRUE(cut.frames[i].second == expected[i].second) << "frame " << expected[i].first;
        }
    }
}

TEST(FrameReader, RefusedHeaderEndsTheStreamAfterTheFramesBeforeIt)
{
    const struct {
        const char* name;
        std::string bad;
    } cases[] = {
        {"version 2", pvtest::Header(2, 0, 0, 9, 12)},
        {"options set", pvtest::Header(1, 0, 1, 9, 12)},
        {"length below the header", pvtest::Header(1, 0, 0, 9, 11)},
        {"length above the limit", pvtest::Header(1, 0, 0, 9, 104857601)},
        {"payload that does not inflate", pvtest::Frame(9, "not zlib", 1)},
    };
    std::mt19937 random(7);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Cut cut = Feed(pvtest::Frame(1, "one") + pvtest::Frame(2, "two") + c.bad + pvtest::Frame(3, "x"), 0, random);
        EXPECT_EQ(cut.last, Status::Bad);
        ASSERT_EQ(cut.frames.size(), 2u);
        EXPECT_EQ(cut.frames[1].second, "two");
    }
}

} // namespace
