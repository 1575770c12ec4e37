/*
 * Appends log lines to a file that stays open between writes. The file handle decides the state:
 * null means closed or failed to open, and lines are then dropped without an error. Changing the
 * name closes the current file before opening the next.
 */
#include "FileLogChannel.h"

#include <exception>
#include <iostream>

#include "FileOpening.h"

namespace API {
namespace Logging {
namespace Channel {

namespace {

/// Appending, and closed in programs the process starts ("e"). Null when the file cannot be opened.
std::FILE* OpenForAppending(const std::string& fileName)
{
    return Detail::OpenNamedFile(fileName, "ae");
}

} // namespace

FileLogChannel::FileLogChannel(const std::string& fileName)
    : m_fileName(fileName)
    , m_file(OpenForAppending(fileName))
{
}

FileLogChannel::~FileLogChannel()
{
    // An exception leaving a destructor would end the program, so errors are reported on stderr
    // instead.
    try {
        CloseLogFile();
    } catch (const std::exception& e) {
        std::cerr << "PacketvaneLogger::Log() : Error while closing `" << m_fileName << "' : `" << e.what()
                  << "'" << std::endl;
    } catch (...) {
        std::cerr << "PacketvaneLogger::Log() : Unknown Error while closing `" << m_fileName << "'" << std::endl;
    }
}

void FileLogChannel::SetFileName(const std::string& fileName)
{
    OpenLogFile(fileName);
}

void FileLogChannel::OpenLogFile(const std::string& fileName)
{
    CloseLogFile();
    if (!fileName.empty()) {
        m_file = OpenForAppending(fileName);
    }
    // Stored after the close, which clears the name. It is kept even when opening failed, so
    // IsOpen() tells whether the file is usable.
    m_fileName = fileName;
}

void FileLogChannel::CloseLogFile()
{
    if (m_file == nullptr)
        return;
    std::FILE* file = m_file;
    m_file = nullptr;
    std::fclose(file);
    m_fileName.clear();
}

bool FileLogChannel::IsOpen() const
{
    return m_file != nullptr;
}

void FileLogChannel::LogToChannel(const std::string& line)
{
    if (m_file == nullptr)
        return;
    std::fwrite(line.data(), 1, line.size(), m_file);
    std::fputc('\n', m_file);
    // Flushing each line hands it to the system at once, so a later crash of the process does not
    // lose it.
    std::fflush(m_file);
}

} // namespace Channel
} // namespace Logging
} // namespace API
