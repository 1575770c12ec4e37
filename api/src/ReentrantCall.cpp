#include "ReentrantCall.h"

namespace API {

ReentrantCall::ReentrantCall(const std::string& objectName)
    : std::runtime_error("reentrant call inside " + objectName +
                         ": a call that waits for its server uses this object or one above it")
{
}

} // namespace API
