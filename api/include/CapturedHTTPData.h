#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "AbstractObject.h"
#include "Proxy.h"

namespace API {

class HTTPClient;

/// The HTTP data, header and body, that the traffic server captured for an HTTP client: fetched
/// once when the object is made and kept unchanged (any bytes, zero bytes included). Made and
/// owned by the client (HTTPClient::CaptureGet, which replaces an earlier one). Used from the
/// interpreter's threads, one call at a time.
class CapturedHTTPData : public AbstractObject, public proxy::Proxiable<CapturedHTTPData>
{
public:
    /// Fetches the capture ("HTTP.Client.GetCapture" with the client's identifier). Blocks on the
    /// server; throws its remote and connection errors, and no object comes into being.
    explicit CapturedHTTPData(HTTPClient& client);
    /// Sends nothing; does not throw.
    ~CapturedHTTPData() override;

    /// Registers "Size", the number of bytes held. Does not block; may throw std::bad_alloc.
    bool Initialize() override;
    /// Sends nothing; the bytes go with the destructor. Does not throw.
    bool Finalize() override;

    /// The number of bytes held. Does not block; does not throw.
    std::size_t HttpSizeGet() const;
    /// The bytes held, valid while the object lives. Does not block; does not throw.
    const std::string& HttpBytesGet() const;
    /// Writes exactly the bytes held into the file, creating it or replacing its content. Blocks
    /// on the file system. Throws PrivateExceptions::SystemError "<file>: <the system's reason>"
    /// when the file cannot be opened, written or closed; a name holding a NUL character opens
    /// nothing and gives "<file>: Invalid argument".
    void HttpBytesSave(const std::string& fileName);

private:
    std::unique_ptr<std::string> mBytes;
};

} // namespace API
