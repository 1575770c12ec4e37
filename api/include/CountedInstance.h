#pragma once

namespace API {

/// Base of every API object: registers the object in the process-wide live-object registry
/// for as long as it exists, so that objects still alive at process exit are reported by the
/// LeakChecker. The address of this base part is the registry key.
class CountedInstance
{
public:
    /// Makes sure the LeakChecker exists, then registers this object. Does not block; may
    /// throw std::bad_alloc (nothing is registered then).
    CountedInstance();
    /// A copy is a new object and is registered as such. Does not block; may throw
    /// std::bad_alloc.
    CountedInstance(const CountedInstance&);
    /// Registration follows the object, not its value: assignment changes nothing.
    CountedInstance& operator=(const CountedInstance&) noexcept { return *this; }

    /// Makes sure the LeakChecker exists, then removes this object from the registry. Does not
    /// block; does not throw.
    virtual ~CountedInstance();
};

}  // namespace API
