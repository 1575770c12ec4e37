#include "PacketDump.h"

#include <memory>
#include <stdexcept>
#include <system_error>

#include "CreatedOnSlot.h"
#include "DataSize.h"
#include "DownloadHelper.h"
#include "Engagement.h"
#include "Exception.h"
#include "Logger.h"
#include "PacketDumpRequests.h"
#include "PacketvaneInterface.h"
#include "PhysicalInterface.h"
#include "SendThenKeep.h"
#include "WaitEndedAfterSending.h"
#include "WaitInterruption.h"

namespace API {

namespace PacketDumpRequests = Korvanta::Communication::PacketDump;

class PacketDump::Impl
{
public:
    Impl(PacketDump& dump, std::string bpf, int length) : owner(dump), filter(std::move(bpf)), snapshotLength(length) {}

    /// Starts the dump and its download into the file; nothing while a download runs. The rest of
    /// a download whose stop was cut short ends first (its write error is logged): a wait for it
    /// that the installed check ends leaves it ending, and nothing is opened or sent. A wait for
    /// the start that ended early (the installed check, a deadline) comes after the request went out: the server
    /// dumps, so the download starts too while the dump lives (`starting`, the call's use of it),
    /// and the interruption goes on.
    void start(const std::string& name, const Detail::Engagement& starting)
    {
        if (download)
            return;
        const std::string failure = finishEnding(true);
        if (!failure.empty())
            KORVANTA_LOG(Korvanta::Logging::ERROR) << "PacketDump: " << failure;
        auto helper = std::make_unique<DownloadHelper>(owner.getClient(), owner.getRemoteId(), name);
        try {
            owner.send<PacketDumpRequests::Start>();
        } catch (...) {
            if (!Detail::WaitEndedAfterSending())
                throw;
            if (starting.Lives()) {
                try {
                    begin(std::move(helper), name);
                } catch (...) {
                    // The stop went out already; the interruption is what the caller hears of.
                }
            }
            throw;
        }
        begin(std::move(helper), name);
    }

    /// Starts the download of a dump the server runs and keeps it; a download that cannot start
    /// stops the dump (without waiting) before the error goes on.
    void begin(std::unique_ptr<DownloadHelper> helper, const std::string& name)
    {
        try {
            helper->start();
        } catch (...) {
            owner.send_cleanup<PacketDumpRequests::Stop>();
            throw;
        }
        download = std::move(helper);
        fileName = name;
    }

    /// Stops the dump and its download; the write error that ended the download, if any, is
    /// thrown once the file is closed. The stop request stops the dump: from then on it is
    /// stopped (no download runs), also when the wait for the download's end is cut short. An
    /// interruptible stop runs the installed wait check while it waits for that end, and throws
    /// WaitInterruption::Interrupted when the check ends the wait; the download is left ending
    /// (`ending`), and the next stop, start or the removal finishes it. A stop when no download
    /// runs finishes such a download, sending nothing.
    void stop(bool interruptible)
    {
        if (download) {
            if (download->requestStop())
                owner.send_no_return<PacketDumpRequests::Stop>();
            ending = std::move(download);
        }
        const std::string failure = finishEnding(interruptible);
        if (!failure.empty())
            throw PrivateExceptions::SystemError(failure);
    }

    /// Waits for the end of the download whose stop went out, closes its file and keeps its count;
    /// nothing without one. Returns the write error that ended it as "<file>: <reason>" (empty
    /// without one). Interruptible: as stop(), the download then left ending.
    std::string finishEnding(bool interruptible)
    {
        if (!ending)
            return std::string();
        if (interruptible)
            ending->awaitEnd();
        const std::unique_ptr<DownloadHelper> done = std::move(ending);
        const std::error_code error = done->finish();
        lastSize = done->received();
        return error ? done->fileName() + ": " + error.message() : std::string();
    }

    int64_t size()
    {
        if (download)
            lastSize = download->received();
        else if (ending)
            lastSize = ending->received();
        return lastSize;
    }

