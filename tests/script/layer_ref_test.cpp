/*
 * Checks how a text reference to a sprite container is split and then resolved to a pointer. Text
 * without a tilde names the container itself; with one, the first part is a sprite path and the
 * rest names a layer binding of that sprite. The fixture builds a small stack and a cached
 * container, and the tests compare the results by address. Resolving with a context follows
 * bindings, while resolveInLayer starts from a container and a sprite name. The last test asks the
 * stack for names directly.
 */
#include "script/context.h"
#include "script/layer_ref.h"
#include "tests/support/test_scene.h"

#include <gtest/gtest.h>

namespace kesto {
namespace {

TEST(LayerRef, ParsingSplitsAtTheFirstTilde)
{
    LayerRef plain("(top)");
    EXPECT_TRUE(plain.object.isEmpty());
    EXPECT_TRUE(plain.name.isRoot(kRootTop));

    // A second tilde is not a separator and stays in the binding's name.
    LayerRef bound("hall:lamp~screen~extra");
    EXPECT_EQ(bound.object.layer.text(), "hall");
    EXPECT_EQ(bound.object.name.text(), "lamp");
    EXPECT_EQ(bound.name.text(), "screen~extra");

    bound.parse("other");
    EXPECT_TRUE(bound.object.isEmpty()) << "parsing again forgets the old path";
    EXPECT_TRUE(LayerRef("").isEmpty());
    // An empty sprite path with a binding name still counts as content.
    EXPECT_FALSE(LayerRef("~x").isEmpty());
}

// The stack holds hall, room (the context's container) and hud (top); the
// cache holds "gamedata"; the context's sprite is room's "hud".
class LayerPathTest : public test::SceneTest {
protected:
    LayerPathTest()
    {
        // The order of the pushes matters: hall is at the bottom, so it is the parent of room, and
        // hud is on top.
        hall = push("hall");
        room = push("room");
        hud = push("hud");
        gameData = cache("gamedata");
        // The sprite shares its name with a layer, which lets "(sprite)" find a container by the
        // sprite's name.
        sprite = addSprite(room, "hud");
        context = Context{room, sprite, nullptr};
    }

    SpriteContainer* resolve(const char* text) const { return LayerRef(text).resolve(context); }

    SpriteContainer* hall = nullptr;
    SpriteContainer* room = nullptr;
    SpriteContainer* hud = nullptr;
    SpriteContainer* gameData = nullptr;
    Sprite* sprite = nullptr;
    Context context;
};

TEST_F(LayerPathTest, NamesAndRootsGiveContainers)
{
    LayerStack::setLevelLayer(hall);
    struct Case {
        const char* text;
        SpriteContainer* container;
    };
    // Keywords are replaced inside longer text too, so "(layer)x" becomes "roomx", which nothing
    // is called.
    const Case cases[] = {
        {"", room},        {"(layer)", room},     {"(parent)", hall},   {"(top)", hud},
        {"(bottom)", hall}, {"(level)", hall},    {"(sprite)", hud},    {"hall", hall},
        {"gamedata", gameData}, {"nowhere", nullptr}, {"(layer)x", nullptr}, {"(cursor)", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resolve(c.text), c.container) << c.text;

    Context noSprite{hall, nullptr, nullptr};
    EXPECT_EQ(LayerRef("(sprite)").resolve(noSprite), nullptr) << "no context sprite gives none";
    // The container here is hall, the lowest in the stack, so it has no parent.
    EXPECT_EQ(LayerRef("(parent)").resolve(noSprite), nullptr);
    EXPECT_EQ(LayerRef("").resolve(Context{}), nullptr);
}

TEST_F(LayerPathTest, ThePathFormFollowsALayerBinding)
{
    Sprite* panel = addSprite(hud, "panel");
    panel->bindLayer(gameData, "store");
    panel->bindSprite(hall, sprite, "self");
    // In the last check below "(sprite)" picks this sprite, and "(layer)_view" becomes
    // "room_view", the name bound here.
    sprite->bindLayer(hall, "room_view");

    EXPECT_EQ(resolve("(top):panel~store"), gameData);
    EXPECT_EQ(resolve("(top):panel~self"), nullptr) << "a sprite binding is no layer";
    EXPECT_EQ(resolve("(top):panel~none"), nullptr);
    EXPECT_EQ(resolve("missing~store"), nullptr);
    EXPECT_EQ(resolve("(sprite)~(layer)_view"), hall) << "the binding's name is evaluated too";
}

TEST_F(LayerPathTest, ResolutionWithoutAContextLooksOnlyAtTheLayerName)
{
    LayerStack::setLevelLayer(hall);
    struct Case {
        const char* text;
        SpriteContainer* container;
    };
    // "(sprite)" takes the name passed as the second argument, "gamedata". "(cursor)" adds
    // nothing, which turns "h(cursor)all" into "hall", and in "x~(top)" the part before the tilde
    // is ignored.
    const Case cases[] = {
        {"", room},         {"(layer)", room},      {"(parent)", hall},   {"(top)", hud},
        {"(bottom)", hall}, {"(sprite)", gameData}, {"(level)", hall},    {"h(cursor)all", hall},
        {"x~(top)", hud},   {"gamedata", gameData}, {"nowhere", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LayerRef(c.text).resolveInLayer(room, "gamedata"), c.container) << c.text;
}

TEST_F(LayerPathTest, FindByNameSearchesTopmostThenCacheThenStack)
{
    // A hall is already in the stack, so each new one of that name shows which place is searched
    // earlier.
    SpriteContainer* cachedHall = cache("hall");
    EXPECT_EQ(LayerStack::findByName("hall"), cachedHall);
    SpriteContainer* topmostHall = topmost("hall");
    EXPECT_EQ(LayerStack::findByName("hall"), topmostHall);
    EXPECT_EQ(LayerStack::findByName("room"), room);
    push("room");
    EXPECT_EQ(LayerStack::findByName("room"), room) << "the stack is searched from the bottom";
}

} // namespace
} // namespace kesto
