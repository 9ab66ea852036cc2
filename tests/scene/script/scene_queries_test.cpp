// The answers the action engine gets about the scene's objects: in place
// before any start-up hook is connected, and answering about the objects
// themselves.

#include "core/shared_ptr.h"
#include "scene/containers/layer_stack.h"
#include "scene/input/cursor.h"
#include "scene/input/pointer.h"
#include "script/scene_queries.h"
#include "script/step_tickets.h"
#include "tests/support/test_scene.h"

#include <gtest/gtest.h>

namespace kesto {
namespace {

// The queries are a table of function pointers. Each test asserts that an entry is set before
// calling it, because a call through a null entry would crash the whole run instead of failing one
// test.
class SceneQueriesTest : public test::LayeredSceneTest {
protected:
    const SceneQueries& queries = sceneQueries();
};

TEST_F(SceneQueriesTest, SpritesAnswerWithTheirTicketsAndName)
{
    test::TestSprite* lamp = addSprite(room, "lamp");
    ASSERT_NE(queries.spriteTickets, nullptr);
    // The tickets are part of the sprite itself, so the query must return that very base object
    // and not a copy. Serving starts at 1 for a new sprite.
    EXPECT_EQ(&queries.spriteTickets(lamp), static_cast<StepTickets*>(lamp));
    EXPECT_EQ(queries.spriteTickets(lamp).serving, 1u);
    ASSERT_NE(queries.spriteName, nullptr);
    EXPECT_EQ(queries.spriteName(lamp), "lamp");
}

TEST_F(SceneQueriesTest, ContainersAnswerWithTheirNameAndSprites)
{
    test::TestSprite* lamp = addSprite(room, "lamp");
    ASSERT_NE(queries.containerName, nullptr);
    EXPECT_EQ(queries.containerName(hud), "hud");
    ASSERT_NE(queries.containsSprite, nullptr);
    // The answer depends on the container asked: the lamp is in room, so hall denies it.
    EXPECT_TRUE(queries.containsSprite(room, lamp));
    EXPECT_FALSE(queries.containsSprite(hall, lamp));
}

TEST_F(SceneQueriesTest, PointersAnswerWithTheirCursorMode)
{
    Pointer pointer;
    // The name comes from the pointer's base cursor, here one made directly rather than taken from
    // the cache.
    pointer.cursor.baseCursor = SharedPtr<Cursor>(new Cursor("hand"));
    ASSERT_NE(queries.cursorModeName, nullptr);
    EXPECT_EQ(queries.cursorModeName(&pointer), "hand");
}

TEST_F(SceneQueriesTest, TheStackAnswersWithItsLayers)
{
    ASSERT_NE(queries.bottomLayer, nullptr);
    ASSERT_NE(queries.topLayer, nullptr);
    ASSERT_NE(queries.layerBelow, nullptr);
    ASSERT_NE(queries.levelLayer, nullptr);
    // The fixture stacks hall, room and hud from bottom to top, so hall is the one below room.
    EXPECT_EQ(queries.bottomLayer(), hall);
    EXPECT_EQ(queries.topLayer(), hud);
    EXPECT_EQ(queries.layerBelow(room), hall);
    // No layer is the level layer until one is set; being on the stack is not enough.
    EXPECT_EQ(queries.levelLayer(), nullptr);
    LayerStack::setLevelLayer(room);
    EXPECT_EQ(queries.levelLayer(), room);
}

} // namespace
} // namespace kesto
