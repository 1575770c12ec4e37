/*
 * Checks a stream's status record, which pairs a timestamp with a map from status id to an int.
 * Construction fills in three default entries, the setters overwrite them with wire numbers, and
 * Unpack merges received entries into whatever the map already holds. The tests follow these steps
 * in turn and then send a changed record through bytes and back.
 */
#include "RuntimeStatusResult.h"

#include "Pack.h"
#include "RecursiveAttribute.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <vector>

namespace S = Korvanta::Communication::Stream;
using Korvanta::RPC::RecursiveAttribute;

namespace {

// Uses the wall clock in microseconds, the same clock base and unit as the record's timestamp, so
// the two can be compared directly.
long long nowMicroseconds()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Builds the record as it arrives: the timestamp, then the status map as a key list and a value
// list. The values are int here, and the two lengths may differ on purpose.
RecursiveAttribute reply(long long timestamp, std::vector<int> keys, std::vector<int> values)
{
    return RecursiveAttribute(std::vector<RecursiveAttribute>{
        RecursiveAttribute(std::vector<long long>{timestamp}),
        RecursiveAttribute(std::vector<RecursiveAttribute>{RecursiveAttribute(std::move(keys)),
                                                           RecursiveAttribute(std::move(values))})});
}

// Lets the tests use raw wire ids. The lookup goes through at() on a const record, so asking for
// an id cannot add it to the map.
int at(const S::RuntimeStatusResult& r, int key)
{
    return r.values.at(static_cast<S::RuntimeStatusId>(key));
}

} // namespace

TEST(RuntimeStatusResult, DefaultIsInactiveWithoutErrorStampedInMicroseconds)
{
    // The two clock readings enclose the construction, so a timestamp in another unit, such as
    // milliseconds, would fall below the first one.
    const long long before = nowMicroseconds();
    const S::RuntimeStatusResult result;
    const long long after = nowMicroseconds();
    EXPECT_GE(result.timestamp, before);
    EXPECT_LE(result.timestamp, after);
    EXPECT_EQ(result.values.size(), 3u);
    // Id 1 holds the active state, 1 for inactive and 2 for active. Ids 100 and 101 hold the error
    // status and its source, both 0 without an error.
    EXPECT_EQ(at(result, 1), 1);
    EXPECT_EQ(at(result, 100), 0);
    EXPECT_EQ(at(result, 101), 0);
}

TEST(RuntimeStatusResult, SettersStoreTheWireValues)
{
    S::RuntimeStatusResult result;
    result.setActive(true);
    EXPECT_EQ(at(result, 1), 2);
    result.setActive(false);
    EXPECT_EQ(at(result, 1), 1);
    // One call writes two entries, the status under 100 and the source under 101.
    result.setError(S::TransmitErrorStatus::OutOfResources, S::TransmitErrorSource::TxUser);
    EXPECT_EQ(at(result, 100), 1);
    EXPECT_EQ(at(result, 101), 3);
}

TEST(RuntimeStatusResult, ReceivedEntriesOverwriteDefaultsAndMissingKeysKeepThem)
{
    S::RuntimeStatusResult result;
    Unpack(reply(77, {1}, {2}), result);
    EXPECT_EQ(result.timestamp, 77);
    EXPECT_EQ(at(result, 1), 2);
    EXPECT_EQ(at(result, 100), 0);
    EXPECT_EQ(at(result, 101), 0);

    // Id 5 is not among the defaults and is stored all the same, so unpacking does not filter ids.
    Unpack(reply(78, {100, 5}, {1, 9}), result);
    EXPECT_EQ(at(result, 100), 1);
    EXPECT_EQ(at(result, 5), 9);

    // Only the timestamp: the status keeps what it had.
    S::RuntimeStatusResult onlyTime;
    Unpack(RecursiveAttribute(std::vector<RecursiveAttribute>{RecursiveAttribute(std::vector<long long>{5})}),
           onlyTime);
    EXPECT_EQ(onlyTime.timestamp, 5);
    EXPECT_EQ(onlyTime.values.size(), 3u);
}

TEST(RuntimeStatusResult, RoundTripsThroughBytes)
{
    S::RuntimeStatusResult result;
    result.setActive(true);
    result.setError(S::TransmitErrorStatus::None, S::TransmitErrorSource::SchedulingConflict);
    // Starts out inactive, so its entry 1 has to change from 1 to 2 for the maps to match.
    S::RuntimeStatusResult back;
    Unpack(Korvanta::RPC::Deserialize(Korvanta::RPC::Serialize(Pack(result))), back);
    EXPECT_EQ(back.timestamp, result.timestamp);
    EXPECT_EQ(back.values, result.values);
}

TEST(RuntimeStatusResult, UnequalStatusListsAreAnError)
{
    S::RuntimeStatusResult result;
    // Two keys against one value are refused before an entry is merged: id 1 keeps its 1 although
    // the message offers 2.
    EXPECT_THROW(Unpack(reply(1, {1, 100}, {2}), result), std::runtime_error);
    EXPECT_EQ(at(result, 1), 1);
}
