/*
 * Parses a textual object reference into a layer part, a name and '~' steps, and follows those
 * parts to a sprite and its container. Parsing is checked on ObjectRef alone; the fixture then
 * supplies a small layer stack, a pointer and a Context, and its resolve() helper parses each text
 * afresh before resolving it there. The remaining tests enter through typed resolution,
 * contextForObject and resolveInLayer. Some tests change the context, the level layer or a cursor
 * halfway, so the order of expectations within them matters.
 */
#include "scene/input/cursor.h"
#include "scene/input/cursor_cache.h"
#include "scene/input/pointer.h"
#include "scene/script/object_ref.h"
#include "script/context.h"
#include "tests/support/test_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto {
namespace {

// The first ':' ends the layer part, and only the text after it is cut at '~'. So "a:b:c" gives
// layer "a" and name "b:c", and a trailing '~' still adds a step, an empty one.
TEST(ObjectRef, ParsingSplitsLayerNameAndSteps)
{
    struct Case {
        const char* text;
        const char* layer;
        const char* name;
        std::vector<std::string> steps;
    };
    const Case cases[] = {
        {"door", "", "door", {}},
        {":door", "", "door", {}},
        {"(top):door", "(top)", "door", {}},
        {"hall:door~knob~glow", "hall", "door", {"knob", "glow"}},
        {"~knob", "", "", {"knob"}},
        {"door~", "", "door", {""}},
        {"a:b:c", "a", "b:c", {}},
        // A layer part in the path~name form keeps its '~'.
        {"lamp~room:door~knob", "lamp~room", "door", {"knob"}},
        {"", "", "", {}},
    };
    for (const Case& c : cases) {
        ObjectRef path(c.text);
        EXPECT_EQ(path.layer.text(), c.layer) << c.text;
        EXPECT_EQ(path.name.text(), c.name) << c.text;
        std::vector<std::string> steps;
        for (const NameExpression& step : path.steps)
            steps.push_back(step.text());
        EXPECT_EQ(steps, c.steps) << c.text;
    }
    // A lone ':' separates two empty parts and counts as empty, while '~' leaves one step with
    // empty text, which is enough to make the reference non-empty.
    EXPECT_TRUE(ObjectRef("").isEmpty());
    EXPECT_TRUE(ObjectRef(":").isEmpty());
    EXPECT_FALSE(ObjectRef("~").isEmpty()) << "a path with a step is not empty";

    // The second parse replaces the name and steps of the first but not the kind given to the
    // constructor, so a typed reference can be reused for a new text.
    ObjectRef typed("a", 303);
    typed.parse("b~c");
    EXPECT_EQ(typed.expectedKind, 303) << "parsing again keeps the expected kind";
    EXPECT_EQ(typed.steps.size(), 1u);
}

// Each layer has a sprite "door", room also "lamp", the context's sprite.
class ObjectPathTest : public test::LayeredSceneTest {
protected:
    ObjectPathTest()
    {
        // Three layers share the name "door", so the sprite that comes back tells which layer was
        // searched.
        hallDoor = addSprite(hall, "door");
        roomDoor = addSprite(room, "door");
        hudDoor = addSprite(hud, "door");
        lamp = addSprite(room, "lamp");
        context = Context{room, lamp, &pointer};
    }

    Sprite* resolve(const char* text, SpriteContainer** found = nullptr) const
    {
        return ObjectRef(text).resolve(context, found);
    }

