#include "ResultSampleList.h"

#include <cstdint>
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
    Sample* IntervalLatestGet() const override { return mInterval.LatestClosedGet(); }
    std::size_t IntervalLengthGet() const override { return mInterval.LengthGet(); }
    int64_t RefreshTimestampGet() const override { return mRefreshTimestamp; }
    void Clear()
    {
        mCumulative.Clear();
        mInterval.Clear();
    }

private:
    void merge(API::ResultSampleList<Sample>& list, ResultDataType type, const std::vector<Records::CounterSample>& received)
    {
        for (const Records::CounterSample& counters : received) {
            list.Merge(
                Sample::Timestamp(counters), [&](Sample& held) { held.counters = counters; },
                [&] { return new Sample(*this, type, counters); });
        }
    }

    API::ResultSampleList<Sample> mCumulative;
    API::ResultSampleList<Sample> mInterval;
    int64_t mRefreshTimestamp = 0;
};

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

    Owner owner;
    History history{owner};
};

TEST_F(ResultSampleListTest, ASampleWithTheNewestTimestampIsUpdatedInPlace)
{
    history.AcceptResult(Reply(500, {Counters(100, 1)}, {Counters(100, 10), Counters(200, 20)}));
    Sample* newest = history.CumulativeLatestGet();
    history.AcceptResult(Reply(600, {Counters(100, 2), Counters(300, 3)}, {Counters(200, 25)}));

    EXPECT_EQ(600, history.RefreshTimestampGet());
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
    EXPECT_THROW(history.CumulativeGetByTime(150), OutOfRange);
    EXPECT_THROW(history.IntervalGetByIndex(0), OutOfRange);

    history.Clear();
    EXPECT_EQ(0u, history.CumulativeLengthGet());
    EXPECT_TRUE(history.GetMetaDataChildren().empty());
    history.AcceptResult(Reply(2, {}, {Counters(200, 2)}));
    EXPECT_EQ(1u, history.CumulativeLengthGet());
}

} // namespace
