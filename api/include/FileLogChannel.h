#pragma once

#include "LogChannel.h"

#include <cstdio>
#include <string>

namespace API {
namespace Logging {
namespace Channel {

/// A log channel that appends each line to a file (opened with close-on-exec, so programs the
/// process starts do not inherit it). Meant for one thread at a time.
class FileLogChannel : public LogChannel
{
public:
    /// No file, closed. Does not block or throw.
    FileLogChannel() = default;

    /// Stores the name and opens the file for appending; if that fails (as for a name holding a
    /// NUL character, which opens nothing) the channel stays closed.
    /// Blocks on the file system; throws only std::bad_alloc.
    explicit FileLogChannel(const std::string& fileName);

    /// Closes the file; failures are reported on standard error, never thrown. Blocks on the
    /// file system.
    ~FileLogChannel() override;

    FileLogChannel(const FileLogChannel&) = delete;
    FileLogChannel& operator=(const FileLogChannel&) = delete;

    /// Same as OpenLogFile. Blocks on the file system; throws only std::bad_alloc.
    void SetFileName(const std::string& fileName);

    /// Closes any open file, then opens `fileName` for appending unless it is empty (a name holding
    /// a NUL character opens nothing, and the channel stays closed); the name is stored in every
    /// case. Blocks on the file system; throws only std::bad_alloc.
    void OpenLogFile(const std::string& fileName);

    /// If a file is open: flushes and closes it and clears the stored name. Otherwise nothing.
    /// Blocks on the file system; does not throw.
    void CloseLogFile();
    void Close() { CloseLogFile(); }

    /// True while a file is open. Does not block or throw.
    bool IsOpen() const override;

    /// The stored file name. Does not block; throws only std::bad_alloc.
    std::string GetFileName() const { return m_fileName; }

    /// Writes the line and a newline and flushes when a file is open; otherwise drops the line.
    /// Blocks on the file system; does not throw.
    void LogToChannel(const std::string& line) override;

private:
    std::string m_fileName;
    std::FILE* m_file = nullptr;
};

} // namespace Channel
} // namespace Logging
} // namespace API
