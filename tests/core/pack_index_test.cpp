/*
 * Exercises the hash table that maps archive paths to their entries: the path hash, insertion and
 * exact lookup, growth, and resizing by hand. PackIndex is static, so the tests share one table
 * and the fixture clears it after each of them. Bucket counts are powers of two, and rehash takes
 * the exponent.
 */
#include "core/pack_index.h"

#include <gtest/gtest.h>

#include <string>

namespace kesto {
namespace {

class PackIndexTest : public ::testing::Test {
protected:
    ~PackIndexTest() override { PackIndex::clear(); }

    static void insertNumbered(int count, int from = 0)
    {
        // The number doubles as first sector, so a lookup that lands on the wrong entry can be
        // told apart.
        for (int i = from; i < from + count; ++i)
            PackIndex::insert("kesto_win\\file" + std::to_string(i) + ".kls").firstSector = static_cast<std::uint32_t>(i);
    }
};

TEST(PackPathHash, BytesAreSignExtendedAndRotatedByTheirIndex)
{
    // a is 0x61 and stays as it is at index 0; b is 0x62, rotated left by one to 0xC4. The
    // exclusive or of both is 0xA5.
    EXPECT_EQ(hashPackPath("ab"), 0x00A5);
    // As a signed byte 0xE9 is negative, so widening to 16 bits fills the upper half with ones.
    EXPECT_EQ(hashPackPath("\xE9"), 0xFFE9);
    EXPECT_EQ(hashPackPath(""), 0);
    // Index 16 rotates by 0 again, so a byte there cancels the one at index 0.
    // Built in place: GCC 12 warns falsely on concatenated temporaries here.
    EXPECT_EQ(hashPackPath(std::string("a").append(15, '\0').append("a")), 0);
    EXPECT_EQ(hashPackPath(std::string(15, '\0').append("\x01")), 0x8000);
}

TEST_F(PackIndexTest, InsertReturnsTheEntryOfAPathOnceAndLookupsAreExact)
{
    PackEntry& entry = PackIndex::insert("kesto_win\\gamedata.kls");
    EXPECT_EQ(entry.firstSector, 0u);
    EXPECT_EQ(entry.size, 0u);
    EXPECT_FALSE(entry.archive.isOpen());
    entry.firstSector = 7;
    entry.size = 1234;

    // Comparing addresses shows that the second insert made no new record.
    EXPECT_EQ(&PackIndex::insert("kesto_win\\gamedata.kls"), &entry) << "an existing entry comes back unchanged";
    EXPECT_EQ(entry.firstSector, 7u);
    EXPECT_EQ(PackIndex::count(), 1u);

    const PackEntry* found = PackIndex::find("kesto_win\\gamedata.kls");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->size, 1234u);
    EXPECT_EQ(PackIndex::find("kesto_win\\GameData.kls"), nullptr) << "case matters";
    EXPECT_EQ(PackIndex::find("kesto_win\\gamedata.kl"), nullptr);
    EXPECT_EQ(PackIndex::find("kesto_win\\gamedata.klsx"), nullptr);
}

TEST_F(PackIndexTest, TheTableDoublesAtThreeEntriesPerChainAndClearShrinksIt)
{
    EXPECT_EQ(PackIndex::bucketCount(), 16u);
    // 16 buckets double on reaching 3 * 16 = 48 entries, so 47 leave the table alone and the next
    // one grows it to 32.
    insertNumbered(47);
    EXPECT_EQ(PackIndex::bucketCount(), 16u);
    insertNumbered(1, 47);
    EXPECT_EQ(PackIndex::count(), 48u);
    EXPECT_EQ(PackIndex::bucketCount(), 32u);
    // This brings the count to 96 = 3 * 32, the next doubling.
    insertNumbered(48, 48);
    EXPECT_EQ(PackIndex::bucketCount(), 64u);
    for (int i = 0; i < 96; ++i) {
        const PackEntry* entry = PackIndex::find("kesto_win\\file" + std::to_string(i) + ".kls");
        ASSERT_NE(entry, nullptr) << i;
        EXPECT_EQ(entry->firstSector, static_cast<std::uint32_t>(i));
    }

    PackIndex::clear();
    EXPECT_EQ(PackIndex::count(), 0u);
    EXPECT_EQ(PackIndex::bucketCount(), 16u);
    EXPECT_EQ(PackIndex::find("kesto_win\\file3.kls"), nullptr);

    // Records are reused: entries come back fresh.
    PackEntry& again = PackIndex::insert("kesto_win\\file3.kls");
    EXPECT_EQ(again.firstSector, 0u);
    EXPECT_EQ(PackIndex::count(), 1u);
}

TEST_F(PackIndexTest, RehashKeepsEveryEntryWithinFourToSixteenBits)
{
    // 20 entries stay below the first doubling, so the table still has 2^4 = 16 buckets.
    insertNumbered(20);
    EXPECT_FALSE(PackIndex::rehash(4)) << "the current size";
    EXPECT_FALSE(PackIndex::rehash(3));
    EXPECT_FALSE(PackIndex::rehash(17));
    EXPECT_TRUE(PackIndex::rehash(16));
    EXPECT_EQ(PackIndex::bucketCount(), 65536u);
    // Shrinking by hand is allowed, and the entries must survive the way up to 2^16 buckets and
    // back down to 2^5.
    EXPECT_TRUE(PackIndex::rehash(5));
    EXPECT_EQ(PackIndex::bucketCount(), 32u);
    for (int i = 0; i < 20; ++i)
        EXPECT_NE(PackIndex::find("kesto_win\\file" + std::to_string(i) + ".kls"), nullptr) << i;
}

TEST_F(PackIndexTest, ClearingAnEmptyIndexKeepsItsSize)
{
    EXPECT_TRUE(PackIndex::rehash(6));
    PackIndex::clear();
    // Clearing returns to 16 buckets when there are entries; with none, the 2^6 set by hand stay.
    EXPECT_EQ(PackIndex::bucketCount(), 64u) << "nothing to clear";
}

} // namespace
} // namespace kesto