    Sprite* hallDoor = nullptr;
    Sprite* roomDoor = nullptr;
    Sprite* hudDoor = nullptr;
    Sprite* lamp = nullptr;
    Pointer pointer;
    Context context;
};

// A row with a sprite but no container, or the reverse, would be a half result. Only "window"
// gives one: its layer is found and reported although no sprite there has the name.
TEST_F(ObjectPathTest, TheLayerPartChoosesTheContainer)
{
    struct Case {
        const char* text;
        Sprite* sprite;
        SpriteContainer* container;
    };
    const Case cases[] = {
        {"door", roomDoor, room},       {":door", roomDoor, room},      {"(top):door", hudDoor, hud},
        {"(bottom):door", hallDoor, hall}, {"(parent):door", hallDoor, hall}, {"hud:door", hudDoor, hud},
        {"(layer):door", roomDoor, room}, {"", lamp, room},              {"(sprite)", lamp, room},
        {"nowhere:door", nullptr, nullptr}, {"window", nullptr, room},    {"(level):door", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        // The address 1 is no real container. It shows that resolve() writes the result in each
        // row, also where the expected container is null; starting from null would hide a missing
        // write.
        SpriteContainer* found = reinterpret_cast<SpriteContainer*>(1);
        EXPECT_EQ(resolve(c.text, &found), c.sprite) << c.text;
        EXPECT_EQ(found, c.container) << c.text;
    }
    // This must come after the table, whose "(level):door" row expects nothing while no level
    // layer is set.
    LayerStack::setLevelLayer(hall);
    EXPECT_EQ(resolve("(level):door"), hallDoor);
}

// Roots inside a name turn into text before the lookup: "(sprite)_shade" becomes "lamp_shade",
// which is then searched in the top layer.
TEST_F(ObjectPathTest, NamesAreEvaluatedInTheContext)
{
    addSprite(hud, "lamp_shade");
    EXPECT_EQ(resolve("(top):(sprite)_shade"), hud->findSprite("lamp_shade"));
    // "(layer)" is read from the context, not from the container the layer part chose: the name
    // becomes "room2" although the search happens in hall, the parent of room.
    Sprite* room2 = addSprite(hall, "room2");
    EXPECT_EQ(resolve("(parent):(layer)2"), room2);
    EXPECT_EQ(resolve("(sprite)"), lamp);

    // With no sprite in the context, both the empty text and "(sprite)" give null rather than some
    // sprite of the container.
    Context noSprite{room, nullptr, nullptr};
    EXPECT_EQ(ObjectRef("").resolve(noSprite), nullptr);
    EXPECT_EQ(ObjectRef("(sprite)").resolve(noSprite), nullptr);
}

TEST_F(ObjectPathTest, StepsFollowSpriteAttachments)
{
    Sprite* knob = addSprite(hall, "knob");
    Sprite* glint = addSprite(hud, "glint");
    // A step matches the name of the attachment record, not that of the sprite behind it: "shine"
    // leads to the sprite called "glint".
    lamp->bindSprite(hall, knob, "knob");
    knob->bindSprite(hud, glint, "shine");
    lamp->bindLayer(hud, "panel");

    SpriteContainer* found = nullptr;
    // The path has no name, so it starts at the context's lamp, goes on to knob and ends at glint.
    // The container reported is the one stored with the last binding, hud.
    EXPECT_EQ(resolve("~knob~shine", &found), glint) << "two steps follow two attachments";
    EXPECT_EQ(found, hud);
    EXPECT_EQ(resolve("lamp~knob", &found), knob);
    EXPECT_EQ(found, hall) << "a sprite binding on the way gives its own container";

    // These records are neither sprite nor layer bindings. A step that lands on one ends the
    // search with null, whether it is in the middle of the path or at its end.
    lamp->pushAttached(test::foreignRecord("glow"));
    knob->pushAttached(test::foreignRecord("filter"));
    EXPECT_EQ(resolve("~glow~shine"), nullptr) << "a filter attachment on the way gives none";
    EXPECT_EQ(resolve("~knob~filter"), nullptr);
    EXPECT_EQ(resolve("~panel"), nullptr) << "a layer binding is no sprite";
    EXPECT_EQ(resolve("~missing"), nullptr);
    // When the starting name finds nothing, the steps are not tried from the context's sprite
    // instead, although lamp does have a "knob" record.
    EXPECT_EQ(resolve("(top):nothing~knob"), nullptr);
}

TEST_F(ObjectPathTest, StepsFindTheFirstRecordOfAName)
{
    Sprite* first = addSprite(hall, "first");
    Sprite* second = addSprite(hall, "second");
    // Both records carry the same name, and the one attached earlier is followed.
    lamp->bindSprite(hall, first, "twin");
    lamp->bindSprite(hall, second, "twin");
    EXPECT_EQ(resolve("~twin"), first);
}

TEST_F(ObjectPathTest, TheCursorLayerNamesCachedCursorImages)
{
    SharedPtr<Cursor> hand = getCursor("hand");
    hand->sprite = new test::TestSprite("hand_image");
    SharedPtr<Cursor> pick = getCursor("pick");
    pick->sprite = new test::TestSprite("pick_image");
    // The text "(cursor):" has no name to look up, so its answer depends on this base cursor of
    // the context's pointer.
    pointer.cursor.baseCursor = hand;

    // A cursor image belongs to no layer, so the container has to be overwritten with null.
    SpriteContainer* found = reinterpret_cast<SpriteContainer*>(1);
    EXPECT_EQ(resolve("(cursor):", &found), hand->sprite) << "without a name, the pointer's cursor mode";
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(resolve("(cursor):pick"), pick->sprite);
    EXPECT_EQ(resolve("(cursor):gone"), nullptr);
    // Only the nameless form needs a pointer. A named cursor comes from the cache and resolves
    // without one.
    context.pointer = nullptr;
    EXPECT_EQ(resolve("(cursor):"), nullptr);
    EXPECT_EQ(resolve("(cursor):pick"), pick->sprite);

    // The cache does not keep a cursor alive: dropping this reference, the last one, also removes
    // the entry. The image must not be read through pick after this.
    pick.reset();
    EXPECT_EQ(cursorNameMap().count("pick"), 0u) << "a destroyed cursor leaves the cache";
    EXPECT_EQ(resolve("(cursor):pick"), nullptr);
}

TEST_F(ObjectPathTest, TypedResolutionPassesThroughWhatAMarkerShows)
{
    constexpr int kFlipbook = 303;
    constexpr int kMarker = 304;
    Sprite* flipbook = addSprite(room, "book", kFlipbook);
    Sprite* marker = addSprite(room, "marker", kMarker);
    // The clone has an empty name, so the test reaches it only through the marker's hitTarget.
    auto* clone = new test::TestSprite("", kFlipbook);
    room->addSprite(clone, nullptr);
    marker->hitTarget = clone;
    Sprite* emptyMarker = addSprite(room, "empty", kMarker);
    emptyMarker->hitTarget = nullptr;

    EXPECT_EQ(ObjectRef("book", kFlipbook).resolveTyped(context), flipbook);
    // The marker's own kind, 304, does not match the wanted 303, so its target is taken, which
    // does match. When the marker's kind is the wanted one, as in the next check, the marker
    // itself is returned.
    EXPECT_EQ(ObjectRef("marker", kFlipbook).resolveTyped(context), clone);
    EXPECT_EQ(ObjectRef("marker", kMarker).resolveTyped(context), marker);
    EXPECT_EQ(ObjectRef("marker").resolveTyped(context), marker) << "kind 0 accepts any";
    // A mismatch with no target to pass through gives null, as does a plain sprite of the wrong
    // kind such as lamp.
    EXPECT_EQ(ObjectRef("empty", kFlipbook).resolveTyped(context), nullptr);
    EXPECT_EQ(ObjectRef("lamp", kFlipbook).resolveTyped(context), nullptr);
    EXPECT_EQ(ObjectRef("missing", kFlipbook).resolveTyped(context), nullptr);
}

TEST_F(ObjectPathTest, ALayerPartMayItselfFollowABinding)
{
    // The layer part "lamp~screen" is itself a path, from lamp to the layer bound as "screen", and
    // "door" is then searched in hud. If the record is missing, the search does not fall back to
    // room, which has a door too.
    lamp->bindLayer(hud, "screen");
    SpriteContainer* found = nullptr;
    EXPECT_EQ(resolve("lamp~screen:door", &found), hudDoor);
    EXPECT_EQ(found, hud);
    EXPECT_EQ(resolve("lamp~nothing:door"), nullptr);
}

TEST_F(ObjectPathTest, ContextForAnObject)
{
    // Container and sprite come from the resolved object, while the pointer is carried over from
    // the old context.
    Context result = contextForObject(ObjectRef("(top):door"), context);
    EXPECT_EQ(result.container, hud);
    EXPECT_EQ(result.sprite, hudDoor);
    EXPECT_EQ(result.pointer, &pointer);
}

TEST_F(ObjectPathTest, ResolutionWithoutAContextUsesTheGivenContainerAndSpriteName)
{
    Sprite* knob = addSprite(hall, "knob");
    roomDoor->bindSprite(hall, knob, "handle");
    SharedPtr<Cursor> hand = getCursor("hand");
    hand->sprite = new test::TestSprite("hand_image");

    struct Case {
        const char* text;
        Sprite* sprite;
    };
    // Here "(sprite)" stands for the given name, "door", looked up in whichever container the
    // layer part selects: room by default, hall for "(parent)" and hud for "(top)". There is no
    // pointer, so "(cursor):" finds nothing, but a cursor named outright does.
    const Case cases[] = {
        {"", roomDoor},
        {"(sprite)", roomDoor},
        {"(sprite)~handle", knob},
        {"lamp", lamp},
        {"(parent):(sprite)", hallDoor},
        {"(top):(sprite)", hudDoor},
        {"(cursor):hand", hand->sprite},
        {"(cursor):", nullptr},
        {"(cursor):(cursor)", nullptr},
        {"nowhere:door", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ObjectRef(c.text).resolveInLayer(room, "door"), c.sprite) << c.text;
    // Without a container there is nowhere to look up the given name.
    EXPECT_EQ(ObjectRef("").resolveInLayer(nullptr, "door"), nullptr);
}

} // namespace
} // namespace kesto
