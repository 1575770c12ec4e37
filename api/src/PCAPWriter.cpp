#include "PCAPWriter.h"

#include <cerrno>
#include <cstring>

#include "Exception.h"
#include "FileOpening.h"

namespace API {
namespace Detail {

namespace {

constexpr long long kNanosecondsPerSecond = 1000000000LL;

/// The error of a file operation that failed with `error` (an errno value).
PrivateExceptions::SystemError FileError(const std::string& path, int error)
{
    return PrivateExceptions::SystemError(path + ": " + std::strerror(error));
}

template <class T>
unsigned char* Store(unsigned char* at, T value)
{
    std::memcpy(at, &value, sizeof value);
    return at + sizeof value;
}

} // namespace

PCAPWriter::PCAPWriter(const std::string& path, PCAPPrecision precision) : mPrecision(precision), mPath(path)
{
    mFile = OpenNamedFile(path, "wbe"); // "e": close-on-exec
    if (mFile == nullptr)
        throw PrivateExceptions::InvalidArgumentException("Could not open " + path);
    unsigned char header[24];
    unsigned char* at = header;
    at = Store<std::uint32_t>(at, precision == PCAPPrecision::Nano ? 0xa1b23c4du : 0xa1b2c3d4u);
    at = Store<std::uint16_t>(at, 2);     // major version
    at = Store<std::uint16_t>(at, 4);     // minor version
    at = Store<std::int32_t>(at, 0);      // time zone offset
    at = Store<std::uint32_t>(at, 0);     // timestamp accuracy
    at = Store<std::uint32_t>(at, 65535); // snapshot length
    Store<std::uint32_t>(at, 1);          // link type: Ethernet
    try {
        put(header, sizeof header);
    } catch (...) {
        std::fclose(mFile);
        mFile = nullptr;
        throw;
    }
}

PCAPWriter::~PCAPWriter()
{
    if (mFile != nullptr)
        std::fclose(mFile);
}

void PCAPWriter::write(long long timestamp, const unsigned char* data, unsigned int length)
{
    const std::uint32_t kept = length < kRecordLimit ? length : kRecordLimit;
    // Floor division: a timestamp before the epoch gets the second below it and a fraction in
    // 0..999999999 counted upwards, as every reader expects; -1.5 s is -2 s + 0.5 s.
    long long seconds = timestamp / kNanosecondsPerSecond;
    long long fraction = timestamp % kNanosecondsPerSecond;
    if (fraction < 0) {
        fraction += kNanosecondsPerSecond;
        --seconds;
    }
    unsigned char header[16];
    unsigned char* at = header;
    at = Store<std::uint32_t>(at, static_cast<std::uint32_t>(seconds));
    at = Store<std::uint32_t>(at, static_cast<std::uint32_t>(mPrecision == PCAPPrecision::Nano ? fraction
                                                                                               : fraction / 1000));
    at = Store<std::uint32_t>(at, kept);
    Store<std::uint32_t>(at, length);
    put(header, sizeof header);
    put(data, kept);
}

void PCAPWriter::close()
{
    std::FILE* file = mFile;
    mFile = nullptr;
    if (file == nullptr)
        return;
    int error = 0;
    if (std::fflush(file) != 0)
        error = errno;
    if (std::fclose(file) != 0 && error == 0)
        error = errno;
    if (error != 0)
        throw FileError(mPath, error);
}

void PCAPWriter::put(const void* bytes, std::size_t size)
{
    if (size != 0 && std::fwrite(bytes, 1, size, mFile) != size)
        throw FileError(mPath, errno);
}

} // namespace Detail
} // namespace API
