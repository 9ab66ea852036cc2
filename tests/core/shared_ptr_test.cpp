/*
 * Checks a pointer whose owners of one object are linked in a ring, each flagged strong or weak.
 * When the last strong owner lets go the object is deleted and the remaining weak owners read
 * null. The tracked object counts its destructor calls in an int of the test, which shows both
 * when the deletion comes and that it comes once.
 */
#include "core/shared_ptr.h"

#include <gtest/gtest.h>

#include <vector>

namespace kesto {
namespace {

struct Tracked {
    explicit Tracked(int* deletions) : deletions(deletions) {}
    // The count lives outside the object, so it can still be read after the object is gone.
    ~Tracked() { ++*deletions; }
    int* deletions;
};

using Ptr = SharedPtr<Tracked>;

TEST(SharedPtr, LastStrongOwnerDeletesOnceAndNullsWeakOwners)
{
    int deletions = 0;
    Ptr first(new Tracked(&deletions));
    auto second = std::make_unique<Ptr>(first);
    Ptr weak = first.weak();
    EXPECT_FALSE(weak.isStrong());

    second.reset();
    EXPECT_EQ(deletions, 0);
    EXPECT_NE(weak.get(), nullptr);

    first.reset();
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(weak.get(), nullptr);
    // This owner was nulled along with the deletion, so releasing it must not delete a second
    // time.
    weak.reset();
    EXPECT_EQ(deletions, 1);
}

TEST(SharedPtr, LoneWeakOwnerDeletesWhenReleased)
{
    int deletions = 0;
    {
        Ptr weak;
        {
            Ptr strong(new Tracked(&deletions));
            weak = strong.weak();
            // Assigning from a weak owner passes the flag on.
            EXPECT_FALSE(weak.isStrong());
        }
        EXPECT_EQ(deletions, 1);
        EXPECT_EQ(weak.get(), nullptr);
    }
    EXPECT_EQ(deletions, 1);

    // A weak node that is a ring of one with an object deletes it.
    Ptr single(new Tracked(&deletions));
    // weak() gives a temporary weak owner of the same object, and assigning it copies the flag.
    // Once the temporary is gone, single is a weak owner alone in its ring.
    single = single.weak();
    EXPECT_FALSE(single.isStrong());
    single.reset();
    EXPECT_EQ(deletions, 2);
}

TEST(SharedPtr, AssigningTheSameObjectOnlyCopiesTheFlag)
{
    int deletions = 0;
    Ptr a(new Tracked(&deletions));
    Ptr b(a);
    Ptr weak = a.weak();
    Tracked* object = a.get();

    // Through a reference: written directly, compilers take it for a slip.
    const Ptr& itself = a;
    a = itself;
    a = b;
    EXPECT_EQ(a.get(), object);
    EXPECT_TRUE(a.isStrong());

    b = weak;
    EXPECT_FALSE(b.isStrong());
    EXPECT_EQ(b.get(), object);
    EXPECT_EQ(deletions, 0);

    a.reset();
    EXPECT_EQ(deletions, 1) << "b became weak, so a was the last strong owner";
    EXPECT_EQ(b.get(), nullptr);
}

TEST(SharedPtr, CopyOfWeakOwnerIsStrongAndKeepsTheObject)
{
    int deletions = 0;
    Ptr strong(new Tracked(&deletions));
    Ptr weak = strong.weak();
    // Copy construction does not take over the flag as assignment does, so this copy of a weak
    // owner can keep the object after strong is reset.
    Ptr copy(weak);
    EXPECT_TRUE(copy.isStrong());

    strong.reset();
    EXPECT_EQ(deletions, 0);
    EXPECT_NE(weak.get(), nullptr);
    copy.reset();
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(weak.get(), nullptr);
}

TEST(SharedPtr, AssigningEmptyReleasesTheOldObject)
{
    int deletions = 0;
    Ptr owner(new Tracked(&deletions));
    Ptr empty;
    owner = empty;
    EXPECT_EQ(deletions, 1);
    EXPECT_TRUE(owner.isEmpty());
}

TEST(SharedPtr, RingsSurviveVectorReallocation)
{
    int deletions = 0;
    Ptr original(new Tracked(&deletions));
    Ptr weakKeeper = original.weak();
    std::vector<Ptr> owners;
    for (int i = 0; i < 100; ++i) {
        owners.push_back(original);
        // Growth gives the elements new addresses, so the ring links must follow them. Weak
        // elements have to be moved, since a copy would turn strong.
        owners.push_back(original.weak());
    }
    original.reset();
    EXPECT_EQ(deletions, 0);

    // Erase from the front so that every remaining element moves.
    while (owners.size() > 2) {
        owners.erase(owners.begin());
        ASSERT_EQ(deletions, 0);
    }
    // Strong and weak elements were pushed in turn, 200 in all, so after 198 erasures the last
    // pair is left in that order.
    EXPECT_TRUE(owners[0].isStrong());
    EXPECT_FALSE(owners[1].isStrong());
    // The weak element is shifted into slot 0 and replaces the last strong owner there.
    owners.erase(owners.begin());
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(owners[0].get(), nullptr);
    EXPECT_EQ(weakKeeper.get(), nullptr);
}

TEST(SharedPtr, NoneIsAnEmptyConstantShared)
{
    const Ptr& none = Ptr::none();
    EXPECT_TRUE(none.isEmpty());
    EXPECT_EQ(&none, &Ptr::none());
}

} // namespace
} // namespace kesto
