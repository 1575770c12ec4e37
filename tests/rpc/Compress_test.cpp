/*
 * Checks compression to zlib streams and back, both by exact bytes and by round trip. One known
 * stream of eleven bytes is the reference: compressing must produce it, reading from a pointer
 * range must accept it, and the damaged inputs are mostly made from it. Refused input is
 * recognised by the exact text of the std::runtime_error, so a change of wording fails here.
 */
#include "Compress.h"

#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "HexBytes.h"

using Korvanta::RPC::Compress;
using Korvanta::RPC::Uncompress;
using pvtest::Hex;

namespace {

// The zlib stream of "abc" at the default level: header 78 9C, deflate data, Adler-32.
std::string const abcStream = Hex("78 9c 4b 4c 4a 06 00 02 4d 01 27");

} // namespace

TEST(Compress, EmptyInputGivesEmptyOutputBothWays)
{
    EXPECT_EQ(Compress(""), "");
    EXPECT_EQ(Uncompress(""), "");
}

TEST(Compress, ProducesTheZlibStreamOfTheDefaultLevel)
{
    EXPECT_EQ(Compress("abc"), abcStream);
    std::string const large(300000, 'x');
    std::string const packed = Compress(large);
    EXPECT_LT(packed.size(), large.size());
    EXPECT_EQ(Uncompress(packed), large);
}

TEST(Compress, UncompressReadsAStreamGivenAsARange)
{
    // The four junk bytes put the stream at offset 4, so reading must begin at the first pointer
    // given.
    std::string const framed = "junk" + abcStream;
    EXPECT_EQ(Uncompress(framed.data() + 4, framed.data() + framed.size()), "abc");
}

TEST(Compress, CorruptStreamsAreDataErrors)
{
    std::string flipped = abcStream;
    // Index 4 is the third byte after the two header bytes: 4A becomes 5A, while the checksum
    // stays as it was.
    flipped[4] = static_cast<char>(flipped[4] ^ 0x10);
    std::string badChecksum = abcStream;
    badChecksum.back() = static_cast<char>(badChecksum.back() ^ 0x01);
    std::string const cases[] = {
        flipped,
        abcStream.substr(0, abcStream.size() - 3),  // truncated inside the checksum
        abcStream.substr(0, 5),                     // truncated inside the deflate data
        badChecksum,
        Hex("00 01 02 03 04 05"),                   // not a zlib header at all
    };
    for (auto const& input : cases) {
        SCOPED_TRACE(pvtest::ToHex(input));
        try {
            Uncompress(input);
            ADD_FAILURE() << "no error";
        } catch (std::runtime_error const& e) {
            EXPECT_STREQ(e.what(), "Data error occurred during decompression.");
        }
    }
}

TEST(Compress, InflatingStopsAtTheLimit)
{
    std::string const zeros(1000, '\0');
    std::string const packed = Compress(zeros);
    EXPECT_EQ(Uncompress(packed, 1000), zeros);
    try {
        // The limit is inclusive: 1000 zeros pass with a limit of 1000, and a limit one lower
        // refuses them.
        Uncompress(packed, 999);
        ADD_FAILURE() << "no error";
    } catch (std::runtime_error const& e) {
        EXPECT_STREQ(e.what(), "Decompressed data exceeds the limit of 999 bytes.");
    }
}

TEST(Compress, RepeatedRoundTripsOfManySizesOnSeveralThreads)
{
    // zlib's working memory is reused from call to call on each thread.
    auto roundTrips = [](unsigned seed) {
        std::mt19937 random(seed);
        for (int i = 0; i < 60; ++i) {
            // Sizes run from 0 to 49999, and about three bytes in four are 'a', so the data
            // compresses yet still varies.
            std::string data(random() % 50000, '\0');
            for (char& c : data)
                c = static_cast<char>(random() % 4 == 0 ? random() : 'a');
            std::string const packed = Compress(data);
            if (Uncompress(packed) != data)
                return false;
        }
        return true;
    };
    bool first = false, second = false;
    std::thread other([&] { second = roundTrips(2); });
    first = roundTrips(1);
    // The join must come before second is read, because the other thread writes it.
    other.join();
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
}
