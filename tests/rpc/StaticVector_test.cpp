/*
 * Checks the limits of a fixed-capacity vector: adding beyond the capacity and reading beyond the
 * count both throw, and a refused change keeps the old contents. push_back reports a full vector
 * with std::runtime_error, while assign and indexing use std::out_of_range.
 */
#include "StaticVector.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using Korvanta::Communication::StaticVector;

TEST(StaticVector, PushBackStopsAtCapacityWithoutWriting)
{
    StaticVector<long long, 3> v;
    EXPECT_TRUE(v.empty());
    v.push_back(1);
    v.push_back(2);
    v.push_back(3);
    EXPECT_TRUE(v.full());
    try {
        v.push_back(4);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "StaticVector Capacity exceeded.");
    }
    EXPECT_EQ(std::vector<long long>(v.begin(), v.end()), (std::vector<long long>{1, 2, 3}));
}

TEST(StaticVector, AssignRefusesAnOverlongRangeAndKeepsItsContents)
{
    StaticVector<int, 3> v;
    const std::vector<int> three{7, 8, 9};
    v.assign(three.begin(), three.end());
    EXPECT_EQ(v.size(), 3u);

    const std::vector<int> four{1, 2, 3, 4};
    try {
        v.assign(four.begin(), four.end());
        FAIL() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "StaticVector::assign: given range exceeds capacity.");
    }
    EXPECT_EQ(std::vector<int>(v.begin(), v.end()), three);

    // A shorter range replaces the contents instead of overwriting the front: the count falls from
    // 3 to 1, and 8 and 9 are gone.
    const std::vector<int> one{5};
    v.assign(one.begin(), one.end());
    EXPECT_EQ(std::vector<int>(v.begin(), v.end()), one);
}

TEST(StaticVector, IndexIsCheckedAgainstTheCountNotTheCapacity)
{
    StaticVector<int, 4> v;
    v.push_back(10);
    EXPECT_EQ(v[0], 10);
    // Slot 1 lies within the capacity of 4, but only one element has been added.
    EXPECT_THROW(v[1], std::out_of_range);
    v.clear();
    EXPECT_THROW(v[0], std::out_of_range);
}

TEST(StaticVector, CopiesAreIndependentValues)
{
    StaticVector<int, 2> a;
    a.push_back(1);
    StaticVector<int, 2> b = a;
    b.push_back(2);
    EXPECT_EQ(a.size(), 1u);
    // Here a is {1} and b is {1, 2}; they compare equal once a gets its own 2.
    EXPECT_NE(a, b);
    a.push_back(2);
    EXPECT_EQ(a, b);
}
