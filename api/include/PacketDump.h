#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "AbstractObject.h"
#include "ClientObject.h"
#include "Proxy.h"

namespace API {

class PacketvaneInterface;
class PacketvaneServer;

/// A packet dump on a traffic server: records what one port-hosting slot sends and receives,
/// reduced by a BPF filter and a snapshot length, while a thread of its own downloads the server's
/// dump into a local file ("PacketDump.DownloadPart", up to 1 MiB per request, a one-second pause
/// after an empty reply). Made and owned by its slot; its filter and snapshot length are read once
/// at creation and then kept as this object sets them. Used from the interpreter's threads, one
/// call at a time; only its own download thread runs beside them.
class PacketDump : public AbstractObject,
                   public Korvanta::RPC::ClientObject<PacketDump>,
                   public proxy::Proxiable<PacketDump>
{
public:
    class Impl;

    /// Makes the dump on the server ("PacketDump.Create" with the slot's identifier), then reads
    /// its filter and snapshot length. Blocks on the server. Throws UnsupportedFeature (info
    /// "PacketDump") without sending anything when the server does not list the command, and the
    /// remote and connection errors of the requests; when a read after the creation fails, the
    /// dump is destroyed on the server ("PacketDump.Destroy", not waited for) before the error is
    /// passed on.
    explicit PacketDump(PacketvaneInterface& slot);
    /// Stops a download that is still running, and finishes one still ending (see Stop(); errors
    /// are logged). Blocks as Stop() does; does not throw.
    ~PacketDump() override;

    /// Registers "SnapshotLength", "Filter", "Status", "Size" and "File". Does not block; may
    /// throw std::bad_alloc.
    bool Initialize() override;
    /// Stops the download as Stop() does, and finishes one still ending (a write error is logged
    /// at ERROR), then destroys the dump on the server ("PacketDump.Destroy", not waited for).
    /// Blocks as Stop() does; does not throw.
    bool Finalize() override;

    /// The kept filter. Does not block; may throw std::bad_alloc.
    std::string FilterGet() const;
    /// Sends "PacketDump.SetFilter" and keeps the text once the server took it. Blocks on the
    /// server; throws its remote and connection errors (the kept filter stays then).
    void FilterSet(const std::string& bpf);
    /// The kept snapshot length (bytes kept of each packet). Does not block; does not throw.
    int SnapshotLengthGet() const;
    /// Sends "PacketDump.SetSnapshotLength" and keeps the value once the server took it. Blocks on
    /// the server; throws its remote and connection errors (the kept value stays then).
    void SnapshotLengthSet(int length);

    /// Starts the dump and its download into the file, which is created or emptied ("wb"); does
    /// nothing while a download runs. Blocks on the server. Throws
    /// PrivateExceptions::InvalidArgumentException "Could not open <name>" for a file that cannot be
    /// opened or a name holding a NUL character (nothing is opened or sent then), the remote and
    /// connection errors of "PacketDump.Start", and std::system_error when the download thread
    /// cannot start (a "PacketDump.Stop" is sent then, not waited for). A start that the installed
    /// wait check ends (Korvanta::RPC::WaitInterruption::Interrupted) went out: the server dumps,
    /// so the dump counts as started, its download runs and Stop() stops it. A download still
    /// ending after a Stop() cut short is finished first, as a second Stop() does (its write error
    /// is logged at ERROR, not thrown); cut short in that wait, Start opens and sends nothing.
    void Start(const std::string& fileName);
    /// Stops the download: sends "PacketDump.Stop" (not waited for), waits for the download thread
    /// to end and closes the file; does nothing when no download runs. The thread ends within the
    /// rest of its one-second pause, or within 5 s of the stop when a download request is still
    /// unanswered (its late reply is then dropped). Blocks for that long at most. Throws
    /// PrivateExceptions::SystemError "<file>: <the system's reason>" when a write to the file
    /// failed (which ended the download early); the download is stopped all the same. Ends
    /// early with Korvanta::RPC::WaitInterruption::Interrupted when the installed wait check
    /// ends the wait (in Python: a signal handler's exception): the stop went out, so the dump is
    /// stopped ("Status" "Inactive"), while its download goes on ending by itself, its file still
    /// open; the next Stop() (which sends nothing then), Start() or the removal of the dump waits
    /// for that end and closes the file.
    void Stop();

    /// The file name of the last start the server took ("" before any). Does not block; may throw
    /// std::bad_alloc.
    std::string FileNameGet() const;
    /// The bytes written to the file by the running download, or by the last one (also while it
    /// still ends after a Stop() cut short). Does not block; does not throw.
    int64_t FileSizeGet() const;

    /// The slot the dump was made on, and its server. Do not block; do not throw.
    PacketvaneInterface* GetPacketvaneInterface();
    PacketvaneServer* ServerGet();

private:
    Impl& impl() const;

    PacketvaneInterface& mSlot;
    std::unique_ptr<Impl> mImpl;
};

} // namespace API
