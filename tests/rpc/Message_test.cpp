/*
 * Checks the framing of RPC messages: twelve header bytes (version, flags, two option bytes that
 * must be zero, a big-endian identifier and a big-endian total length that counts the header
 * itself), then the payload. Sending is tested by building a Message from a string and looking at
 * its bytes. Receiving copies a header into a default-built Message, has it checked with
 * decode_header or check_header, fills in the body and calls decode_body last, since inflating
 * needs the whole payload. Identifiers come from a counter shared by the process, so tests compare
 * them with each other or start a fresh process.
 */
#include "Message.h"

#include <cstdlib>
#include <random>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>
#include <zlib.h>

#include "CapturedLog.h"
#include "HexBytes.h"

using Korvanta::Logging::CRITICAL;
using Korvanta::Logging::ERROR;
using Korvanta::RPC::MessageProtocol::Message;
using pvtest::Hex;
using pvtest::ToHex;

namespace {

// The fixed seed gives the same bytes on every run. Each 64-bit draw supplies up to eight bytes,
// lowest first; the test on j cuts the last draw short when n is not a multiple of eight, as with
// 104857588, where it supplies four.
std::string RandomBytes(std::size_t n, unsigned seed = 7)
{
    std::mt19937_64 engine(seed);
    std::string bytes(n, '\0');
    for (std::size_t i = 0; i < n; i += 8) {
        auto v = engine();
        for (std::size_t j = 0; j < 8 && i + j < n; ++j, v >>= 8)
            bytes[i + j] = static_cast<char>(v & 0xFF);
    }
    return bytes;
}

// Fills from the last byte back, so the lowest eight bits land at the end: 15 becomes 00 00 00 0f.
std::string BigEndian32(unsigned v)
{
    std::string b(4, '\0');
    for (int i = 3; i >= 0; --i, v >>= 8)
        b[i] = static_cast<char>(v & 0xFF);
    return b;
}

// The zlib stream of the data, made with zlib itself rather than the library.
std::string Deflate(std::string const& data)
{
    // compressBound gives the worst case, so compress2 cannot run out of room; it then writes the
    // real length back into size, and the string is cut to that.
    uLongf size = compressBound(data.size());
    std::string out(size, '\0');
    EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(&out[0]), &size, reinterpret_cast<Bytef const*>(data.data()),
                        data.size(), Z_DEFAULT_COMPRESSION),
              Z_OK);
    out.resize(size);
    return out;
}

// The size argument is the room for the output. If the data inflates to more than that, uncompress
// does not return Z_OK and the expectation fails.
std::string Inflate(std::string const& stream, std::size_t size)
{
    std::string out(size, '\0');
    uLongf produced = size;
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(&out[0]), &produced,
                         reinterpret_cast<Bytef const*>(stream.data()), stream.size()),
              Z_OK);
    out.resize(produced);
    return out;
}

// A received frame: the given header bytes and payload, in a reading buffer.
Message Received(std::string const& frame)
{
    Message m;
    std::copy(frame.begin(), frame.begin() + 12, m.data());
    if (frame.size() > 12) {
        // decode_header has to come before the payload is copied, because it grows the buffer from
        // 12 bytes to the announced length. A frame that is only a header skips this step and
        // stays at 12 bytes.
        EXPECT_TRUE(m.decode_header());
        EXPECT_EQ(m.size(), frame.size());
        // data() is asked for again here, as growing the buffer may have moved it.
        std::copy(frame.begin() + 12, frame.end(), m.data() + 12);
    }
    return m;
}

} // namespace

TEST(Message, SmallFramesByteForByte)
{
    Message const empty{std::string()};
    // The identifier is read back rather than fixed, since it depends on how many frames earlier
    // tests in this process have built.
    unsigned const id = empty.get_id();
    EXPECT_EQ(ToHex(empty.bytes()), ToHex(Hex("01 00 00 00") + BigEndian32(id) + Hex("00 00 00 0c")));

    Message const abc{std::string("abc")};
    // Holds only while no other frame is built between the two; a Message added in between would
    // shift the number.
    EXPECT_EQ(abc.get_id(), id + 1);
    EXPECT_EQ(ToHex(abc.bytes()), ToHex(Hex("01 00 00 00") + BigEndian32(id + 1) + Hex("00 00 00 0f 61 62 63")));
    EXPECT_EQ(abc.payload(), "abc");
}

