/*
 * Checks how records hung on a sprite are found, refreshed and let go, and how a container orders,
 * names and removes its sprites. A record carries its own hooks: the host runs the refresh hooks
 * when told to refresh, and a detached hook when the record leaves or the host dies, which is
 * where the record is freed. Refreshing carries the host's location and attributes over to
 * attached sprites and bars, so it comes after those are set and before drawing. Attached sprites
 * and bars die with their host, while bound ones stay with their owner.
 */
#include "core/event.h"
#include "scene/sprites/attached_object.h"
#include "scene/sprites/flipbook_sprite.h"
#include "scene/sprites/sprite.h"
#include "scene/sprites/sprite_attachments.h"
#include "script/action_list.h"
#include "script/scene_events.h"
#include "script/watched.h"
#include "tests/support/flipbook_pages.h"
#include "tests/support/recording_renderer.h"
#include "tests/support/test_actions.h"
#include "tests/support/test_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace kesto {
namespace {

using test::TestSprite;

TEST(SpriteAttachments, LookupsAndDetachesTakeTheFirstRecordOfAName)
{
    TestSprite host("host");
    TestSprite first("first");
    TestSprite second("second");
    host.bindSprite(nullptr, &first, "a");
    host.bindSprite(nullptr, &second, "a");
    // A made-up address that is compared but never followed. Starting from a value other than null
    // shows that the lookup really writes the container, here null.
    SpriteContainer* container = reinterpret_cast<SpriteContainer*>(1);
    EXPECT_EQ(boundSpriteOf(host.findAttached("a"), &container), &first);
    EXPECT_EQ(container, nullptr) << "a bound sprite gives its container";
    EXPECT_EQ(host.findAttached("b"), nullptr);
    EXPECT_EQ(host.findAttached("A"), nullptr) << "names are compared exactly";

    // Removing the first record of the name uncovers the second, so the same call succeeds twice
    // and then fails.
    EXPECT_TRUE(host.detachNamed("a"));
    EXPECT_EQ(boundSpriteOf(host.findAttached("a"), nullptr), &second);
    EXPECT_TRUE(host.detachNamed("a"));
    EXPECT_FALSE(host.detachNamed("a"));
    EXPECT_TRUE(host.attached.empty());

    host.bindSprite(nullptr, &first, "x");
    host.bindSprite(nullptr, &second, "x");
    // Only the first record called "x" is renamed. The second keeps its name until it is detached
    // by its sprite below.
    EXPECT_TRUE(host.renameAttached("x", "y"));
    EXPECT_EQ(boundSpriteOf(host.findAttached("y"), nullptr), &first);
    EXPECT_FALSE(host.renameAttached("z", "y"));
    EXPECT_TRUE(host.detachBoundSprite(&second));
    EXPECT_FALSE(host.detachBoundSprite(&second));
    EXPECT_EQ(host.findAttached("x"), nullptr);
    // This record is never hung on the host, so no detached hook will free it and the test must do
    // so.
    AttachedObject* stranger = newAttachedObject(1, "stranger", nullptr);
    EXPECT_FALSE(host.detach(stranger)) << "not attached: nothing happens";
    freeAttachedObject(stranger);
}

TEST(SpriteAttachments, TypedViewsAnswerOnlyForTheirKind)
{
    TestSprite host("host");
    TestSprite other("other");
    // The layer and the sprite set are stand-alone addresses used for comparison; nothing here may
    // follow them.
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
    EXPECT_EQ(boundSpriteOf(nullptr, nullptr), nullptr);
    EXPECT_NE(newAttachmentTypeId(), newAttachmentTypeId());

    auto* owned = new TestSprite("owned");
    // Unlike a bound sprite, an attached one passes to the host, which deletes it; the test
    // therefore has no delete.
    host.attachSprite(owned, "owned", false);
    host.bindSpriteSet(reinterpret_cast<SpriteSet*>(24), layer, "set");
    int runs = 0;
    SharedPtr<ActionList> list = test::countingList(&runs);
    host.bindActionList(list, "list");
    // Set to a value other than null so that a write by the next lookup would show.
    untouched = layer;
    EXPECT_EQ(boundSpriteOf(host.findAttached("owned"), &untouched), owned);
    EXPECT_EQ(untouched, layer) << "only a bound sprite gives a container";
    SpriteContainer* setContainer = nullptr;
    EXPECT_EQ(spriteSetOf(host.findAttached("set"), &setContainer), reinterpret_cast<SpriteSet*>(24));
    EXPECT_EQ(setContainer, layer);
    EXPECT_EQ(spriteSetOf(host.findAttached("owned"), &setContainer), nullptr);
    EXPECT_EQ(actionListOf(host.findAttached("list")).get(), list.get());
    EXPECT_FALSE(actionListOf(host.findAttached("set")));
}

TEST(SpriteAttachments, DestroyingTheHostDetachesEveryRecordOnce)
{
    std::vector<std::string> detached;
    // Declared outside the block so that it is still alive after the host has gone.
    TestSprite bound("bound");
    {
        TestSprite host("host");
        host.bindSprite(nullptr, &bound, "bound");
        const int kind = newAttachmentTypeId();
        // Created before the first record because that one's hook captures the pointer. The order
        // in the host is set by the pushes below, first and then later.
        AttachedObject* later = newAttachedObject(kind, "later", nullptr);
        AttachedObject* first = newAttachedObject(kind, "first", nullptr);
        first->setDetachedHook([&detached, later](Sprite* sprite, const AttachedObject* self) {
            detached.push_back(self->name);
            // Detaching a later record from inside a hook: its own hook runs
            // here and not again in the host's pass.
            auto& records = sprite->attached;
            records.erase(std::find(records.begin(), records.end(), later));
            detached.push_back(later->name);
            freeAttachedObject(later);
            freeAttachedObject(self);
        });
        // Would log "again later" if the host's pass reached this record after it had been taken
        // out of the list.
        later->setDetachedHook([&detached](Sprite*, const AttachedObject* self) {
            detached.push_back("again " + self->name);
            freeAttachedObject(self);
        });
        host.pushAttached(first);
        host.pushAttached(later);
    }
    EXPECT_EQ(detached, (std::vector<std::string>{"first", "later"}));
    EXPECT_EQ(bound.name, "bound") << "a bound sprite is not owned";
}

// Hangs two records on the host, "first" and "later", whose refresh hooks log
// their names; first's hook then takes its further step.
void hangLoggingRecords(Sprite& host, std::vector<std::string>& refreshed, AttachedObject::RefreshHook firstStep)
{
    const int kind = newAttachmentTypeId();
    // The log travels in the record's data pointer, so the logging hook needs no capture and
    // serves both records. The log has to outlive them.
    AttachedObject* first = newAttachedObject(kind, "first", &refreshed);
    AttachedObject* later = newAttachedObject(kind, "later", &refreshed);
    auto logRefresh = [](Sprite*, const AttachedObject* self) {
        static_cast<std::vector<std::string>*>(self->data)->push_back(self->name);
    };
    auto freeSelf = [](Sprite*, const AttachedObject* self) { freeAttachedObject(self); };
    // The name is logged before the further step, because that step may free the record or even
    // destroy the host.
    first->setRefreshHook([logRefresh, firstStep](Sprite* sprite, const AttachedObject* self) {
        logRefresh(sprite, self);
        firstStep(sprite, self);
    });
    later->setRefreshHook(logRefresh);
    first->setDetachedHook(freeSelf);
    later->setDetachedHook(freeSelf);
    host.pushAttached(first);
    host.pushAttached(later);
}

TEST(SpriteAttachments, ARefreshHookThatDetachesALaterRecordStopsItsRefresh)
{
    std::vector<std::string> refreshed;
    TestSprite host("host");
    hangLoggingRecords(host, refreshed, [](Sprite* sprite, const AttachedObject* self) {
        sprite->detachNamed("later");
        // Detaching itself too: the walk must not touch the freed record.
        sprite->detach(const_cast<AttachedObject*>(self));
    });
    // Both records are gone by the time the first hook returns, so the walk can rely neither on
    // the record it was at nor on the next one.
    host.refreshAttached();
    EXPECT_EQ(refreshed, (std::vector<std::string>{"first"}));
    EXPECT_TRUE(host.attached.empty());
}

TEST(SpriteAttachments, ARefreshHookThatDestroysItsHostEndsTheWalk)
{
    connectWatchedHooks();
    std::vector<std::string> refreshed;
    auto* host = new TestSprite("host");
    // Deleting the host also detaches and frees both records while the walk is still at the first.
    // After the hook returns, the walk may touch neither the host nor its list, and the test must
    // not delete the host again.
    hangLoggingRecords(*host, refreshed, [](Sprite* sprite, const AttachedObject*) { delete sprite; });
    host->refreshAttached();
    EXPECT_EQ(refreshed, (std::vector<std::string>{"first"}));
}

// A flipbook sprite showing a flipbook of a chosen page count, as a bar.
class BarSprite : public FlipbookSprite {
public:
    explicit BarSprite(std::uint32_t pages) : FlipbookSprite(nullptr) { setFlipbook(test::flipbookOfPages(pages), 0, 0); }
    // Counts the calls so that the test can show that each refresh of the host updates the bar
    // once.
    void update() override
    {
        FlipbookSprite::update();
        ++updates;
    }
    int updates = 0;
};

TEST(SpriteAttachments, AnAttributeBarShowsTheValueAsItsPage)
{
    struct Case {
        float value;
        std::uint32_t page;
    };
    // With 5 pages the last is page 4. Values outside 0 to 10 are held at the ends, so 20 gives
    // page 4 and -5 gives page 0. In between the fraction is dropped: 7.99 gives page 3, not 4.
    const Case cases[] = {{0.0f, 0}, {10.0f, 4}, {20.0f, 4}, {-5.0f, 0}, {5.0f, 2}, {7.99f, 3}};
    TestSprite host("host");
    auto* bar = new BarSprite(5);
    // A mode left waiting on the bar would compete with the page chosen from the value, so the
    // first refresh has to clear it.
    bar->pendingMode = kPlayModeFirst;
    host.attachAttributeBar(bar, "hp", 0.0f, 10.0f, "bar");
    host.location = {7.0f, 8.0f};
    for (const Case& c : cases) {
        // The bar finds the value by the attribute's name at each refresh, so changing the
        // attribute alone does not move it.
        host.attributes["hp"] = c.value;
        host.refreshAttached();
        EXPECT_EQ(bar->player.current, c.page) << c.value;
        EXPECT_EQ(bar->player.mode, kPlayModePage);
    }
    EXPECT_EQ(bar->pendingMode, 0u) << "the bar's pending mode is dropped";
    EXPECT_FLOAT_EQ(bar->location.x, 7.0f) << "the bar follows its host";
    EXPECT_EQ(bar->updates, 6);
    EXPECT_EQ(boundSpriteOf(host.findAttached("bar"), nullptr), bar);

    // Equal ends leave a span of zero to divide by, and the bar without pages has no page to
    // choose. For the first only the page range is checked, for the second only that the refresh
    // returns.
    auto* flat = new BarSprite(3);
    host.attachAttributeBar(flat, "hp", 2.0f, 2.0f, "flat");
    host.attachAttributeBar(new BarSprite(0), "hp", 0.0f, 1.0f, "empty");
    host.refreshAttached();
    EXPECT_LE(flat->player.current, 2u) << "equal ends give a page, not a fault";
}

TEST(SpriteAttachments, AttachedSpritesFollowTheirHostAndDrawAfterIt)
{
    test::RecordingRenderer device;
    TestSprite host("host");
    auto* after = new TestSprite("after");
    auto* embedded = new TestSprite("embedded");
    // The last argument chooses how the sprite is drawn: false draws it after the host in its own
    // orientation, true within the host's transform.
    host.attachSprite(after, "after", false);
    host.attachSprite(embedded, "embedded", true);
    host.location = {30.0f, 40.0f};
    host.angle = 1.5707964f;
    // Refreshing hands the host's location to the attached sprites, so it has to come before the
    // draw.
    host.refreshAttached();
    EXPECT_FLOAT_EQ(after->location.x, 30.0f);
    embedded->color = 0x80FFFFFF;
    host.draw();
    ASSERT_EQ(device.quads.size(), 3u) << "host, embedded, then the one drawn after";
    // Shifting by 24 leaves the alpha byte. The embedded sprite's 0x80 is still below the host's,
    // so the host's colour has not replaced it.
    EXPECT_LT(device.quads[1].color >> 24, device.quads[0].color >> 24) << "the embedded sprite keeps its colour";
    // The host's quarter turn takes the up vector (0, -1) to (1, 0), hence a positive x part and a
    // y part near zero.
    EXPECT_GT(embedded->drawnTransform.upX, 0.0f) << "in the host's rotation";
    EXPECT_NEAR(embedded->drawnTransform.upY, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(after->drawnTransform.upX, 0.0f) << "drawn in its own";
}

TEST(SpriteAttachments, DestroyingTheHostDeletesWhatItOwns)
{
    // Holds the addresses of sprites that are already gone, so they may be compared but not
    // followed.
    std::set<const Sprite*> destroyed;
    int listener = Event<EventDestroyingSpriteArgListType>::connect(
        [&destroyed](const EventDestroyingSpriteArgListType& args) { destroyed.insert(args.sprite); });
    auto* host = new TestSprite("host");
    auto* attachedSprite = new TestSprite("attached");
    auto* bar = new BarSprite(2);
    TestSprite bound("bound");
    host->attachSprite(attachedSprite, "a", true);
    host->attachAttributeBar(bar, "hp", 0.0f, 1.0f, "b");
    host->bindSprite(nullptr, &bound, "c");
    // The bound sprite is still alive when the set is compared, so its absence shows that the host
    // did not delete it.
    delete host;
    EXPECT_EQ(destroyed, (std::set<const Sprite*>{host, attachedSprite, bar}));
    // The listener refers to the local set and must be gone before the set is. The bound sprite is
    // destroyed after this and is no longer recorded.
    Event<EventDestroyingSpriteArgListType>::disconnect(listener);
}

class ContainerSpritesTest : public test::SceneTest {};

TEST_F(ContainerSpritesTest, ACopyLiesJustBelowItsTargetAndGoesWithIt)
{
    SpriteContainer* room = push("room");
    TestSprite* low = addSprite(room, "low");
    TestSprite* target = addSprite(room, "target");
    TestSprite source("source");
    source.location = {3.0f, 4.0f};
    source.attributes["hp"] = 9.0f;
    // Called on the source, but the record goes to the target and the copy enters the room at the
    // target's place, index 1, pushing the target to index 2.
    source.attachCopy(target, room, "copy");
    ASSERT_EQ(room->sprites.size(), 3u);
    Sprite* copy = room->sprites[1];
    EXPECT_EQ(room->sprites, (std::vector<Sprite*>{low, copy, target}));
    EXPECT_FLOAT_EQ(copy->location.x, 3.0f);
    EXPECT_FLOAT_EQ(copy->attributes.at("hp"), 9.0f);
    EXPECT_EQ(boundSpriteOf(target->findAttached("copy"), nullptr), copy);
    EXPECT_TRUE(source.attached.empty()) << "the target holds the record";

    // Detaching the record also takes the copy out of the room's list, so the room keeps no
    // pointer to it.
    EXPECT_TRUE(target->detachNamed("copy"));
    EXPECT_EQ(room->sprites, (std::vector<Sprite*>{low, target}));

    source.attachCopy(target, room, "copy");
    // Removing the target does not delete it. The delete that follows detaches its record, which
    // takes the copy out of the room, so the room must still exist then.
    EXPECT_TRUE(room->removeSprite(target));
    delete target;
    EXPECT_EQ(room->sprites, (std::vector<Sprite*>{low})) << "the copy went with its target";
}

TEST_F(ContainerSpritesTest, AContainerDeletesACopyAndItsTargetOnce)
{
    int destroyed = 0;
    SpriteContainer* room = push("room");
    TestSprite* target = addSprite(room, "target");
    TestSprite source("source");
    source.attachCopy(target, room, "copy");
    int listener = Event<EventDestroyingSpriteArgListType>::connect(
        [&destroyed](const EventDestroyingSpriteArgListType&) { ++destroyed; });
    // The room lists both sprites, and the target's record also lets go of the copy. A count of 2
    // shows that the copy was not destroyed a second time. The source lives until after the
    // listener is disconnected and is not counted.
    LayerStack::shutdown();
    EXPECT_EQ(destroyed, 2);
    Event<EventDestroyingSpriteArgListType>::disconnect(listener);
}

TEST_F(ContainerSpritesTest, RemovingSprites)
{
    SpriteContainer* room = push("room");
    TestSprite* first = addSprite(room, "twin");
    TestSprite* second = addSprite(room, "twin");
    EXPECT_TRUE(room->removeSprite(first));
    // The name led to the second sprite, added last, so removing the first must leave the entry
    // alone.
    EXPECT_EQ(room->findSprite("twin"), second) << "the entry of the name belongs to the other";
    // A sprite that is no longer in the room is reported as not removed, and nothing else changes.
    EXPECT_FALSE(room->removeSprite(first));
    EXPECT_TRUE(room->removeSprite(second));
    EXPECT_TRUE(room->spritesByName.empty());
    // Removal hands the sprites back to the caller, who has to delete them.
    delete first;
    delete second;
}

TEST_F(ContainerSpritesTest, NamedSpritesAndTheDrawOrder)
{
    SpriteContainer* room = push("room");
    Sprite* first = addSprite(room, "twin");
    Sprite* later = addSprite(room, "twin");
    auto* unnamed = new test::TestSprite("");
    // The second argument is the sprite to insert before, so the unnamed one goes to the front of
    // the draw order.
    room->addSprite(unnamed, first);
    EXPECT_EQ(room->findSprite("twin"), later) << "the later of two sprites of one name";
    EXPECT_EQ(room->sprites, (std::vector<Sprite*>{unnamed, first, later}));
    // The twins share one entry and the empty name gets none, which is why looking up an empty
    // name finds nothing.
    EXPECT_EQ(room->spritesByName.size(), 1u);
    EXPECT_EQ(room->findSprite(""), nullptr);
    // The default answers for a name that is not found; it is set after the empty lookup above so
    // as not to affect it.
    room->defaultSprite = first;
    EXPECT_EQ(room->findSprite("missing"), first);
    EXPECT_TRUE(room->containsSprite(unnamed));
    // Shares its name with sprites in the room, so the check shows that membership goes by the
    // sprite itself.
    TestSprite outside("twin");
    EXPECT_FALSE(room->containsSprite(&outside));
}

} // namespace
} // namespace kesto
