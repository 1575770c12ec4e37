#include "CaptureResultSnapshot.h"

#include <typeinfo>
#include <utility>

#include "CaptureRawPacket.h"
#include "CaptureRequests.h"
#include "CapturedFrame.h"
#include "ChildObjects.h"
#include "DataSize.h"
#include "Duration.h"
#include "Engagement.h"
#include "Exception.h"
#include "Logger.h"
#include "PCAPWriter.h"
#include "RefreshFunctions.h"
#include "ReleaseChildrenOf.h"
#include "SendThenKeep.h"

namespace API {

namespace CaptureRequests = Korvanta::Communication::Capture;
using Korvanta::Communication::Capture::StatusInfoId;

class CaptureResultSnapshot::Impl
{
public:
    /// The most frames one request asks for.
    enum { kChunk = 1000 };

    Impl(CaptureRawPacket& source, CaptureResultSnapshot& self) : capture(source), owner(self) {}

    CaptureRawPacket& capture;
    CaptureResultSnapshot& owner;
    ChildObjects<CapturedFrame> frames;
    CaptureRequests::Status status;
    std::string lastSavePath;
    long long refreshTimestamp = 0;
    /// The number of frames held: the offset of the next download.
    long long held = 0;

    /// Appends the frames of a reply, in order, and takes its timestamp.
    void take(const CaptureRequests::CaptureResult& reply)
    {
        for (const CaptureRequests::FrameInfo& frame : reply.frames) {
            frames.Add(new CapturedFrame(owner, frame.timestamp, frame.data));
            ++held;
        }
        refreshTimestamp = reply.timestamp;
    }

    void dropFrames() noexcept
    {
        frames.Clear();
        held = 0;
    }

    long long read(StatusInfoId id) const
    {
        const auto found = status.find(id);
        if (found == status.end())
            throw PrivateExceptions::CounterUnavailable(id);
        return *found;
    }

