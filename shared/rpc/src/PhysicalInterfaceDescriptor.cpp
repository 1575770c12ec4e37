/*
 * Turns a physical interface's record into an attribute tree and back.
 */
#include "PhysicalInterfaceDescriptor.h"

#include "Pack.h"

namespace Korvanta {
namespace Communication {
namespace Server {

// The argument order sets the list positions, so a swap here misreads data from unchanged peers.
KORVANTA_RECORD_STRICT_IMPL(PhysicalInterfaceDescriptor, serverId_, physicalInterfaceId_, interfaceIds_,
                            interfaceType_, linkStatus_, macAddress_, vendorName_, productName_)

} // namespace Server
} // namespace Communication
} // namespace Korvanta
