/*
 * Checks the capture files the writer produces byte by byte: the 24-byte file header, the 16-byte
 * header before each frame, the cut of long frames and the split of timestamps in both precisions.
 * Each test closes the writer before it reads the file, because buffered bytes are sure to be
 * there only then. The last test checks the errors of opening and closing, whose texts name the
 * path.
 */
#include "PCAPWriter.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Exception.h"
#include "HexBytes.h"

namespace {

using API::Detail::PCAPPrecision;
using API::Detail::PCAPWriter;

std::vector<unsigned char> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

template <class T>
T At(const std::vector<unsigned char>& bytes, std::size_t offset)
{
    T value;
    EXPECT_LE(offset + sizeof value, bytes.size());
    // Copying the bytes allows any offset, whatever alignment T needs. The value is read in the
    // byte order of the machine running the test.
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

struct Frame {
    long long timestamp;
    std::size_t length;
};

TEST(PCAPWriterTest, HeaderAndRecordsInBothPrecisions)
{
    struct Case {
        PCAPPrecision precision;
        std::uint32_t magic;
        // For 2500000000 ns these are 500000 microseconds or 500000000 nanoseconds after second 2.
        // The 999 ns of the last frame vanish in microseconds, as the fraction is cut and not
        // rounded.
        std::vector<std::uint32_t> fractions; ///< of the frames below, in order
    };
    // The lengths cover an ordinary frame, one above the limit of 128000 bytes and an empty one,
    // which still gets its record header.
    const std::vector<Frame> frames = {{2500000000LL, 60}, {1700000000123456789LL, 130000}, {999, 0}};
    const std::vector<Case> cases = {
        {PCAPPrecision::Micro, 0xa1b2c3d4u, {500000, 123456, 0}},
        {PCAPPrecision::Nano, 0xa1b23c4du, {500000000, 123456789, 999}},
    };
    const std::string path = ::testing::TempDir() + "pcap_writer_test.pcap";
    std::vector<unsigned char> data(130000);
    // As 7 is odd, the pattern repeats only after 256 bytes, so data written from a slightly wrong
    // place would not match.
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>(i * 7);
    for (const Case& c : cases) {
        {
            PCAPWriter writer(path, c.precision);
            for (const Frame& frame : frames)
                writer.write(frame.timestamp, data.data(), static_cast<unsigned int>(frame.length));
            writer.close();
        }
        const std::vector<unsigned char> file = ReadFile(path);
        EXPECT_EQ(c.magic, At<std::uint32_t>(file, 0));
        EXPECT_EQ(2, At<std::uint16_t>(file, 4));
        EXPECT_EQ(4, At<std::uint16_t>(file, 6));
        EXPECT_EQ(0, At<std::int32_t>(file, 8));
        EXPECT_EQ(0u, At<std::uint32_t>(file, 12));
        EXPECT_EQ(65535u, At<std::uint32_t>(file, 16));
        EXPECT_EQ(1u, At<std::uint32_t>(file, 20));
        // The offset walks over the records: 24 + 76 = 100, then + 128016 = 128116, then + 16 =
        // 128132, which must be the size of the file.
        std::size_t at = 24;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            SCOPED_TRACE(i);
            // A long frame is cut to 128000 bytes. Its record states both lengths, 128000 kept and
            // 130000 original, so a reader can see the cut.
            const std::size_t kept = frames[i].length < 128000 ? frames[i].length : 128000;
            EXPECT_EQ(static_cast<std::uint32_t>(frames[i].timestamp / 1000000000LL), At<std::uint32_t>(file, at));
            EXPECT_EQ(c.fractions[i], At<std::uint32_t>(file, at + 4));
            EXPECT_EQ(kept, At<std::uint32_t>(file, at + 8));
            EXPECT_EQ(frames[i].length, At<std::uint32_t>(file, at + 12));
            ASSERT_LE(at + 16 + kept, file.size());
            EXPECT_TRUE(std::equal(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(kept), file.begin() + static_cast<std::ptrdiff_t>(at + 16)));
            at += 16 + kept;
        }
        EXPECT_EQ(at, file.size());
    }

    // A new writer on the same path replaces the file: the header alone is left.
    PCAPWriter(path, PCAPPrecision::Micro).close();
    EXPECT_EQ(24u, ReadFile(path).size());
    std::remove(path.c_str());
}

// The seconds and the fraction of a record (its first 8 bytes, little-endian) for each timestamp:
// the timestamp is split with floor division, so the fraction always counts upwards from the
// second below the timestamp, before the epoch too.
TEST(PCAPWriterTest, TimestampsSplitIntoSecondsAndAnUpwardFraction)
{
    struct Case {
        long long timestamp;
        const char* micro; ///< ts_sec, ts_usec
        const char* nano;  ///< ts_sec, ts_nsec
    };
    // For -1 the second is -1 and the fraction 999999999 ns, or 999999 in microseconds;
    // -1500000000 is second -2 plus half a second. At the largest value the 9223372036 seconds
    // exceed 32 bits, and only the low 32 bits are stored: 633437444, or 04 7d c1 25.
    const std::vector<Case> cases = {
        {0, "00 00 00 00 00 00 00 00", "00 00 00 00 00 00 00 00"},
        {999, "00 00 00 00 00 00 00 00", "00 00 00 00 e7 03 00 00"},
        {2500000000LL, "02 00 00 00 20 a1 07 00", "02 00 00 00 00 65 cd 1d"},
        {1700000000123456789LL, "00 f1 53 65 40 e2 01 00", "00 f1 53 65 15 cd 5b 07"},
        {-1, "ff ff ff ff 3f 42 0f 00", "ff ff ff ff ff c9 9a 3b"},
        {-999, "ff ff ff ff 3f 42 0f 00", "ff ff ff ff 19 c6 9a 3b"},
        {-1001, "ff ff ff ff 3e 42 0f 00", "ff ff ff ff 17 c6 9a 3b"},
        {-1000000000LL, "ff ff ff ff 00 00 00 00", "ff ff ff ff 00 00 00 00"},
        {-1500000000LL, "fe ff ff ff 20 a1 07 00", "fe ff ff ff 00 65 cd 1d"},
        {std::numeric_limits<long long>::min(), "fb 82 3e da 48 37 02 00", "fb 82 3e da 00 f2 a7 08"},
        {std::numeric_limits<long long>::max(), "04 7d c1 25 f7 0a 0d 00", "04 7d c1 25 ff d7 f2 32"},
    };
    const std::string path = ::testing::TempDir() + "pcap_writer_timestamps.pcap";
    const unsigned char byte = 0x5a;
    for (PCAPPrecision precision : {PCAPPrecision::Micro, PCAPPrecision::Nano}) {
        {
            PCAPWriter writer(path, precision);
            for (const Case& c : cases)
                writer.write(c.timestamp, &byte, 1);
            writer.close();
        }
        const std::vector<unsigned char> file = ReadFile(path);
        // Each record takes 17 bytes, 16 of header and one of data, so record i starts at 24 + i *
        // 17.
        ASSERT_EQ(24 + cases.size() * 17, file.size());
        for (std::size_t i = 0; i < cases.size(); ++i) {
            SCOPED_TRACE(cases[i].timestamp);
            const auto record = file.begin() + static_cast<std::ptrdiff_t>(24 + i * 17);
            EXPECT_EQ(precision == PCAPPrecision::Micro ? cases[i].micro : cases[i].nano,
                      pvtest::ToHex(std::string(record, record + 8)));
            EXPECT_EQ("01 00 00 00 01 00 00 00 5a", pvtest::ToHex(std::string(record + 8, record + 17)));
        }
    }
    std::remove(path.c_str());
}

TEST(PCAPWriterTest, FailuresAreReportedWithThePath)
{
    // The writer does not create directories, so the opening fails and the constructor throws.
    const std::string missing = ::testing::TempDir() + "no-such-directory/capture.pcap";
    try {
        PCAPWriter writer(missing, PCAPPrecision::Micro);
        ADD_FAILURE() << "opened " << missing;
    } catch (const API::PrivateExceptions::InvalidArgumentException& error) {
        EXPECT_EQ("Invalid argument: Could not open " + missing, std::string(error.what()));
    }

    // A full device takes the buffered bytes; the flush at the close fails.
    PCAPWriter writer("/dev/full", PCAPPrecision::Nano);
    const unsigned char byte = 0;
    // The byte only enters the buffer, so no error shows yet. A caller has to call close() to
    // learn whether the data was really written.
    writer.write(0, &byte, 1);
    try {
        writer.close();
        ADD_FAILURE() << "closed /dev/full";
    } catch (const API::PrivateExceptions::SystemError& error) {
        EXPECT_EQ("System error: /dev/full: " + std::string(std::strerror(ENOSPC)), std::string(error.what()));
    }
}

} // namespace
