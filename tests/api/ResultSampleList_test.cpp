/*
 * Exercises a list that owns time-stamped samples and merges refreshed data into them. A small
 * history passes replies to an interval and a cumulative list; a merge updates the newest sample
 * in place if the timestamps agree and appends a new one otherwise. Lookups by index, by time and
 * for the latest sample read the same lists and throw OutOfRange when nothing fits. Two more
 * sample types, one whose time may be absent and one whose time getter may throw, go into lists of
 * their own to cover appends, updates and lookups that fail.
 */
#include "ResultSampleList.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AbstractRefreshableResult.h"
#include "Exception.h"
#include "ResultDataType.h"
#include "ResultHistory.h"
#include "ResultRecords.h"

namespace {

namespace Records = Korvanta::Communication::Stream;
using API::ResultDataType;
using API::PrivateExceptions::OutOfRange;
using Records::CounterId;

/// One sample of a history: its kind and its counters.
class Sample : public API::AbstractObject {
public:
    Sample(API::AbstractObject& history, ResultDataType type, const Records::CounterSample& counters)
        : AbstractObject(history, "Sample"), type(type), counters(counters)
    {
    }
    bool Initialize() override { return AbstractObject::Initialize(); }
    bool Finalize() override { return AbstractObject::Finalize(); }

    int64_t TimestampGet() const { return Timestamp(counters); }
    // Static, so that a merge can read the time of received counters before any Sample exists for
    // them. The timestamp counter must be present, because the result of find() is dereferenced at
    // once.
    static int64_t Timestamp(const Records::CounterSample& counters) { return *counters.find(CounterId::Timestamp); }
    long long packets() const { return *counters.find(CounterId::PacketCount); }

    ResultDataType type;
    Records::CounterSample counters;
};

/// A history with the common merge rule, as the counter histories of the library are built.
class History : public API::AbstractRefreshableResult, public API::ResultHistory<Sample> {
public:
    explicit History(API::AbstractObject& owner) : AbstractRefreshableResult(owner, "History") {}
    bool Initialize() override { return AbstractObject::Initialize(); }
    bool Finalize() override { return AbstractObject::Finalize(); }

    void AcceptResult(const Records::History& reply)
    {
        // The refresh time is that of the reply and does not depend on the sample times: a reply
        // of 600 may bring samples of 200 and 300.
        mRefreshTimestamp = reply.timestamp;
        merge(mInterval, ResultDataType::Interval, reply.intervalSamples);
        merge(mCumulative, ResultDataType::Cumulative, reply.cumulativeSamples);
    }

    int64_t SamplingIntervalDurationGet() const override { return 0; }
    void SamplingIntervalDurationSet(int64_t) override {}
    int64_t SamplingBufferLengthGet() const override { return 0; }
    void SamplingBufferLengthSet(int64_t) override {}
    std::vector<Sample*> CumulativeGet() const override { return mCumulative.Get(); }
    Sample* CumulativeGetByIndex(std::size_t index) const override { return mCumulative.GetByIndex(index); }
    Sample* CumulativeGetByTime(int64_t timestamp) const override { return mCumulative.GetByTime(timestamp); }
    Sample* CumulativeLatestGet() const override { return mCumulative.LatestGet(); }
    std::size_t CumulativeLengthGet() const override { return mCumulative.LengthGet(); }
    std::vector<Sample*> IntervalGet() const override { return mInterval.Get(); }
    Sample* IntervalGetByIndex(std::size_t index) const override { return mInterval.GetByIndex(index); }
    Sample* IntervalGetByTime(int64_t timestamp) const override { return mInterval.GetByTime(timestamp); }
    // Differs from the cumulative getter: the newest interval sample can still be changed by the
    // next merge, so the latest closed one is asked for. With samples at 100, 200 and 300 that is
    // 200; a single sample is returned itself.
    Sample* IntervalLatestGet() const override { return mInterval.LatestClosedGet(); }
    std::size_t IntervalLengthGet() const override { return mInterval.LengthGet(); }
    int64_t RefreshTimestampGet() const override { return mRefreshTimestamp; }
    void Clear()
    {
        mCumulative.Clear();
        mInterval.Clear();
    }

private:
    // Passes the samples on in the order of the reply, which matters because each one is compared
    // with the newest sample held at that moment. One reply can therefore update a sample and
    // append others after it.
    void merge(API::ResultSampleList<Sample>& list, ResultDataType type, const std::vector<Records::CounterSample>& received)
    {
        for (const Records::CounterSample& counters : received) {
            // The list chooses between the two callables: the first overwrites the counters of the
            // held sample, the second creates a new one with this history as parent. The list
            // takes ownership of the pointer it gets.
            list.Merge(
                Sample::Timestamp(counters), [&](Sample& held) { held.counters = counters; },
                [&] { return new Sample(*this, type, counters); });
        }
    }

