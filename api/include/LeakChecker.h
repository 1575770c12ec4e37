#pragma once

namespace API {

class CountedInstance;

/// The process-wide checker of the live-object registry. Its single instance is created on
/// first use (the first API object) and destroyed at process exit, when it writes the objects
/// still registered to standard error.
class LeakChecker
{
public:
    /// The single checker, created on first use; its destruction at exit reports the leaks.
    /// Does not block; does not throw.
    static LeakChecker& Instance();

    /// Registers an object (no change if it is already registered). Does not block; may throw
    /// std::bad_alloc.
    void Push(CountedInstance* instance);
    /// Removes an object from the registry (no change if absent). Does not block; does not
    /// throw.
    void Pop(CountedInstance* instance) noexcept;

    /// When the registry is not empty, writes to standard error an empty line, the line
    /// "*** Leaks detected! ***", one line per registered object in ascending address order
    /// (the address, a blank and the readable name of the object's dynamic type) and an empty
    /// line, flushing after each line. Writes nothing for an empty registry. Blocks on the
    /// standard error stream; may throw what writing throws and std::bad_alloc.
    void ReportLeaks();

    LeakChecker(const LeakChecker&) = delete;
    LeakChecker& operator=(const LeakChecker&) = delete;

private:
    LeakChecker() = default;
    /// Reports the leaks; every error while reporting is swallowed.
    ~LeakChecker();
};

}  // namespace API
