/*
 * Keeps the building of the malformed-reply error out of the SendRequest template.
 */
#include "SendRequest.h"

#include "Exception.h"

namespace API {
namespace Detail {

void ThrowMalformedReply(const std::string& command, const std::exception& reason)
{
    throw TechnicalError("Malformed reply to " + command + ": " + reason.what());
}

} // namespace Detail
} // namespace API
