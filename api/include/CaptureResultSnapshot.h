#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "AbstractRefreshableResult.h"
#include "CaptureRecords.h"
#include "Proxy.h"
#include "RefreshableResultImpl.h"

namespace API {

class CaptureRawPacket;
class CapturedFrame;

/// The client-side copy of one capture's results: the status counters the server reported at the
/// last single refresh, and every frame downloaded so far (held as CapturedFrame children, in
/// download order). Made by CaptureRawPacket::ResultGet() only, which downloads at once; owned by
/// the capture but not among its children, so a refresh of the capture or the port does not
/// reach it. A refresh fetches only the frames not yet held, at most 1000 per request; a bulk
/// refresh of the snapshots of one server sends one "Capture.GetFrames/Batch" when the server
/// lists it (at most 1000 frames each, no status). Used from the interpreter's threads, one call
/// at a time.
class CaptureResultSnapshot
    : public AbstractRefreshableResult,
      private RefreshableResultImpl<CaptureResultSnapshot, Korvanta::Communication::Capture::GetFrames>,
      public proxy::Proxiable<CaptureResultSnapshot>
{
    friend class RefreshableResultImpl<CaptureResultSnapshot, Korvanta::Communication::Capture::GetFrames>;

public:
    class Impl;
    using Batch = RefreshableResultImpl<CaptureResultSnapshot, Korvanta::Communication::Capture::GetFrames>::Batch;

    /// The snapshot of the capture, downloaded once (see RefreshImpl()). Blocks on the server;
    /// throws the remote and connection errors of the download, and nothing is left behind then.
    explicit CaptureResultSnapshot(CaptureRawPacket& capture);
    /// Frees what Finalize() did not, sending nothing. Does not throw.
    ~CaptureResultSnapshot() override;

    /// Registers "PacketCount", "ByteCount", "ErrorCount", "Active for", "Pcap.LastFileName",
    /// "State" and "Refresh.Timestamp". Does not block; may throw std::bad_alloc.
    bool Initialize() override;
    /// Clears the server's frames ("Capture.Clear", waited for; a failure is logged, not passed
    /// on), then frees the frames; the counters and the save path go with the destructor. Blocks
    /// on the server; does not throw.
    bool Finalize() override;
    /// The single refresh: "Capture.GetStatus"; then, while the server's PacketCount exceeds the
    /// frames held, "Capture.GetFrames" for the next at most 1000 of them; then "Capture.GetStatus"
    /// again, whose counters replace those held. A reply without frames while frames remain ends
    /// the download (logged at WARNING); the next refresh asks again. Blocks on the server; throws
    /// its remote and connection errors (frames of earlier chunks stay, the counters stay as they
    /// were), and the RPC layer's error for a status whose two lists differ in length.
    void RefreshImpl() override;

    /// The counters of the last single refresh: captured frames, bytes, frames with a wrong CRC,
    /// and the capture's duration (ns). Do not block; throw PrivateExceptions::CounterUnavailable
    /// when the counters lack the value (after Clear(), until the next single refresh).
    long long PacketCountGet() const;
    long long ByteCountGet() const;
    long long ErrorCountGet() const;
    long long CaptureDurationGet() const;
    /// The capture's state: "unknown", "unavailable", "inactive", "active", or "invalid" for any
    /// other code. Does not block; throws as the counters.
    std::string StateNameGet() const;

    /// The frames held, in download order (the snapshot keeps ownership; a Clear(), the capture's
    /// Start() or its removal deletes them). Does not block; may throw std::bad_alloc.
    std::vector<CapturedFrame*> FramesGet();
    /// The frame at `index`, counted from 0 in download order. Does not block; throws
    /// PrivateExceptions::OutOfRange for an index at or past the number held.
    CapturedFrame* FramesGetByIndex(std::size_t index);
    /// The server time (ns) of the last frames reply; 0 before the first. Does not block; does
    /// not throw.
    long long RefreshTimestampGet() const noexcept;
    /// The path of the last successful pcap save; empty before one. Does not block; does not
    /// throw.
    const std::string& PcapLastFileNameGet() const noexcept;

    /// Drops the frames held, then clears the server's ("Capture.Clear", waited for), then empties
    /// the counters: once the request went out, also when the call is cut short in its wait
    /// (Ctrl-C or a handler's exception). The refresh timestamp and the last save path stay.
    /// Blocks on the server; throws its errors (the frames are gone already, the counters stay
    /// then).
    void Clear();

    /// Write the frames held, in download order, to a new pcap file at `path` (replacing one
    /// there), with microsecond or nanosecond timestamps; the path becomes PcapLastFileNameGet()
    /// once the file is complete. Send nothing. Block on the file system. Throw
    /// PrivateExceptions::InvalidArgumentException "Could not open <path>" when the file cannot be
    /// opened (also for a path holding a NUL character, which opens nothing),
    /// PrivateExceptions::SystemError "<path>: <reason>" when writing, flushing or closing it
    /// fails; the last save path stays as it was then.
    void PcapSave(std::string path);
    void PcapNanoSave(std::string path);

    /// Appends the capture's identifier, the number of frames held as the offset and 1000 as the
    /// count to a bulk refresh. Does not block; may throw std::bad_alloc.
    void AppendToBatch(Batch& batch);
    /// Appends the frames of one bulk-refresh reply, in order, and takes its timestamp. Does not
    /// block; may throw std::bad_alloc.
    void AcceptResult(const Korvanta::Communication::Capture::CaptureResult& result);

private:
    friend class CaptureRawPacket;

    /// Drops the frames and empties the counters, sending nothing: the capture's start went out.
    /// Does not block; does not throw.
    void Empty() noexcept;

    std::unique_ptr<Impl> mImpl;
};

} // namespace API
