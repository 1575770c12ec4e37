/*
 * Passes parent and name on to Rx, adding no further steps.
 */
#include "Capture.h"

namespace API {

Capture::Capture(AbstractObject& parent, const std::string& name) : Rx(parent, name)
{
}

} // namespace API
