// The table of requests waiting for their reply: against an ordered map, over identifiers that
// collide in the table, wrap around the counter's end and come and go in random order.

#include "IdTable.h"

#include <climits>
#include <map>
#include <memory>
#include <random>
#include <string>

#include <gtest/gtest.h>

using Korvanta::RPC::IdTable;

namespace {

// Random inserts and takes over a key set drawn by `draw`, checked step by step against a map.
template <class Draw>
void Compare(unsigned seed, Draw&& draw)
{
    std::mt19937 random(seed);
    IdTable<std::string> table;
    std::map<unsigned, std::string> model;
    for (int step = 0; step < 20000; ++step) {
        unsigned const id = draw(random);
        if (random() % 3 != 0) {
            std::string value = std::to_string(step);
            bool const fresh = model.emplace(id, value).second;
            ASSERT_EQ(table.insert(id, std::move(value)), fresh) << "insert " << id << " at step " << step;
        } else {
            std::string out = "untouched";
            auto const found = model.find(id);
            ASSERT_EQ(table.take(id, out), found != model.end()) << "take " << id << " at step " << step;
            if (found != model.end()) {
                ASSERT_EQ(out, found->second);
                model.erase(found);
            } else {
                ASSERT_EQ(out, "untouched");
            }
        }
        ASSERT_EQ(table.size(), model.size());
    }
    for (auto& entry : model) {
        std::string out;
        ASSERT_TRUE(table.take(entry.first, out)) << entry.first;
        EXPECT_EQ(out, entry.second);
    }
    EXPECT_TRUE(table.empty());
}

} // namespace

TEST(IdTable, BehavesAsAMapOverEveryKeyPattern)
{
    struct Case {
        const char* name;
        unsigned (*draw)(std::mt19937&);
    };
    const Case cases[] = {
        // Few keys: long probe runs, deletions in their middle.
        {"small range", [](std::mt19937& r) { return unsigned(r() % 64); }},
        // Keys that all share their home slots at every table size.
        {"multiples of 4096", [](std::mt19937& r) { return unsigned(r() % 40) * 4096u; }},
        // Runs that wrap round the end of the table and the end of the counter.
        {"around the counter's end", [](std::mt19937& r) { return unsigned(UINT_MAX - 200 + r() % 400); }},
        {"anywhere", [](std::mt19937& r) { return unsigned(r()); }},
    };
    unsigned seed = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Compare(seed++, c.draw);
    }
}

TEST(IdTable, TakeAllGivesTheValuesInAscendingIdentifierOrder)
{
    // 17 and 33 share their home slot with each other, 2 and 16 lie between and before them, and
    // the largest identifier lands in the last slot: slot order is not identifier order.
    IdTable<unsigned> table;
    for (unsigned id : {17u, 2u, 33u, 4294967295u, 16u})
        ASSERT_TRUE(table.insert(id, unsigned(id)));
    EXPECT_EQ(table.take_all(), (std::vector<unsigned>{2u, 16u, 17u, 33u, 4294967295u}));
}

TEST(IdTable, TakeAllEmptiesTheTableAndItFillsAgain)
{
    IdTable<std::shared_ptr<int>> table;
    auto shared = std::make_shared<int>(7);
    for (unsigned id = 0; id < 100; ++id)
        ASSERT_TRUE(table.insert(id * 7, std::shared_ptr<int>(shared)));
    EXPECT_EQ(shared.use_count(), 101);
    std::vector<std::shared_ptr<int>> all = table.take_all();
    EXPECT_EQ(all.size(), 100u);
    EXPECT_TRUE(table.empty());
    all.clear();
    EXPECT_EQ(shared.use_count(), 1);  // no copy is left behind in the slots
    std::shared_ptr<int> out;
    EXPECT_FALSE(table.take(0, out));
    EXPECT_TRUE(table.insert(0, std::make_shared<int>(1)));
    EXPECT_TRUE(table.take(0, out));
    EXPECT_EQ(*out, 1);
}
