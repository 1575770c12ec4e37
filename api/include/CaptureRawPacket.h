#pragma once

#include <memory>
#include <string>

#include "Capture.h"
#include "ClientObject.h"
#include "Proxy.h"

namespace API {

class PacketvanePort;

/// A capture of the raw frames a port receives, recorded on the port's traffic server through a
/// BPF filter. It records nothing until Start(); its one result snapshot downloads the frames
/// and saves them as pcap files. Made and owned by the port (PacketvanePort::RxCaptureBasicAdd).
/// The client keeps no record of whether the capture runs. Used from the interpreter's threads,
/// one call at a time.
class CaptureRawPacket : public Capture,
                         public Korvanta::RPC::ClientObject<CaptureRawPacket>,
                         public proxy::Proxiable<CaptureRawPacket>
{
public:
    class Impl;

    /// Makes the capture on the port's server ("Capture.Add" with the port's identifier). Blocks
    /// on the server; throws its remote and connection errors (nothing is left behind then).
    explicit CaptureRawPacket(PacketvanePort& port);
    /// Releases what Finalize() did not (the snapshot's teardown included), without destroying the
    /// capture on the server. Blocks while the snapshot clears; does not throw.
    ~CaptureRawPacket() override;

    /// Registers "Filter", then applies the empty filter ("Capture.SetFilter" with ""). Blocks on
    /// the server; throws its errors (the port then drops the new capture).
    bool Initialize() override;
    /// Drops the result snapshot (which clears the server's frames, waiting), then destroys the
    /// capture on the server ("Capture.Destroy", not waited for; failures ignored). Blocks while
    /// the snapshot clears; does not throw.
    bool Finalize() override;

    /// Sends the BPF text unchanged ("Capture.SetFilter") and keeps it once the server accepted
    /// it. Blocks on the server; throws its errors (a ConfigError for a text it cannot compile),
    /// the filter held staying as it was.
    void FilterSet(const std::string& bpf) override;
    /// The filter text last accepted; empty at first. Sends nothing; may throw std::bad_alloc.
    std::string FilterGet() const override;
    /// "Capture_<identifier>.out", the file the server keeps. Sends nothing; may throw
    /// std::bad_alloc.
    std::string FileNameRemoteGet() override;
    /// Sends "Capture.Start"; once it went out, also when the call is cut short in its wait
    /// (Ctrl-C or a handler's exception), the result snapshot, when it exists, drops its frames and
    /// counters; then it clears the server's (CaptureResultSnapshot::Clear, which sends
    /// "Capture.Clear"). Blocks on the server; throws its errors (the snapshot is not emptied when
    /// the start fails).
    void Start() override;
    /// Sends "Capture.Stop". Blocks on the server; throws its errors.
    void Stop() override;
    /// The result snapshot: the first call makes it, which downloads the status and every frame;
    /// later calls return the same object and send nothing (the capture keeps ownership). Blocks
    /// on the server on the first call; throws the errors of the download, and the next call
    /// starts over.
    CaptureResultSnapshot& ResultGet() override;

private:
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
