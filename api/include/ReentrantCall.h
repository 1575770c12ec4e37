#pragma once

#include <stdexcept>
#include <string>

namespace API {

/// The refusal of a call made while another call waits for its server (from a script's signal
/// handler that runs during that wait, or from another thread that runs meanwhile): the call
/// touches an object that the waiting call uses or tears down, an object below such an object, or
/// one above an object that the waiting call uses (when the refused call changes what lies below
/// it) or tears down (when it releases it). Nothing was changed by the refused call. Scripts see
/// it as RuntimeError.
class ReentrantCall : public std::runtime_error
{
public:
    /// Why a call is refused, each with its text.
    enum class Reason {
        /// "a call that waits for its server uses this object or one above it"
        Used,
        /// "a call that waits for its server tears down this object or one above it"
        TornDown,
        /// "a call that waits for its server uses an object below it"
        UsedBelow,
        /// "a call that waits for its server tears down an object below it"
        TornDownBelow,
    };

    /// "reentrant call inside <object>: <the reason's text>". Does not block; may throw
    /// std::bad_alloc.
    ReentrantCall(const std::string& objectName, Reason reason);
};

} // namespace API
