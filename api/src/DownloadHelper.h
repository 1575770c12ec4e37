#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "OffTreeSender.h"
#include "RemoteId.h"

namespace API {

/// One running download of a packet dump: a thread that asks the server for the dump's next bytes
/// ("PacketDump.DownloadPart" at the count of bytes written so far, at most kPartLength) and
/// appends each reply, whole and unchanged, to the file; an empty reply is followed by a pause of
/// kPause. The loop ends when the stop is requested, when a request fails (logged once at ERROR)
/// or when a write fails (kept for writeError()). Only the byte count and the stop flag are shared
/// with other threads.
class DownloadHelper
{
public:
    /// The most bytes one request asks for.
    static constexpr int kPartLength = 1 << 20;
    /// The pause after an empty reply.
    static constexpr std::chrono::seconds kPause{1};
    /// How long after the stop the thread still waits for an unanswered request.
    static constexpr std::chrono::seconds kStopReplyLimit{5};

    /// Starts a thread: by default a std::thread running `body`. Replaceable for tests.
    using ThreadStarter = void (*)(std::thread& thread, std::function<void()> body);
    static ThreadStarter& Starter() noexcept;

    /// The download of the dump `dump` of the client's server into the file, which it opens
    /// (creates or empties). Does not block. Throws PrivateExceptions::InvalidArgumentException
    /// "Could not open <name>" when it cannot open the file.
    DownloadHelper(Korvanta::RPC::Client& client, Korvanta::RPC::RemoteId dump, std::string fileName);
    /// Closes the file if finish() did not; only after the thread was joined or never started.
    /// Does not throw.
    ~DownloadHelper();

    DownloadHelper(const DownloadHelper&) = delete;
    DownloadHelper& operator=(const DownloadHelper&) = delete;

    /// Starts the thread. Does not block. Throws std::system_error when the platform cannot.
    void start();
    /// Sets the stop flag; true only for the call that set it. Wakes a pausing thread. Does not
    /// block; does not throw.
    bool requestStop() noexcept;
    /// Waits, after requestStop(), until the thread has ended (see kStopReplyLimit), in slices
    /// that run the installed WaitInterruption check. Blocks; throws
    /// Korvanta::RPC::WaitInterruption::Interrupted when the check ends the wait (the thread goes
    /// on ending by itself; finish() joins it later).
    void awaitEnd();
    /// Waits for the thread to end (see kStopReplyLimit), then closes the file. Returns the first
    /// write error (empty without one). Blocks; does not throw.
    std::error_code finish() noexcept;

    /// The bytes written to the file so far. Any thread; does not block or throw.
    int64_t received() const noexcept { return mReceived.load(); }
    /// The file's name. Does not block or throw.
    const std::string& fileName() const noexcept { return mFileName; }

private:
    void run() noexcept;
    /// Waits for the reply until it comes, or until kStopReplyLimit after the stop was requested.
    template <class Reply>
    bool awaitReply(const Reply& reply) const;
    /// Writes the bytes; false (and the error kept) when not all of them were written.
    bool write(const std::string& bytes) noexcept;
    void pause();

    // The dump's requests of the download thread, which is no call of the script's.
    const Detail::OffTreeSender mDump;
    const std::string mFileName;
    std::FILE* mFile = nullptr;
    std::atomic<int64_t> mReceived{0};
    std::atomic<bool> mStopRequested{false};
    bool mEnded = false;  // the thread's body has returned; under mPauseMutex
    std::mutex mPauseMutex;
    std::condition_variable mPauseEnd;  // the stop for a pausing thread, the end for awaitEnd()
    std::error_code mWriteError;  // written by the thread, read after the join
    std::thread mThread;
};

} // namespace API
