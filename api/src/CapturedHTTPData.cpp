/*
 * Downloads what an HTTP client captured once, during construction, and serves the size, the
 * contents and the saved file from that local copy.
 */
#include "CapturedHTTPData.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "DataSize.h"
#include "Exception.h"
#include "FileOpening.h"
#include "HTTPClient.h"
#include "HTTPRequests.h"

namespace API {

namespace {

// Lets HttpBytesGet return a reference even when mBytes is null; that case then reads as an empty
// capture.
const std::string kNoBytes;

/// The error of a file operation that failed with `error` (an errno value).
PrivateExceptions::SystemError FileError(const std::string& fileName, int error)
{
    return PrivateExceptions::SystemError(fileName + ": " + std::strerror(error));
}

} // namespace

// The request is sent while the members are set up, so when it throws no object comes into being.
CapturedHTTPData::CapturedHTTPData(HTTPClient& client)
    : AbstractObject(client, "CapturedHTTPData"),
      mBytes(new std::string(client.send<Korvanta::Communication::HTTP::Client::GetCapture>()))
{
}

CapturedHTTPData::~CapturedHTTPData() = default;

bool CapturedHTTPData::Initialize()
{
    RegisterAttribute("Size", [this] { return DataSize(static_cast<int64_t>(HttpSizeGet())); });
    return AbstractObject::Initialize();
}

bool CapturedHTTPData::Finalize()
{
    return AbstractObject::Finalize();
}

std::size_t CapturedHTTPData::HttpSizeGet() const
{
    return HttpBytesGet().size();
}

const std::string& CapturedHTTPData::HttpBytesGet() const
{
    return mBytes ? *mBytes : kNoBytes;
}

void CapturedHTTPData::HttpBytesSave(const std::string& fileName)
{
    const std::string& bytes = HttpBytesGet();
    // Mode "w" empties an existing file, and "b" keeps the bytes from newline translation.
    std::FILE* file = Detail::OpenNamedFile(fileName, "wbe"); // "e": close-on-exec
    if (file == nullptr)
        throw FileError(fileName, errno);
    // An empty capture skips the write and leaves an empty file. A short count is a failure, even
    // if part of the data was written.
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
        // Kept before fclose, which may overwrite errno.
        const int error = errno;
        std::fclose(file);
        throw FileError(fileName, error);
    }
    // Buffered bytes may reach the disk only now, so a full disk can show up here first.
    if (std::fclose(file) != 0)
        throw FileError(fileName, errno);
}

} // namespace API
