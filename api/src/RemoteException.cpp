/*
 * Holds a server, a code and additional information, and joins them with tabs into one message.
 * The two-argument constructor also accepts a code that carries its information after a tab.
 */
#include "RemoteException.h"

RemoteException::RemoteException(const std::string& server, const std::string& code)
    : std::runtime_error("RemoteException")
    , m_server(server)
    , m_code(code)
{
    // Only the first tab splits: "E\ta\tb" becomes code "E" and information "a\tb".
    const std::string::size_type tab = code.find('\t');
    if (tab != std::string::npos) {
        m_code = code.substr(0, tab);
        m_additionalInfo = code.substr(tab + 1);
    }
    // Built after the split, so that it uses the separated parts.
    m_message = CreateExceptionString(m_server, m_code, m_additionalInfo);
}

RemoteException::RemoteException(const std::string& server, const std::string& code, const std::string& info)
    : std::runtime_error("RemoteException")
    , m_server(server)
    , m_code(code)
    , m_additionalInfo(info)
    , m_message(CreateExceptionString(server, code, info))
{
}

std::string RemoteException::CreateExceptionString(const std::string& server, const std::string& code,
                                                   const std::string& info)
{
    std::string result = server;
    // An empty part adds no tab either.
    if (!code.empty())
        result += "\t" + code;
    if (!info.empty())
        result += "\t" + info;
    return result;
}
