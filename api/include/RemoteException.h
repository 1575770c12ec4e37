#pragma once

#include <stdexcept>
#include <string>

/// Root of every error the library throws: the server the error belongs to, an error code,
/// additional information and the composed message returned by what().
class RemoteException : public std::runtime_error
{
public:
    /// Stores `server` and `code`; a TAB in `code` splits it into the code (before the first TAB)
    /// and the additional information (after it). Does not block; throws only std::bad_alloc.
    RemoteException(const std::string& server, const std::string& code);

    /// Stores the three texts. Does not block; throws only std::bad_alloc.
    RemoteException(const std::string& server, const std::string& code, const std::string& info);

    ~RemoteException() override = default;

    /// The server, then a TAB and the code if not empty, then a TAB and the info if not empty.
    /// Does not block; throws only std::bad_alloc.
    static std::string CreateExceptionString(const std::string& server, const std::string& code,
                                             const std::string& info);

    /// The stored texts. Do not block or throw.
    const std::string& GetServer() const { return m_server; }
    const std::string& GetCode() const { return m_code; }
    const std::string& GetAdditionalInfo() const { return m_additionalInfo; }

    /// The message. Does not block or throw.
    const char* what() const noexcept override { return m_message.c_str(); }

protected:
    std::string m_server;
    std::string m_code;
    std::string m_additionalInfo;
    std::string m_message;
};