    void save(const std::string& path, Detail::PCAPPrecision precision)
    {
        Detail::PCAPWriter writer(path, precision);
        for (CapturedFrame* frame : frames.Get()) {
            const std::vector<uint8_t>& bytes = frame->BufferGet();
            writer.write(frame->TimestampGet(), bytes.data(), static_cast<unsigned int>(bytes.size()));
        }
        writer.close();
        lastSavePath = path;
    }
};

CaptureResultSnapshot::CaptureResultSnapshot(CaptureRawPacket& capture)
    : AbstractRefreshableResult(capture, "CaptureResult")
{
    Detail::RegisterRefreshFunction(
        typeid(CaptureResultSnapshot),
        &RefreshableResultImpl<CaptureResultSnapshot, CaptureRequests::GetFrames>::RefreshObjects);
    mImpl.reset(new Impl(capture, *this));
    RefreshImpl();
    // Owned through the capture's result slot only: a refresh of the capture or its port does not
    // download frames.
    capture.UnregisterChild(this);
}

CaptureResultSnapshot::~CaptureResultSnapshot() = default;

bool CaptureResultSnapshot::Initialize()
{
    RegisterAttribute("PacketCount", &CaptureResultSnapshot::PacketCountGet);
    RegisterAttribute("ByteCount", [this] { return DataSize(ByteCountGet()); });
    RegisterAttribute("ErrorCount", &CaptureResultSnapshot::ErrorCountGet);
    RegisterAttribute("Active for", [this] { return Duration(mImpl->read(StatusInfoId::Duration)); });
    RegisterAttribute("Pcap.LastFileName", [this] { return PcapLastFileNameGet(); });
    RegisterAttribute("State", &CaptureResultSnapshot::StateNameGet);
    RegisterAttribute("Refresh.Timestamp", [this] { return Duration(RefreshTimestampGet()); });
    return AbstractObject::Initialize();
}

bool CaptureResultSnapshot::Finalize()
{
    // The frames, the counters and the save path stay readable while the clear waits; the frames
    // (which wait for nothing as they go) follow it, and the rest goes with the destructor, also
    // when the clear fails (its error then reaches the owner, which logs it).
    if (mImpl) {
        mImpl->capture.send<CaptureRequests::Clear>();
        Detail::ReleaseChildrenOf(mImpl, &Impl::frames);
    }
    return AbstractObject::Finalize();
}

void CaptureResultSnapshot::RefreshImpl()
{
    Impl& impl = *mImpl;
    long long total = 0;
    {
        const CaptureRequests::Status first = impl.capture.send<CaptureRequests::GetStatus>();
        const auto count = first.find(StatusInfoId::PacketCount);
        total = count == first.end() ? 0 : *count;
    }
    for (long long remaining = total - impl.held; remaining > 0; remaining = total - impl.held) {
        const long long asked = remaining <= Impl::kChunk ? remaining : static_cast<long long>(Impl::kChunk);
        const long long offset = impl.held;
        const CaptureRequests::CaptureResult reply = impl.capture.send<CaptureRequests::GetFrames>(offset, asked);
        if (impl.held != offset) {
            // A refresh that ran during the wait (a script's signal handler) took or dropped
            // frames: this reply would repeat or skip some, so ask again from where that left off.
            continue;
        }
        if (reply.frames.empty()) {
            // Asking again would bring the same answer: the next refresh tries again.
            KORVANTA_LOG(Korvanta::Logging::WARNING)
                << "Capture " << impl.capture.getRemoteId().toString() << ": the server sent no frames from frame "
                << impl.held << " on, while " << remaining << " more were expected";
            break;
        }
        impl.take(reply);
    }
    impl.status = impl.capture.send<CaptureRequests::GetStatus>();
}

long long CaptureResultSnapshot::PacketCountGet() const
{
    return mImpl->read(StatusInfoId::PacketCount);
}

long long CaptureResultSnapshot::ByteCountGet() const
{
    return mImpl->read(StatusInfoId::ByteCount);
}

long long CaptureResultSnapshot::ErrorCountGet() const
{
    return mImpl->read(StatusInfoId::ErrorCount);
}

long long CaptureResultSnapshot::CaptureDurationGet() const
{
    return mImpl->read(StatusInfoId::Duration);
}

std::string CaptureResultSnapshot::StateNameGet() const
{
    switch (mImpl->read(StatusInfoId::State)) {
    case 0:
        return "unknown";
    case 1:
        return "unavailable";
    case 2:
        return "inactive";
    case 3:
        return "active";
    default:
        return "invalid";
    }
}

std::vector<CapturedFrame*> CaptureResultSnapshot::FramesGet()
{
    return mImpl->frames.Get();
}

CapturedFrame* CaptureResultSnapshot::FramesGetByIndex(std::size_t index)
{
    if (index >= static_cast<std::size_t>(mImpl->held))
        throw PrivateExceptions::OutOfRange();
    return mImpl->frames.At(index);
}

long long CaptureResultSnapshot::RefreshTimestampGet() const noexcept
{
    return mImpl->refreshTimestamp;
}

const std::string& CaptureResultSnapshot::PcapLastFileNameGet() const noexcept
{
    return mImpl->lastSavePath;
}

void CaptureResultSnapshot::Clear()
{
    // The frames go before the request: a refused call must not drop them, nor the offset of a
    // download under way. The counters go once the request went out, also when its wait is cut
    // short (SendThenKeep).
    Detail::Engagement::Admit(*this);
    mImpl->dropFrames();
    Detail::SendThenKeep(*this, [this] { mImpl->capture.send<CaptureRequests::Clear>(); }, [this] { mImpl->status.clear(); });
}

void CaptureResultSnapshot::Empty() noexcept
{
    mImpl->dropFrames();
    mImpl->status.clear();
}

void CaptureResultSnapshot::PcapSave(std::string path)
{
    mImpl->save(path, Detail::PCAPPrecision::Micro);
}

void CaptureResultSnapshot::PcapNanoSave(std::string path)
{
    mImpl->save(path, Detail::PCAPPrecision::Nano);
}

void CaptureResultSnapshot::AppendToBatch(Batch& batch)
{
    mImpl->capture.append_to(batch, mImpl->held, static_cast<long long>(Impl::kChunk));
}

void CaptureResultSnapshot::AcceptResult(const CaptureRequests::CaptureResult& result)
{
    mImpl->take(result);
}

} // namespace API
