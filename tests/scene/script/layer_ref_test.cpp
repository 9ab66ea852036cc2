/*
 * Checks how a LayerRef turns text into a container. The text is split into an optional object
 * path and a layer name. With a path, resolve() follows a layer binding of that sprite; without
 * one, it expands the name and looks the container up. The expected results come from a stack with
 * hall at the bottom, room above it and hud on top, plus a cached container. The last test covers
 * the order of the name search itself.
 */
#include "scene/script/layer_ref.h"
#include "script/context.h"
#include "tests/support/test_scene.h"

#include <gtest/gtest.h>

namespace kesto {
namespace {

TEST(LayerRef, ParsingSplitsAtTheFirstTilde)
{
    LayerRef plain("(top)");
    EXPECT_TRUE(plain.object.isEmpty());
    EXPECT_TRUE(plain.name.isRoot(kRootTop));

    // The part before the tilde is split again at its colon, while later tildes stay in the name.
    LayerRef bound("hall:lamp~screen~extra");
    EXPECT_EQ(bound.object.layer.text(), "hall");
    EXPECT_EQ(bound.object.name.text(), "lamp");
    EXPECT_EQ(bound.name.text(), "screen~extra");

    bound.parse("other");
    EXPECT_TRUE(bound.object.isEmpty()) << "parsing again forgets the old path";
    EXPECT_TRUE(LayerRef("").isEmpty());
    EXPECT_FALSE(LayerRef("~x").isEmpty());
}

// The cache holds "gamedata"; the context's sprite is room's "hud".
class LayerPathTest : public test::LayeredSceneTest {
protected:
    LayerPathTest()
    {
        gameData = cache("gamedata");
        sprite = addSprite(room, "hud");
        context = Context{room, sprite, nullptr};
    }

    SpriteContainer* resolve(const char* text) const { return LayerRef(text).resolve(context); }

    SpriteContainer* gameData = nullptr;
    Sprite* sprite = nullptr;
    Context context;
};

TEST_F(LayerPathTest, NamesAndRootsGiveContainers)
{
    // Needed for the "(level)" case below.
    LayerStack::setLevelLayer(hall);
    // Without a context the layer name is expanded with room and the sprite
    // name "gamedata", and a path before '~' is not looked at.
    struct Case {
        const char* text;
        SpriteContainer* inContext;
        SpriteContainer* inLayer;
    };
    // Roots inside a longer name are expanded as text: "(layer)x" becomes "roomx", which no
    // container is called, and "h(cursor)all" becomes "hall" because the cursor root adds nothing
    // here.
    const Case cases[] = {
        {"", room, room},
        {"(layer)", room, room},
        {"(parent)", hall, hall},
        {"(top)", hud, hud},
        {"(bottom)", hall, hall},
        {"(level)", hall, hall},
        {"(sprite)", hud, gameData},
        {"hall", hall, hall},
        {"gamedata", gameData, gameData},
        {"h(cursor)all", hall, hall},
        {"(layer)x", nullptr, nullptr},
        {"(cursor)", nullptr, nullptr},
        {"nowhere", nullptr, nullptr},
        {"x~(top)", nullptr, hud},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(resolve(c.text), c.inContext) << c.text;
        EXPECT_EQ(LayerRef(c.text).resolveInLayer(room, "gamedata"), c.inLayer) << c.text;
    }

    Context noSprite{hall, nullptr, nullptr};
    EXPECT_EQ(LayerRef("(sprite)").resolve(noSprite), nullptr) << "no context sprite gives none";
    // The context's layer is the bottom of the stack, so there is no parent to give.
    EXPECT_EQ(LayerRef("(parent)").resolve(noSprite), nullptr);
    EXPECT_EQ(LayerRef("").resolve(Context{}), nullptr);
}

TEST_F(LayerPathTest, ThePathFormFollowsALayerBinding)
{
    Sprite* panel = addSprite(hud, "panel");
    panel->bindLayer(gameData, "store");
    panel->bindSprite(hall, sprite, "self");
    sprite->bindLayer(hall, "room_view");

    EXPECT_EQ(resolve("(top):panel~store"), gameData);
    EXPECT_EQ(resolve("(top):panel~self"), nullptr) << "a sprite binding is no layer";
    EXPECT_EQ(resolve("(top):panel~none"), nullptr);
    EXPECT_EQ(resolve("missing~store"), nullptr);
    // The name expands to "room_view", which the context's sprite has bound to hall.
    EXPECT_EQ(resolve("(sprite)~(layer)_view"), hall) << "the binding's name is evaluated too";
}

TEST_F(LayerPathTest, FindByNameSearchesTopmostThenCacheThenStack)
{
    SpriteContainer* cachedHall = cache("hall");
    EXPECT_EQ(LayerStack::findByName("hall"), cachedHall);
    SpriteContainer* topmostHall = topmost("hall");
    EXPECT_EQ(LayerStack::findByName("hall"), topmostHall);
    EXPECT_EQ(LayerStack::findByName("room"), room);
    // A second layer of the same name now lies above the first.
    push("room");
    EXPECT_EQ(LayerStack::findByName("room"), room) << "the stack is searched from the bottom";
}

} // namespace
} // namespace kesto