    API::ResultSampleList<Sample> mCumulative;
    API::ResultSampleList<Sample> mInterval;
    int64_t mRefreshTimestamp = 0;
};

// Fills in just the two counters that Sample reads.
Records::CounterSample Counters(long long timestamp, long long packets)
{
    Records::CounterSample counters;
    counters[CounterId::Timestamp] = timestamp;
    counters[CounterId::PacketCount] = packets;
    return counters;
}

Records::History Reply(long long timestamp, std::vector<Records::CounterSample> interval,
                       std::vector<Records::CounterSample> cumulative)
{
    return Records::History(timestamp, std::move(interval), std::move(cumulative));
}

class Owner : public API::AbstractObject {
public:
    Owner() : AbstractObject(nullptr, "Owner") {}
    bool Initialize() override { return AbstractObject::Initialize(); }
    bool Finalize() override { return AbstractObject::Finalize(); }
};

class ResultSampleListTest : public ::testing::Test {
protected:
    std::vector<long long> packets(const std::vector<Sample*>& samples)
    {
        std::vector<long long> counts;
        for (const Sample* sample : samples)
            counts.push_back(sample->packets());
        return counts;
    }

    // Must stay ahead of history, which is constructed with it as parent and has to be destroyed
    // first.
    Owner owner;
    History history{owner};
};

TEST_F(ResultSampleListTest, ASampleWithTheNewestTimestampIsUpdatedInPlace)
{
    history.AcceptResult(Reply(500, {Counters(100, 1)}, {Counters(100, 10), Counters(200, 20)}));
    Sample* newest = history.CumulativeLatestGet();
    // In the interval list 100 is the newest time, so its count goes from 1 to 2 and 300 is
    // appended. In the cumulative list 200 is the newest, so 20 becomes 25 and the length stays 2.
    history.AcceptResult(Reply(600, {Counters(100, 2), Counters(300, 3)}, {Counters(200, 25)}));

    EXPECT_EQ(600, history.RefreshTimestampGet());
    // The same object is still there, so a pointer fetched before the refresh remains usable and
    // shows the new counters.
    EXPECT_EQ(newest, history.CumulativeLatestGet());
    EXPECT_EQ((std::vector<long long>{10, 25}), packets(history.CumulativeGet()));
    EXPECT_EQ((std::vector<long long>{2, 3}), packets(history.IntervalGet()));
    EXPECT_EQ(ResultDataType::Cumulative, newest->type);
    EXPECT_EQ(ResultDataType::Interval, history.IntervalGetByIndex(1)->type);
    // The samples are children of the history.
    EXPECT_EQ(&history, newest->ParentGet());

    // A sample older than the newest held one is appended: the rule compares with the newest only.
    history.AcceptResult(Reply(700, {}, {Counters(100, 5)}));
    EXPECT_EQ((std::vector<long long>{10, 25, 5}), packets(history.CumulativeGet()));
}

TEST_F(ResultSampleListTest, LatestIntervalIsTheLatestClosedOne)
{
    EXPECT_THROW(history.IntervalLatestGet(), OutOfRange);
    EXPECT_THROW(history.CumulativeLatestGet(), OutOfRange);
    history.AcceptResult(Reply(1, {Counters(100, 1)}, {}));
    EXPECT_EQ(1, history.IntervalLatestGet()->packets());
    // The list now holds 100, 200 and 300. The sample at 300 is still open, which makes 200, with
    // 2 packets, the latest closed one.
    history.AcceptResult(Reply(2, {Counters(200, 2), Counters(300, 3)}, {}));
    EXPECT_EQ(2, history.IntervalLatestGet()->packets());
}

TEST_F(ResultSampleListTest, GettersByIndexAndTime)
{
    history.AcceptResult(Reply(1, {}, {Counters(100, 1), Counters(200, 2)}));
    EXPECT_EQ(2u, history.CumulativeLengthGet());
    EXPECT_EQ(2, history.CumulativeGetByIndex(1)->packets());
    EXPECT_EQ(1, history.CumulativeGetByTime(100)->packets());
    EXPECT_THROW(history.CumulativeGetByIndex(2), OutOfRange);
    // A lookup by time needs an exact hit: 150 lies between the held times 100 and 200 and is not
    // rounded to either.
    EXPECT_THROW(history.CumulativeGetByTime(150), OutOfRange);
    EXPECT_THROW(history.IntervalGetByIndex(0), OutOfRange);

    history.Clear();
    EXPECT_EQ(0u, history.CumulativeLengthGet());
    // Clearing must also take the samples out of the object tree, not just out of the two lists.
    EXPECT_TRUE(history.GetMetaDataChildren().empty());
    // The time 200 was the newest before Clear(). It must be forgotten, so that this sample is
    // appended and not taken for an update.
    history.AcceptResult(Reply(2, {}, {Counters(200, 2)}));
    EXPECT_EQ(1u, history.CumulativeLengthGet());
}

TEST_F(ResultSampleListTest, ALookupByTimeFindsTheFirstSampleOfThatTime)
{
    // The rule compares with the newest sample only: times may repeat and come out of order.
    history.AcceptResult(Reply(1, {}, {Counters(300, 1), Counters(100, 2), Counters(300, 3), Counters(200, 4)}));
    Sample* updated = history.CumulativeGetByTime(200);
    // 200 updates the newest sample, a second 300 is appended and then updated in place.
    history.AcceptResult(Reply(2, {}, {Counters(200, 5), Counters(300, 6), Counters(300, 7)}));
    EXPECT_EQ((std::vector<long long>{1, 2, 3, 5, 7}), packets(history.CumulativeGet()));
    EXPECT_EQ(updated, history.CumulativeGetByTime(200));
    // After both replies the time 300 stands at positions 0, 2 and 4 with 1, 3 and 7 packets; the
    // lookup has to give the first of them.
    const struct {
        int64_t time;
        long long packets;  // 0: none has that time
    } rows[] = {{300, 1}, {100, 2}, {200, 5}, {150, 0}, {0, 0}};
    for (const auto& row : rows) {
        if (row.packets == 0)
            EXPECT_THROW(history.CumulativeGetByTime(row.time), OutOfRange) << row.time;
        else
            EXPECT_EQ(row.packets, history.CumulativeGetByTime(row.time)->packets()) << row.time;
    }

    // Nothing cleared is found; the samples appended afterwards are.
    history.Clear();
    EXPECT_THROW(history.CumulativeGetByTime(300), OutOfRange);
    history.AcceptResult(Reply(3, {}, {Counters(100, 8), Counters(300, 9)}));
    EXPECT_EQ(8, history.CumulativeGetByTime(100)->packets());
    EXPECT_EQ(9, history.CumulativeGetByTime(300)->packets());
}

/// A sample whose time may be absent; its Initialize() may fail.
class OptionalTimeSample : public API::AbstractObject {
public:
    OptionalTimeSample(API::AbstractObject& owner, std::optional<int64_t> time, bool initializes = true)
        : AbstractObject(owner, "OptionalTimeSample"), time(time), initializes(initializes)
    {
    }
    bool Initialize() override
    {
        // Throws before the base class is initialised, which leaves the list with a sample it has
        // to drop again.
        if (!initializes)
            throw std::runtime_error("not initialised");
        return AbstractObject::Initialize();
    }
    bool Finalize() override { return AbstractObject::Finalize(); }

