/*
 * Builds the message of a reentrant-call error from a fixed prefix, the object's name and a
 * sentence picked by the reason.
 */
#include "ReentrantCall.h"

namespace API {

namespace {

const char* Text(ReentrantCall::Reason reason) noexcept
{
    switch (reason) {
    case ReentrantCall::Reason::TornDown:
        return "a call that waits for its server tears down this object or one above it";
    case ReentrantCall::Reason::UsedBelow:
        return "a call that waits for its server uses an object below it";
    case ReentrantCall::Reason::TornDownBelow:
        return "a call that waits for its server tears down an object below it";
    case ReentrantCall::Reason::Used:
        break;
    }
    // Used breaks out of the switch to here, as would a value outside the enumeration, so a text
    // is returned for either.
    return "a call that waits for its server uses this object or one above it";
}

} // namespace

ReentrantCall::ReentrantCall(const std::string& objectName, Reason reason)
    : std::runtime_error("reentrant call inside " + objectName + ": " + Text(reason))
{
}

} // namespace API
