#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "AbstractObject.h"
#include "Proxy.h"

namespace API {

/// One frame a capture recorded: its capture time on the server's clock and its bytes as captured,
/// without the CRC. A downloaded frame is made and owned by its CaptureResultSnapshot; a frame
/// can also be built on its own under any parent, which then does not own it. Used from the
/// interpreter's threads, one call at a time.
class CapturedFrame : public AbstractObject, public proxy::Proxiable<CapturedFrame>
{
public:
    /// A frame under `parent` (listed among its children) with its own copy of the bytes. Sends
    /// nothing; may throw std::bad_alloc.
    CapturedFrame(AbstractObject& parent, long long timestamp, std::vector<uint8_t> bytes);
    ~CapturedFrame() override;

    /// Registers "Length", "Timestamp" and "Bytes". Does not block; may throw std::bad_alloc.
    bool Initialize() override;
    /// Does nothing. Does not throw.
    bool Finalize() override;

    /// The capture time (ns, server clock). Does not block; does not throw.
    long long TimestampGet() const noexcept;
    /// The bytes. Does not block; does not throw.
    const std::vector<uint8_t>& BufferGet() const noexcept;
    /// The number of bytes. Does not block; does not throw.
    std::size_t LengthGet() const noexcept;
    /// The bytes as two lower-case hexadecimal digits each, without separators. Does not block;
    /// may throw std::bad_alloc.
    std::string BytesGet() const;

private:
    long long mTimestamp;
    std::vector<uint8_t> mBytes;
};

} // namespace API