    int64_t TimestampGet() const { return time.value_or(0); }
    // The return value tells whether there is a time, and found is left alone if there is none.
    // This separates a missing time from a real 0, which TimestampGet() reports alike.
    bool TimestampFind(int64_t& found) const noexcept
    {
        if (time)
            found = *time;
        return time.has_value();
    }

    std::optional<int64_t> time;
    bool initializes;
};

TEST_F(ResultSampleListTest, ASampleWithoutTimeIsSkippedUntilAnUpdateGivesItOne)
{
    API::ResultSampleList<OptionalTimeSample> list;
    // Returns the factory that the list calls later. It captures time and initializes by value,
    // because the parameters of this lambda are gone by then.
    auto make = [this](std::optional<int64_t> time, bool initializes = true) {
        return [this, time, initializes] { return new OptionalTimeSample(owner, time, initializes); };
    };
    list.Append(make(std::nullopt));
    list.Append(make(5));
    list.Append(make(std::nullopt));
    // The samples at positions 0 and 2 have no time. TimestampGet() gives 0 for them, yet a lookup
    // of 0 must not find them.
    EXPECT_THROW(list.GetByTime(0), OutOfRange);
    EXPECT_EQ(list.GetByIndex(1), list.GetByTime(5));

    // The newest sample counts as of time 0 for a merge: the update gives it that time.
    list.Merge(0, [](OptionalTimeSample& held) { held.time = 0; }, make(0));
    ASSERT_EQ(3u, list.LengthGet());
    EXPECT_EQ(list.GetByIndex(2), list.GetByTime(0));

    // An update that fails half-way leaves the sample found by the time it has.
    EXPECT_THROW(list.Merge(
                     0,
                     [](OptionalTimeSample& held) {
                         held.time = 9;
                         throw std::runtime_error("half-way");
                     },
                     make(0)),
                 std::runtime_error);
    // The update had set the time to 9 before it threw. The list has to follow that change even
    // when the exception passes through, so 9 is found and the former 0 is not.
    EXPECT_EQ(list.GetByIndex(2), list.GetByTime(9));
    EXPECT_THROW(list.GetByTime(0), OutOfRange);

    // A sample that fails its initialisation is gone, and so is its time.
    EXPECT_THROW(list.Append(make(11, false)), std::runtime_error);
    EXPECT_EQ(3u, list.LengthGet());
    EXPECT_THROW(list.GetByTime(11), OutOfRange);
    // The failed attempt must not stand in the way of a good one: the same time now leads to
    // position 3, right after the three samples kept.
    list.Append(make(11));
    EXPECT_EQ(list.GetByIndex(3), list.GetByTime(11));
}

/// A sample whose TimestampGet() throws when it has no time.
class UnreadableTimeSample : public API::AbstractObject {
public:
    UnreadableTimeSample(API::AbstractObject& owner, std::optional<int64_t> time)
        : AbstractObject(owner, "UnreadableTimeSample"), time(time)
    {
    }
    bool Initialize() override { return AbstractObject::Initialize(); }
    bool Finalize() override { return AbstractObject::Finalize(); }

