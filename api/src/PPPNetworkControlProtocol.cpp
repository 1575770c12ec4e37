/*
 * Makes a network-control protocol a named object under the session it is given.
 */
#include "PPPNetworkControlProtocol.h"

namespace API {

PPPNetworkControlProtocol::PPPNetworkControlProtocol(AbstractObject& session, const std::string& name)
    : AbstractObject(session, name)
{
}

PPPNetworkControlProtocol::~PPPNetworkControlProtocol() = default;

} // namespace API