    PacketDump& owner;
    int64_t lastSize = 0;
    std::string filter;
    int snapshotLength;
    std::string fileName;
    std::unique_ptr<DownloadHelper> download;
    // A download whose stop went out and whose thread may still run (its stop's wait was cut short).
    std::unique_ptr<DownloadHelper> ending;
};

PacketDump::PacketDump(PacketvaneInterface& slot)
    : AbstractObject(slot, "PacketDump"),
      Korvanta::RPC::ClientObject<PacketDump>(slot.getClient(), Detail::CreatedOnSlot<PacketDumpRequests::Create>(slot, "PacketDump")),
      mSlot(slot)
{
    try {
        std::string filter = send<PacketDumpRequests::GetFilter>();
        const int length = send<PacketDumpRequests::GetSnapshotLength>();
        mImpl.reset(new Impl(*this, std::move(filter), length));
    } catch (...) {
        // The server object is made already: nothing will own it (unless a handler run by the
        // wait removed what the dump hangs from).
        if (Korvanta::RPC::WaitInterruption::ObjectsMayBeTouched())
            send_cleanup<PacketDumpRequests::Destroy>();
        throw;
    }
}

PacketDump::~PacketDump()
{
    if (!mImpl)
        return;
    try {
        mImpl->stop(false);
    } catch (const std::exception& error) {
        KORVANTA_LOG(Korvanta::Logging::ERROR) << "PacketDump: " << error.what();
    } catch (...) {
    }
}

PacketDump::Impl& PacketDump::impl() const
{
    if (!mImpl)
        throw std::logic_error("PacketDump used after Finalize()");
    return *mImpl;
}

bool PacketDump::Initialize()
{
    const PacketDump& self = *this;
    RegisterAttribute("SnapshotLength", &PacketDump::SnapshotLengthGet);
    RegisterAttribute("Filter", &PacketDump::FilterGet);
    RegisterAttribute("Status", [&self] { return std::string(self.impl().download ? "Active" : "Inactive"); });
    RegisterAttribute("Size", [&self] { return DataSize(self.FileSizeGet()); });
    RegisterAttribute("File", &PacketDump::FileNameGet);
    return AbstractObject::Initialize();
}

bool PacketDump::Finalize()
{
    if (mImpl) {
        try {
            mImpl->stop(false);
        } catch (const std::exception& error) {
            KORVANTA_LOG(Korvanta::Logging::ERROR) << "PacketDump: " << error.what();
        }
        send_cleanup<PacketDumpRequests::Destroy>();
    }
    return AbstractObject::Finalize();
}

std::string PacketDump::FilterGet() const
{
    return impl().filter;
}

void PacketDump::FilterSet(const std::string& bpf)
{
    Detail::SendThenKeep<PacketDumpRequests::SetFilter>(*this, impl().filter, bpf);
}

int PacketDump::SnapshotLengthGet() const
{
    return impl().snapshotLength;
}

void PacketDump::SnapshotLengthSet(int length)
{
    Detail::SendThenKeep<PacketDumpRequests::SetSnapshotLength>(*this, impl().snapshotLength, length);
}

void PacketDump::Start(const std::string& fileName)
{
    // The file is opened (and emptied) before the request goes: a refused call must not touch it.
    const Detail::Engagement starting(*this);
    impl().start(fileName, starting);
}

void PacketDump::Stop()
{
    // The wait for the download's end is no request: the dump says itself that it waits.
    const Detail::Engagement stopping(*this);
    impl().stop(true);
}

std::string PacketDump::FileNameGet() const
{
    return impl().fileName;
}

int64_t PacketDump::FileSizeGet() const
{
    return impl().size();
}

PacketvaneInterface* PacketDump::GetPacketvaneInterface()
{
    return &mSlot;
}

PacketvaneServer* PacketDump::ServerGet()
{
    return mSlot.GetPhysicalInterface()->GetPacketvaneServer();
}

} // namespace API
