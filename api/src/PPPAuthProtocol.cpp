/*
 * Base of authentication protocols such as PAP; hands session and name to AbstractObject.
 */
#include "PPPAuthProtocol.h"

namespace API {

PPPAuthProtocol::PPPAuthProtocol(AbstractObject& session, const std::string& name) : AbstractObject(session, name) {}

PPPAuthProtocol::~PPPAuthProtocol() = default;

} // namespace API
