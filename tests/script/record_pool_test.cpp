/*
 * Checks that a RecordPool constructs records on take, destroys them on give, and hands a returned
 * slot out again before it uses new storage.
 */
#include "script/record_pool.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace kesto {
namespace {

struct Record {
    explicit Record(std::string text, int* destroyed) : text(std::move(text)), destroyed(destroyed) {}
    // The count lives outside the record, so it can still be read after the record is gone.
    ~Record() { ++*destroyed; }
    std::string text;
    int* destroyed;
};

TEST(RecordPool, GivenBackRecordsAreReusedBeforeNewOnesAreCarved)
{
    int destroyed = 0;
    RecordPool<Record, 4> pool;
    std::vector<Record*> taken;
    for (int i = 0; i < 10; ++i)
        taken.push_back(pool.take(std::to_string(i), &destroyed));
    EXPECT_EQ(pool.takenCount(), 10u);
    EXPECT_EQ(std::set<Record*>(taken.begin(), taken.end()).size(), 10u);

    Record* freed = taken[7];
    pool.give(freed);
    EXPECT_EQ(destroyed, 1);
    // The address is the same but the record is new: giving it back ran the destructor, and this
    // take constructs it afresh.
    Record* again = pool.take("again", &destroyed);
    EXPECT_EQ(again, freed);
    EXPECT_EQ(again->text, "again");

    // taken[7] and again are the same address, so the loop skips it and it is given back just
    // once.
    for (Record* record : taken)
        if (record != freed)
            pool.give(record);
    pool.give(again);
    pool.give(nullptr);
    EXPECT_EQ(pool.takenCount(), 0u);
    // Ten first records and one reuse make 11; the null given back counts for nothing.
    EXPECT_EQ(destroyed, 11);
}

} // namespace
} // namespace kesto
