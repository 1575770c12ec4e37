#include "SampleTimeIndex.h"

#include <algorithm>
#include <utility>

namespace API {
namespace Detail {

namespace {

/// Room for one more element.
template <class Element>
void Grow(std::vector<Element>& elements)
{
    if (elements.size() == elements.capacity())
        elements.reserve(elements.empty() ? 8 : 2 * elements.size());
}

} // namespace

void SampleTimeIndex::Reserve()
{
    Grow(mRisingTimes);
    Grow(mRisingPositions);
    if (mSpare.empty())
        mSpare.emplace(0, 0);
}

void SampleTimeIndex::Enter(int64_t time, std::size_t position) noexcept
{
    if (mRisingTimes.empty() || time > mRisingTimes.back()) {
        mRisingTimes.push_back(time);
        mRisingPositions.push_back(position);
        return;
    }
    if (FindRising(time) != kNowhere || mOthers.count(time) != 0)
        return;
    Entries::node_type entry = mSpare.extract(mSpare.begin());
    entry.key() = time;
    entry.mapped() = position;
    mOthers.insert(std::move(entry));
}

void SampleTimeIndex::Withdraw(int64_t time, std::size_t position) noexcept
{
    if (!mRisingPositions.empty() && mRisingPositions.back() == position) {
        mRisingTimes.pop_back();
        mRisingPositions.pop_back();
        return;
    }
    const auto found = mOthers.find(time);
    if (found == mOthers.end() || found->second != position)
        return;
    Entries::node_type entry = mOthers.extract(found);
    if (mSpare.empty())
        mSpare.insert(std::move(entry));
}

std::size_t SampleTimeIndex::Find(int64_t time) const noexcept
{
    const std::size_t rising = FindRising(time);
    if (rising != kNowhere)
        return mRisingPositions[rising];
    if (mOthers.empty())
        return kNowhere;
    const auto found = mOthers.find(time);
    return found == mOthers.end() ? kNowhere : found->second;
}

void SampleTimeIndex::Clear() noexcept
{
    mRisingTimes.clear();
    mRisingPositions.clear();
    mOthers.clear();
}

std::size_t SampleTimeIndex::FindRising(int64_t time) const noexcept
{
    const std::vector<int64_t>& times = mRisingTimes;
    const std::size_t count = times.size();
    if (count == 0 || time < times.front() || time > times.back())
        return kNowhere;
    // Where the time would lie between the first and the last were the times evenly spaced. The
    // differences are taken unsigned (they are not negative, and may not fit in 63 bits); the
    // rounding of the quotient only moves the guess by a place or two.
    std::size_t guess = 0;
    if (count > 1) {
        const double offset = static_cast<double>(static_cast<uint64_t>(time) - static_cast<uint64_t>(times.front()));
        const double span =
            static_cast<double>(static_cast<uint64_t>(times.back()) - static_cast<uint64_t>(times.front()));
        guess = std::min(static_cast<std::size_t>(offset / span * static_cast<double>(count - 1)), count - 1);
    }
    if (times[guess] == time)
        return guess;
    // Steps doubling away from the guess bracket the time; halving finds it within.
    std::size_t low = 0;
    std::size_t high = 0; // the time lies in [low, high)
    std::size_t step = 1;
    if (times[guess] < time) {
        while (guess + step < count - 1 && times[guess + step] < time)
            step *= 2;
        low = guess + step / 2 + 1;
        high = std::min(guess + step, count - 1) + 1;
    } else {
        while (step < guess && times[guess - step] > time)
            step *= 2;
        low = step < guess ? guess - step : 0;
        high = guess - step / 2;
    }
    const int64_t* const first = times.data();
    const int64_t* const found = std::lower_bound(first + low, first + high, time);
    if (found == first + high || *found != time)
        return kNowhere;
    return static_cast<std::size_t>(found - first);
}

} // namespace Detail
} // namespace API
