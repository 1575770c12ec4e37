#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <vector>

namespace API {
namespace Detail {

/// The positions of a sample list by time: for each time entered, the position of the first
/// sample entered with it (a later sample of that time gets no entry). Entries are made for the
/// newest sample of the list only, so positions rise. The times that rise above every time
/// entered before (as a history's samples come) are kept in order in arrays: a time is looked for
/// where it would lie were the samples evenly spaced, then in steps that double around that place,
/// which takes one step for evenly spaced samples and a number of steps that grows with the
/// logarithm of the list otherwise. Any other time goes to an ordered map, which a list whose
/// times only rise never uses.
class SampleTimeIndex
{
public:
    /// What Find() gives for a time without entry.
    static constexpr std::size_t kNowhere = std::numeric_limits<std::size_t>::max();

    /// An empty index. Does not block; does not throw.
    SampleTimeIndex() = default;

    /// Makes room for one more entry, so that the Enter() that follows cannot fail. Does not
    /// block; may throw std::bad_alloc, nothing entered changed then.
    void Reserve();

    /// Enters `time` for the sample at `position`, newer than every sample entered; nothing
    /// when the time has an entry already. Does not block; does not throw after Reserve().
    void Enter(int64_t time, std::size_t position) noexcept;

    /// Takes out the entry of the sample at `position`, the newest one entered, made with `time`;
    /// nothing when that sample has none. Does not block; does not throw.
    void Withdraw(int64_t time, std::size_t position) noexcept;

    /// The position entered for `time`, or kNowhere. Does not block; does not throw.
    std::size_t Find(int64_t time) const noexcept;

    /// Drops every entry. Does not block; does not throw.
    void Clear() noexcept;

private:
    using Entries = std::map<int64_t, std::size_t>;

    /// The place of `time` among the rising times, or kNowhere.
    std::size_t FindRising(int64_t time) const noexcept;

    std::vector<int64_t> mRisingTimes; // strictly rising
    std::vector<std::size_t> mRisingPositions;
    // The other times, each lower than the last rising time (a time that rises above it is
    // entered among the rising ones, and only the newest sample's entry is ever taken out).
    Entries mOthers;
    Entries mSpare; // at most one entry, ready to move into mOthers without allocating
};

} // namespace Detail
} // namespace API