    // Throws where OptionalTimeSample would return 0. This type has no TimestampFind(), so this
    // getter is the one way to its time.
    int64_t TimestampGet() const
    {
        if (!time)
            throw std::domain_error("no time");
        return *time;
    }

    std::optional<int64_t> time;
};

TEST_F(ResultSampleListTest, ASampleWhoseTimeCannotBeReadFailsTheLookupsThatMeetIt)
{
    API::ResultSampleList<UnreadableTimeSample> list;
    for (std::optional<int64_t> time : {std::optional<int64_t>(100), std::optional<int64_t>(), std::optional<int64_t>(200)})
        list.Append([this, time] { return new UnreadableTimeSample(owner, time); });
    // The search for 100 ends at position 0, ahead of the unreadable sample at position 1. The
    // time 200 lies behind that sample and 300 is nowhere, so both searches meet it, and its own
    // exception comes out in place of OutOfRange.
    EXPECT_EQ(list.GetByIndex(0), list.GetByTime(100));
    EXPECT_THROW(list.GetByTime(200), std::domain_error);
    EXPECT_THROW(list.GetByTime(300), std::domain_error);

    // With the unreadable sample gone, lookups give answers again, and a missing time is once more
    // reported as OutOfRange.
    list.Clear();
    list.Append([this] { return new UnreadableTimeSample(owner, 200); });
    EXPECT_EQ(list.GetByIndex(0), list.GetByTime(200));
    EXPECT_THROW(list.GetByTime(100), OutOfRange);
}

} // namespace