TEST(Message, FirstFrameOfTheProcessCarriesIdentifierZero)
{
    // A fresh process, so that no earlier frame has drawn from the counter.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The threadsafe style runs the statement in a newly started copy of the test program, so the
    // counter begins at zero whatever ran before. The result comes back as the exit code, and
    // _Exit ends the child without running static destructors.
    EXPECT_EXIT(
        {
            Message const first{std::string("x")};
            Message const second{std::string("y")};
            std::_Exit(first.get_id() == 0 && second.get_id() == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(Message, IdentifierCanBeOverwrittenForAReply)
{
    Message reply{std::string("abc")};
    reply.set_id(0xA1B2C3D4u);
    // Bytes 4 to 7 hold the identifier and 8 to 11 the length; 12 + 3 gives 0f, which set_id must
    // leave alone.
    EXPECT_EQ(ToHex(reply.bytes().substr(4, 8)), "a1 b2 c3 d4 00 00 00 0f");
    EXPECT_EQ(reply.get_id(), 0xA1B2C3D4u);
}

TEST(Message, CompressionStartsAtTenThousandBytesWhenItPays)
{
    struct Case {
        std::string payload;
        bool compressed;
    };
    // The first two cases sit on either side of the threshold, and the third is long enough but
    // random, so the frame must fall back to the plain payload with flag bit 0 clear.
    Case const cases[] = {
        {std::string(9999, 'a'), false},
        {std::string(10000, 'a'), true},
        {RandomBytes(10000), false},  // zlib cannot shrink it
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.payload.size());
        Message const m{c.payload};
        EXPECT_EQ(m.bytes()[0], 1);
        EXPECT_EQ(m.flags(), c.compressed ? 1 : 0);
        EXPECT_EQ(m.total_length(), m.size());
        if (c.compressed) {
            std::string const sent = m.payload();
            // Comparing with zlib's own output at its default level fixes the exact bytes sent, so
            // a change of compression level in Message would show up here.
            EXPECT_EQ(sent, Deflate(c.payload));
            EXPECT_EQ(Inflate(sent, c.payload.size()), c.payload);
        } else {
            EXPECT_EQ(m.payload(), c.payload);
        }
    }
}

TEST(Message, CompressedFrameIsRestoredButKeepsItsLengthField)
{
    std::string const payload(50000, 'q');
    Message const sent{payload};
    ASSERT_EQ(sent.flags(), 1);
    Message m = Received(sent.bytes());
    ASSERT_TRUE(m.decode_body());
    EXPECT_EQ(m.payload(), payload);
    EXPECT_EQ(m.flags(), 0);
    // The length field still tells the compressed size that was received, although the buffer now
    // holds 50000 payload bytes. After decode_body the payload's extent therefore cannot be worked
    // out from total_length.
    EXPECT_EQ(m.total_length(), sent.size());
    EXPECT_EQ(m.get_id(), sent.get_id());
}

TEST(Message, PayloadSizeLimit)
{
    // Incompressible, so that the size as sent is the size given.
    std::string payload = RandomBytes(Message::max_payload_size);
    Message const largest{payload};
    // 104857588 payload bytes and the 12 of the header make exactly 104857600.
    EXPECT_EQ(largest.size(), Message::max_total_length);
    EXPECT_EQ(largest.flags(), 0);

    payload += 'x';
    try {
        Message tooLong{std::move(payload)};
        ADD_FAILURE() << "no error";
    } catch (std::runtime_error const& e) {
        // The number reported is the size of the payload without its header, here one above the
        // limit of 104857588.
        EXPECT_STREQ(e.what(), "Message is too long: 104857589");
    }
}

TEST(Message, HeaderChecks)
{
    struct Case {
        char const* header;
        bool accepted;
        char const* errorLine;  // logged at ERROR when refused
    };
    // Lengths are tried at both edges: 0c (12, a bare header) passes and 0b does not, 06 40 00 00
    // (104857600) passes and one more does not. The figure after the slash in the error line is
    // the payload limit, while the comparison is made on the total.
    Case const cases[] = {
        {"01 00 00 00 00 00 00 07 00 00 00 0c", true, nullptr},
        {"01 00 00 00 00 00 00 07 00 00 00 20", true, nullptr},
        {"01 02 00 00 00 00 00 07 00 00 00 10", true, nullptr},  // flags beyond bit 0 are not checked
        {"01 ff 00 00 00 00 00 07 00 00 00 10", true, nullptr},
        {"01 00 00 00 ff ff ff ff 06 40 00 00", true, nullptr},  // exactly 100 MiB
        {"00 00 00 00 00 00 00 07 00 00 00 0c", false, "RPC Error: unsupported version: 0"},
        {"02 00 00 00 00 00 00 07 00 00 00 0c", false, "RPC Error: unsupported version: 2"},
        {"ff 00 00 00 00 00 00 07 00 00 00 0c", false, "RPC Error: unsupported version: 255"},
        {"01 00 01 00 00 00 00 07 00 00 00 0c", false, "RPC Error: Unsupported Message options detected."},
        {"01 00 00 01 00 00 00 07 00 00 00 0c", false, "RPC Error: Unsupported Message options detected."},
        {"01 00 00 00 00 00 00 07 06 40 00 01", false,
         "RPC Error: Message exceeds maximum allowed length 104857601/104857588"},
        {"01 00 00 00 00 00 00 07 ff ff ff ff", false,
         "RPC Error: Message exceeds maximum allowed length 4294967295/104857588"},
        {"01 00 00 00 00 00 00 07 00 00 00 00", false, nullptr},
        {"01 00 00 00 00 00 00 07 00 00 00 0b", false, nullptr},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.header);
        std::string const header = Hex(c.header);
        // Both entry points must reach the same verdict and log the same line; they differ only in
        // what they do to the buffer.
        for (bool incremental : {false, true}) {
            pvtest::CapturedLog log;
            Message m;
            std::copy(header.begin(), header.end(), m.data());
            bool const ok = incremental ? m.check_header() : m.decode_header();
            EXPECT_EQ(ok, c.accepted);
            if (ok) {
                // check_header leaves just the header in place and lets the body grow later,
                // whereas decode_header makes room for the whole frame at once.
                EXPECT_EQ(m.size(), incremental ? 12u : m.total_length());
            } else {
                EXPECT_EQ(m.bytes(), header);  // left as it was
            }
            // The two lengths below 12 are refused with no errorLine given, so for them neither
            // branch looks at the log.
            if (c.errorLine) {
                EXPECT_TRUE(log.contains(ERROR, c.errorLine));
            } else if (c.accepted) {
                EXPECT_TRUE(log.lines().empty());
            }
        }
    }
}

TEST(Message, BodyGrowsOnlyAsItArrives)
{
    // 100 MiB announced: the buffer must not take that size before the bytes come.
    Message m;
    std::string const header = Hex("01 00 00 00 00 00 00 01 06 40 00 00");
    std::copy(header.begin(), header.end(), m.data());
    ASSERT_TRUE(m.check_header());
    auto chunk = m.next_body_chunk();
    EXPECT_EQ(chunk.first, m.data() + 12);
    EXPECT_EQ(chunk.second, 65536u);
    EXPECT_EQ(m.size(), 12u + 65536u);
    EXPECT_FALSE(m.body_complete());

    // A smaller frame is filled piece by piece up to exactly its length.
    Message n;
    std::string const small = Hex("01 00 00 00 00 00 00 02 00 03 0d 4c");  // 12 + 200000
    std::copy(small.begin(), small.end(), n.data());
    ASSERT_TRUE(n.check_header());
    std::size_t received = 0;
    std::vector<std::size_t> pieces;
    // Each call enlarges the buffer and returns the new part, which must be filled before the next
    // call. A length of zero marks the end. The pointer is taken afresh every time because growth
    // may move the buffer.
    for (auto c = n.next_body_chunk(); c.second != 0; c = n.next_body_chunk()) {
        EXPECT_EQ(c.first, n.data() + 12 + received);
        std::fill(c.first, c.first + c.second, 'z');
        received += c.second;
        pieces.push_back(c.second);
        EXPECT_LE(n.size(), 200012u);
    }
    // The first piece is 65536. The next equals the buffer size so far, 12 + 65536 = 65548, which
    // doubles the buffer. Doubling again would add 131096, but only 200000 - 131084 = 68916 bytes
    // are left.
    EXPECT_EQ(pieces, (std::vector<std::size_t>{65536, 65548, 68916}));
    EXPECT_TRUE(n.body_complete());
    EXPECT_EQ(n.payload(), std::string(200000, 'z'));

    // The same buffer reads the next header and frame.
    std::string const next = Hex("01 00 00 00 00 00 00 03 00 00 00 0e 68 69");
    // Only the header is overwritten; check_header must drop the old 200000 bytes itself, or the
    // next piece would not be the two bytes announced.
    std::copy(next.begin(), next.begin() + 12, n.data());
    ASSERT_TRUE(n.check_header());
    auto c = n.next_body_chunk();
    ASSERT_EQ(c.second, 2u);
    std::copy(next.begin() + 12, next.end(), c.first);
    EXPECT_TRUE(n.body_complete());
    EXPECT_TRUE(n.decode_body());
    EXPECT_EQ(n.payload(), "hi");
    EXPECT_EQ(n.get_id(), 3u);
}

TEST(Message, BodyRestoration)
{
    // A zlib stream of "abc": two header bytes, five of deflate data and a four-byte Adler-32
    // checksum, 02 4d 01 27. The variants damage the deflate data (06 becomes 02) or the
    // checksum's last byte, and a case below cuts the stream after the checksum's first byte.
    std::string const abcStream = Hex("78 9c 4b 4c 4a 06 00 02 4d 01 27");
    std::string flipped = abcStream;
    flipped[5] = static_cast<char>(flipped[5] ^ 0x04);
    std::string badChecksum = abcStream;
    badChecksum[10] = 0x28;

    struct Case {
        std::string flags;
        std::string payload;
        bool ok;
        std::string payloadAfter;
        unsigned char flagsAfter;
    };
    Case const cases[] = {
        {"00", "abc", true, "abc", 0x00},
        {"02", abcStream, true, abcStream, 0x02},   // bit 0 clear: used as it is
        {"01", abcStream, true, "abc", 0x00},
        {"03", abcStream, true, "abc", 0x02},       // other flag bits are kept
        {"01", flipped, false, flipped, 0x01},
        {"01", abcStream.substr(0, 8), false, abcStream.substr(0, 8), 0x01},
        {"01", badChecksum, false, badChecksum, 0x01},
        {"01", "", true, "", 0x00},                 // nothing to inflate
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.flags + " " + ToHex(c.payload));
        pvtest::CapturedLog log;
        std::string const frame =
            Hex("01" + c.flags + "00 00 00 00 00 09") + BigEndian32(12 + c.payload.size()) + c.payload;
        Message m = Received(frame);
        EXPECT_EQ(m.decode_body(), c.ok);
        EXPECT_EQ(m.payload(), c.payloadAfter);
        EXPECT_EQ(m.flags(), c.flagsAfter);
        // Options, identifier and length must be untouched whether inflating succeeds or fails;
        // only the flags byte and the payload may change.
        EXPECT_EQ(m.bytes().substr(2, 10), frame.substr(2, 10));
        if (!c.ok) {
            EXPECT_TRUE(log.contains(CRITICAL, "RPC Error: Message decompression failed. Reason: Data error "
                                               "occurred during decompression."));
        }
    }
}

TEST(Message, InflatingIsBoundedByTheMaximumPayload)
{
    // About 100 KB of zlib that inflates to just past the limit is refused ...
    std::string const bomb = Deflate(std::string(Message::max_payload_size + 1, '\0'));
    ASSERT_LT(bomb.size(), 200000u);
    {
        pvtest::CapturedLog log;
        // The announced length is that of the small compressed frame, so the header check passes
        // and the limit can only take effect while inflating.
        Message m = Received(Hex("01 01 00 00 00 00 00 05") + BigEndian32(12 + bomb.size()) + bomb);
        EXPECT_FALSE(m.decode_body());
        EXPECT_TRUE(log.contains(CRITICAL, "RPC Error: Message decompression failed. Reason: Decompressed data "
                                           "exceeds the limit of 104857588 bytes."));
        // A refused body keeps its compressed bytes, so the buffer has not grown.
        EXPECT_EQ(m.size(), 12 + bomb.size());
    }
    // ... while one that inflates to exactly the limit is restored.
    std::string const largest = Deflate(std::string(Message::max_payload_size, '\0'));
    Message m = Received(Hex("01 01 00 00 00 00 00 05") + BigEndian32(12 + largest.size()) + largest);
    EXPECT_TRUE(m.decode_body());
    EXPECT_EQ(m.payload_size(), Message::max_payload_size);
}
