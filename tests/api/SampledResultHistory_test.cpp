/*
 * Checks the common base of histories that hold interval and cumulative samples: Clear() and
 * destruction both release the interval samples first, and each list from newest to oldest.
 * Samples write their names to a log when finalised, and a minimal history supplies the settings
 * and the way a reply is taken.
 */
#include "SampledResultHistory.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AbstractRefreshableResult.h"

namespace {

/// Names of the samples in the order they were finalised.
using Releases = std::vector<std::string>;

class Sample : public API::AbstractObject {
public:
    Sample(API::AbstractObject& history, std::string name, int64_t time, Releases& releases)
        : AbstractObject(history, "Sample"), name(std::move(name)), time(time), releases(releases)
    {
    }
    bool Initialize() override { return AbstractObject::Initialize(); }
    bool Finalize() override
    {
        // This entry is what the test observes, so the order of the names is the order of release.
        releases.push_back(name);
        return AbstractObject::Finalize();
    }
    int64_t TimestampGet() const { return time; }

    std::string name;
    int64_t time;
    // A reference to the log of the test, since the entries are read after the sample is gone.
    Releases& releases;
};

/// A history that writes only what a concrete history writes: its settings and how it takes a
/// reply (here: given samples, appended by the common merge rule).
class History : public API::AbstractRefreshableResult, public API::SampledResultHistory<Sample> {
public:
    History(API::AbstractObject& owner, Releases& releases)
        : AbstractRefreshableResult(owner, "History"), releases(releases)
    {
    }
    bool Initialize() override { return AbstractObject::Initialize(); }
    bool Finalize() override { return AbstractObject::Finalize(); }
    int64_t SamplingIntervalDurationGet() const override { return 0; }
    void SamplingIntervalDurationSet(int64_t) override {}
    int64_t SamplingBufferLengthGet() const override { return 0; }
    void SamplingBufferLengthSet(int64_t) override {}

    void take(int64_t timestamp, const std::vector<int64_t>& intervals, const std::vector<int64_t>& cumulatives)
    {
        RefreshTimestampSet(timestamp);
        // Interval samples are created first here. Releasing everything in reverse order of
        // creation would thus start with the cumulative ones, so the expected order shows that the
        // lists are released one after the other by a rule of their own.
        for (int64_t time : intervals)
            add(IntervalSamples(), "i" + std::to_string(time), time);
        for (int64_t time : cumulatives)
            add(CumulativeSamples(), "c" + std::to_string(time), time);
    }

private:
    void add(API::ResultSampleList<Sample>& list, const std::string& name, int64_t time)
    {
        // The update does nothing, so a time equal to the newest one would keep the held sample.
        // The times in the test rise within each list, and each gives a new sample.
        list.Merge(time, [](Sample&) {}, [&] { return new Sample(*this, name, time, releases); });
    }

    Releases& releases;
};

class Owner : public API::AbstractObject {
public:
    Owner() : AbstractObject(nullptr, "Owner") {}
    bool Initialize() override { return AbstractObject::Initialize(); }
    bool Finalize() override { return AbstractObject::Finalize(); }
};

TEST(SampledResultHistory, ClearAndDestructionReleaseIntervalSamplesFirstNewestFirst)
{
    Owner owner;
    // Declared outside the inner block, because the destruction of history at its end still adds
    // names.
    Releases releases;
    {
        History history(owner, releases);
        history.take(5, {10, 20}, {10, 20});
        history.Clear();
        EXPECT_EQ((Releases{"i20", "i10", "c20", "c10"}), releases);
        EXPECT_EQ(0u, history.IntervalLengthGet());
        EXPECT_EQ(0u, history.CumulativeLengthGet());
        // Clear() drops the samples but leaves the time of the last refresh as it was.
        EXPECT_EQ(5, history.RefreshTimestampGet());

        // A history never finalised (as one whose first refresh failed) still releases them.
        releases.clear();
        // No Clear() follows, so the end of the block has to release one interval and two
        // cumulative samples: i30, then c40 before c30.
        history.take(6, {30}, {30, 40});
    }
    EXPECT_EQ((Releases{"i30", "c40", "c30"}), releases);
}

} // namespace
