#include "DownloadHelper.h"

#include <cerrno>
#include <exception>
#include <optional>
#include <typeinfo>
#include <utility>

#include "Client.h"
#include "Demangle.h"
#include "Exception.h"
#include "FileOpening.h"
#include "Logger.h"
#include "PacketDumpRequests.h"

namespace API {

namespace PacketDumpRequests = Korvanta::Communication::PacketDump;

namespace {

/// How often a thread waiting for a reply looks at the stop flag.
constexpr std::chrono::milliseconds kStopCheck{50};

void StartThread(std::thread& thread, std::function<void()> body)
{
    thread = std::thread(std::move(body));
}

/// The error in flight as "<type>: <text>".
std::string CurrentErrorText()
{
    try {
        throw;
    } catch (const std::exception& error) {
        return Korvanta::RPC::Demangle(typeid(error).name()) + ": " + error.what();
    } catch (...) {
        return "unknown error";
    }
}

} // namespace

DownloadHelper::ThreadStarter& DownloadHelper::Starter() noexcept
{
    static ThreadStarter starter = &StartThread;
    return starter;
}

DownloadHelper::DownloadHelper(Korvanta::RPC::Client& client, Korvanta::RPC::RemoteId dump, std::string fileName)
    : mDump(client, dump), mFileName(std::move(fileName))
{
    mFile = Detail::OpenNamedFile(mFileName, "wbe"); // "e": close-on-exec
    if (mFile == nullptr)
        throw PrivateExceptions::InvalidArgumentException("Could not open " + mFileName);
    // Each reply goes to the file at once and whole, so that the byte count is what the file holds.
    std::setvbuf(mFile, nullptr, _IONBF, 0);
}

DownloadHelper::~DownloadHelper()
{
    if (mFile != nullptr)
        std::fclose(mFile);
}

void DownloadHelper::start()
{
    Starter()(mThread, [this] {
        run();
        {
            std::lock_guard<std::mutex> lock(mPauseMutex);
            mEnded = true;
        }
        mPauseEnd.notify_all();
    });
}

void DownloadHelper::awaitEnd()
{
    const Korvanta::RPC::WaitInterruption::Check check = Korvanta::RPC::WaitInterruption::Installed();
    if (check == nullptr || !mThread.joinable())
        return;  // finish() does the waiting
    Korvanta::RPC::WaitInterruption::PollIfDue(check);
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mPauseMutex);
            if (mPauseEnd.wait_for(lock, Korvanta::RPC::WaitInterruption::Slice, [this] { return mEnded; }))
                return;
        }
        // Nothing of this object is touched after a check that ended the wait.
        Korvanta::RPC::WaitInterruption::Poll(check);
    }
}

bool DownloadHelper::requestStop() noexcept
{
    if (mStopRequested.exchange(true))
        return false;
    {
        // Taken so that the stop cannot fall between a pausing thread's check and its wait.
        std::lock_guard<std::mutex> lock(mPauseMutex);
    }
    mPauseEnd.notify_all();
    return true;
}

std::error_code DownloadHelper::finish() noexcept
{
    if (mThread.joinable())
        mThread.join();
    std::error_code error = mWriteError;
    if (mFile != nullptr) {
        if (std::fclose(mFile) != 0 && !error)
            error = std::error_code(errno, std::generic_category());
        mFile = nullptr;
    }
    return error;
}

template <class Reply>
bool DownloadHelper::awaitReply(const Reply& reply) const
{
    std::optional<std::chrono::steady_clock::time_point> giveUp;
    for (;;) {
        const auto now = std::chrono::steady_clock::now();
        if (!giveUp && mStopRequested.load())
            giveUp = now + kStopReplyLimit;
        if (giveUp && now >= *giveUp)
            return false;
        auto until = now + kStopCheck;
        if (giveUp && *giveUp < until)
            until = *giveUp;
        if (reply.wait_until(until))
            return true;
    }
}

bool DownloadHelper::write(const std::string& bytes) noexcept
{
    if (bytes.empty()) {
        if (std::fflush(mFile) == 0)
            return true;
        mWriteError = std::error_code(errno, std::generic_category());
        return false;
    }
    errno = 0;
    const std::size_t written = std::fwrite(bytes.data(), 1, bytes.size(), mFile);
    const int reason = errno;
    mReceived.fetch_add(static_cast<int64_t>(written));
    if (written == bytes.size())
        return true;
    mWriteError = std::error_code(reason != 0 ? reason : EIO, std::generic_category());
    return false;
}

void DownloadHelper::pause()
{
    std::unique_lock<std::mutex> lock(mPauseMutex);
    mPauseEnd.wait_for(lock, kPause, [this] { return mStopRequested.load(); });
}

void DownloadHelper::run() noexcept
{
    try {
        while (!mStopRequested.load()) {
            auto reply = mDump.send_async<PacketDumpRequests::DownloadPart>(static_cast<long long>(mReceived.load()), kPartLength);
            // A reply that does not come in time after the stop is dropped: it is never written.
            if (!awaitReply(reply))
                return;
            const std::string bytes = reply.get();
            if (!write(bytes))
                return;
            if (bytes.empty())
                pause();
        }
    } catch (...) {
        try {
            KORVANTA_LOG(Korvanta::Logging::ERROR)
                << "PacketDump: the download into " << mFileName << " ended: " << CurrentErrorText();
        } catch (...) {
        }
    }
}

} // namespace API
