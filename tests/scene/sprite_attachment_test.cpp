/*
 * Exercises the records a sprite carries to refer to other objects, and the way a container keeps
 * its sprites. Records are found by name and then read through a view for their kind, which gives
 * null for other kinds. Destroying the host runs the detach hook of each record still attached,
 * and the hook frees its record. The last test covers name lookup, draw order and membership in a
 * container.
 */
#include "scene/attached_object.h"
#include "scene/sprite.h"
#include "tests/support/test_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto {
namespace {

using test::TestSprite;

TEST(SpriteAttachments, LookupsTakeTheFirstRecordOfAName)
{
    TestSprite host("host");
    TestSprite first("first");
    TestSprite second("second");
    host.bindSprite(nullptr, &first, "a");
    host.bindSprite(nullptr, &second, "a");
    // A starting value that is no real container proves that the null stored with the binding is
    // written back.
    SpriteContainer* container = reinterpret_cast<SpriteContainer*>(1);
    EXPECT_EQ(boundSpriteOf(host.findAttached("a"), &container), &first);
    EXPECT_EQ(container, nullptr) << "a bound sprite gives its container";
    EXPECT_EQ(host.findAttached("b"), nullptr);
    EXPECT_EQ(host.findAttached("A"), nullptr) << "names are compared exactly";
}

TEST(SpriteAttachments, TypedViewsAnswerOnlyForTheirKind)
{
    TestSprite host("host");
    TestSprite other("other");
    // Only compared, never dereferenced, so an arbitrary non-null address is enough.
    SpriteContainer* layer = reinterpret_cast<SpriteContainer*>(8);
    host.bindLayer(layer, "layer");
    host.bindSprite(layer, &other, "sprite");
    host.pushAttached(test::foreignRecord("filter"));

    EXPECT_EQ(layerOf(host.findAttached("layer")), layer);
    EXPECT_EQ(layerOf(host.findAttached("sprite")), nullptr);
    EXPECT_EQ(layerOf(host.findAttached("filter")), nullptr);
    SpriteContainer* untouched = nullptr;
    EXPECT_EQ(boundSpriteOf(host.findAttached("layer"), &untouched), nullptr);
    EXPECT_EQ(boundSpriteOf(host.findAttached("filter"), &untouched), nullptr);
    EXPECT_EQ(untouched, nullptr);
    // A null record is allowed, so the result of a failed lookup can be passed on directly, and
    // the container argument may be null as well.
    EXPECT_EQ(boundSpriteOf(nullptr, nullptr), nullptr);
    EXPECT_NE(newAttachmentTypeId(), newAttachmentTypeId());
}

TEST(SpriteAttachments, DestroyingTheHostDetachesEveryRecordOnce)
{
    std::vector<std::string> detached;
    TestSprite bound("bound");
    {
        TestSprite host("host");
        host.bindSprite(nullptr, &bound, "bound");
        const int kind = newAttachmentTypeId();
        AttachedObject* later = newAttachedObject(kind, "later", nullptr);
        AttachedObject* first = newAttachedObject(kind, "first", nullptr);
        first->setDetachedHook([&detached, later](Sprite* sprite, const AttachedObject* self) {
            detached.push_back(self->name);
            // Detaching a later record from inside a hook: its own hook runs
            // here and not again in the host's pass.
            auto& records = sprite->attached;
            // The record is taken out of the list before it is freed, so the host's pass does not
            // meet it again.
            records.erase(std::find(records.begin(), records.end(), later));
            detached.push_back(later->name);
            freeAttachedObject(later);
            freeAttachedObject(self);
        });
        // Would add "again later" if the host's pass still reached this record; the expected list
        // has only "first" and "later".
        later->setDetachedHook([&detached](Sprite*, const AttachedObject* self) {
            detached.push_back("again " + self->name);
            freeAttachedObject(self);
        });
        // The order of attaching matters here: the hook of "first" has to run while "later" is
        // still attached.
        host.pushAttached(first);
        host.pushAttached(later);
    }
    EXPECT_EQ(detached, (std::vector<std::string>{"first", "later"}));
    EXPECT_EQ(bound.name, "bound") << "a bound sprite is not owned";
}

class ContainerSpritesTest : public test::SceneTest {};

TEST_F(ContainerSpritesTest, NamedSpritesAndTheDrawOrder)
{
    SpriteContainer* room = push("room");
    Sprite* first = addSprite(room, "twin");
    Sprite* later = addSprite(room, "twin");
    auto* unnamed = new test::TestSprite("");
    // The second argument is the sprite to insert before, so the unnamed one is drawn ahead of
    // both twins although it was added last.
    room->addSprite(unnamed, first);
    EXPECT_EQ(room->findSprite("twin"), later) << "the later of two sprites of one name";
    EXPECT_EQ(room->sprites, (std::vector<Sprite*>{unnamed, first, later}));
    // Both twins share one map entry and the unnamed sprite has none, so it can be found only in
    // the draw order.
    EXPECT_EQ(room->spritesByName.size(), 1u);
    EXPECT_EQ(room->findSprite(""), nullptr);
    // The default sprite answers for names that are not found, so it is set only after the lookups
    // that expect null.
    room->defaultSprite = first;
    EXPECT_EQ(room->findSprite("missing"), first);
    EXPECT_TRUE(room->containsSprite(unnamed));
    // Membership goes by the object and not by its name: this sprite is also called "twin" but was
    // never added.
    TestSprite outside("twin");
    EXPECT_FALSE(room->containsSprite(&outside));
}

} // namespace
} // namespace kesto
