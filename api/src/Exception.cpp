/*
 * Keeps an exception's message in step with its fields: each setter stores its value, then
 * rebuilds the text from code and info.
 */
#include "Exception.h"

#include "ErrorMessages.h"

namespace API {

namespace {

/// Errors raised by the library itself belong to the loopback host.
const char* const kLocalServer = "localhost";

} // namespace

Exception::Exception()
    : RemoteException(kLocalServer, "", "")
{
    updateMessage();
}

void Exception::setServer(const std::string& server)
{
    m_server = server;
    updateMessage();
}

void Exception::setInfo(const std::string& info)
{
    m_additionalInfo = info;
    updateMessage();
}

void Exception::setPublicName(const std::string& name)
{
    // The name also becomes the code, so a differing private name must be set after the public
    // one.
    m_publicName = name;
    m_code = name;
    updateMessage();
}

void Exception::setPrivateName(const std::string& name)
{
    m_code = name;
    updateMessage();
}

void Exception::updateMessage()
{
    m_message = GetErrorMessage(m_code, m_additionalInfo);
}

} // namespace API
