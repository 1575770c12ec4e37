#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace API {
namespace Detail {

/// The timestamp resolution of a pcap file.
enum class PCAPPrecision {
    Micro = 0, ///< microseconds (magic number 0xa1b2c3d4)
    Nano = 1,  ///< nanoseconds (magic number 0xa1b23c4d)
};

/// Writes frames into a classic pcap file (one 24-byte global header, then a 16-byte record header
/// and the data of each frame), integers in the machine's byte order, link type Ethernet. A record
/// holds at most 128000 bytes of a frame; the global header announces a snapshot length of 65535.
/// Not copied; one thread at a time.
class PCAPWriter
{
public:
    /// The most frame bytes one record holds.
    static constexpr std::uint32_t kRecordLimit = 128000;

    /// Creates (or truncates) the file and writes the global header. Blocks on the file system.
    /// Throws PrivateExceptions::InvalidArgumentException "Could not open <path>" when the file
    /// cannot be opened, PrivateExceptions::SystemError "<path>: <reason>" when the header cannot
    /// be written (the file is closed then).
    PCAPWriter(const std::string& path, PCAPPrecision precision);
    /// Closes the file if close() did not; errors are not reported then. Does not throw.
    ~PCAPWriter();

    PCAPWriter(const PCAPWriter&) = delete;
    PCAPWriter& operator=(const PCAPWriter&) = delete;

    /// Appends the record of a frame of `length` bytes at `data` captured at `timestamp` ns. The
    /// record holds the second at or below the timestamp and the fraction above it (0 to 999999
    /// µs, or 0 to 999999999 ns), before the epoch as well.
    /// Blocks on the file system. Throws PrivateExceptions::SystemError "<path>: <reason>" when
    /// the record cannot be written.
    void write(long long timestamp, const unsigned char* data, unsigned int length);
    /// Flushes and closes the file. Blocks on the file system. Throws
    /// PrivateExceptions::SystemError "<path>: <reason>" when either step fails (the file is
    /// closed all the same).
    void close();

private:
    void put(const void* bytes, std::size_t size);

    PCAPPrecision mPrecision;
    std::string mPath;
    std::FILE* mFile = nullptr;
};

} // namespace Detail
} // namespace API
