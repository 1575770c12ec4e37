#include "FileLogChannel.h"

#include <exception>
#include <iostream>

namespace API {
namespace Logging {
namespace Channel {

FileLogChannel::FileLogChannel(const std::string& fileName)
    : m_fileName(fileName)
    , m_file(fileName, std::ios::out | std::ios::app)
{
}

FileLogChannel::~FileLogChannel()
{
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
        m_file.open(fileName, std::ios::out | std::ios::app);
        if (m_file.is_open())
            m_file.clear();
    }
    m_fileName = fileName;
}

void FileLogChannel::CloseLogFile()
{
    if (!m_file.is_open())
        return;
    m_file.flush();
    m_file.close();
    m_fileName.clear();
}

bool FileLogChannel::IsOpen() const
{
    return m_file.is_open();
}

void FileLogChannel::LogToChannel(const std::string& line)
{
    if (!m_file.is_open())
        return;
    m_file << line << '\n';
    m_file.flush();
}

} // namespace Channel
} // namespace Logging
} // namespace API
