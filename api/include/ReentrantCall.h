#pragma once

#include <stdexcept>
#include <string>

namespace API {

/// The refusal of a call made while another call waits for its server (from a script's signal
/// handler that runs during that wait, or from another thread that runs meanwhile), on an object
/// that the waiting call uses or tears down, or below such an object. Nothing was changed by the
/// refused call. Scripts see it as RuntimeError.
class ReentrantCall : public std::runtime_error
{
public:
    /// "reentrant call inside <object>: a call that waits for its server uses this object or one
    /// above it". Does not block; may throw std::bad_alloc.
    explicit ReentrantCall(const std::string& objectName);
};

} // namespace API
