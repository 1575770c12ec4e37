/*
 * Keeps one captured packet in memory, its timestamp and its bytes, and answers from there without
 * asking the server. The length and the hexadecimal text are derived from the bytes at each call.
 */
#include "CapturedFrame.h"

#include <utility>

#include "DataSize.h"
#include "StringUtils.h"

namespace API {

// The bytes come by value and are moved into the member, so a caller that hands over a temporary
// pays for no copy.
CapturedFrame::CapturedFrame(AbstractObject& parent, long long timestamp, std::vector<uint8_t> bytes)
    : AbstractObject(parent, "CapturedFrame"), mTimestamp(timestamp), mBytes(std::move(bytes))
{
}

CapturedFrame::~CapturedFrame() = default;

bool CapturedFrame::Initialize()
{
    RegisterAttribute("Length", [this] { return DataSize(static_cast<int64_t>(LengthGet())); });
    RegisterAttribute("Timestamp", &CapturedFrame::TimestampGet);
    RegisterAttribute("Bytes", &CapturedFrame::BytesGet);
    return AbstractObject::Initialize();
}

bool CapturedFrame::Finalize()
{
    return AbstractObject::Finalize();
}

long long CapturedFrame::TimestampGet() const noexcept
{
    return mTimestamp;
}

// Refers to the frame's own buffer: the reference must not outlive the frame.
const std::vector<uint8_t>& CapturedFrame::BufferGet() const noexcept
{
    return mBytes;
}

std::size_t CapturedFrame::LengthGet() const noexcept
{
    return mBytes.size();
}

std::string CapturedFrame::BytesGet() const
{
    return ToHexString(mBytes);
}

} // namespace API
