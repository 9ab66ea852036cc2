/*
 * Checks how a NameExpression recognises parenthesised roots such as (layer) or (sprite) and
 * replaces them with the names of scene objects. Parsing reduces the text to flags, and evaluation
 * combines them with a Context of container, sprite and pointer. The level layer is the exception:
 * it lives in the LayerStack state, so a test must set or clear it there before it evaluates
 * (level). A root that is the whole text turns empty without its object, while one inside a longer
 * text stays as written, except for the cursor.
 */
#include "scene/containers/layer_stack.h"
#include "scene/input/cursor.h"
#include "scene/input/pointer.h"
#include "script/context.h"
#include "script/name_expression.h"
#include "tests/support/test_scene.h"

#include <gtest/gtest.h>

#include <string>

namespace kesto {
namespace {

// The flags hold each root twice: a plain bit when the root is the whole text, and the same bit
// shifted by kRootInsideShift when other text surrounds it.
TEST(NameExpression, RootsSetWholeTextOrInsideFlags)
{
    struct Case {
        const char* text;
        std::uint16_t flags;
    };
    // Inside roots are combined with OR, so "(sprite)_(top)" carries both shifted bits and no
    // plain one. An unknown name or an unclosed parenthesis sets nothing and is ordinary text.
    const Case cases[] = {
        {"plain", 0},
        {"(bottom)", kRootBottom},
        {"(cursor)", kRootCursor},
        {"(layer)", kRootLayer},
        {"(parent)", kRootParent},
        {"(sprite)", kRootSprite},
        {"(top)", kRootTop},
        {"(level)", kRootLevel},
        {"((layer))", kRootLayer << kRootInsideShift},
        {"(sprite)_(top)", (kRootSprite | kRootTop) << kRootInsideShift},
        {"(unknown)", 0},
        {"a(b", 0},
        {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NameExpression(c.text).flags(), c.flags) << c.text;

    // Clearing must drop the flags with the text, or an empty expression would still count as a
    // root.
    NameExpression expression("(layer)");
    expression.clear();
    EXPECT_TRUE(expression.isEmpty());
    EXPECT_EQ(expression.flags(), 0);
}

TEST(NameExpression, EvaluationWithoutSceneObjects)
{
    Context none;
    EXPECT_EQ(NameExpression("gold").evaluate(none), "gold");
    EXPECT_EQ(NameExpression("(sprite)").evaluate(none), "") << "a whole root without its object is empty";
    EXPECT_EQ(NameExpression("(level)").evaluate(none), "");
    EXPECT_EQ(NameExpression("x(sprite)y").evaluate(none), "x(sprite)y") << "an inside root stays as written";
    // Both cursor roots become the empty name, which leaves "c_" and "_" side by side.
    EXPECT_EQ(NameExpression("c_(cursor)_(cursor)").evaluate(none), "c__") << "the cursor name is always put in";
}

TEST(NameExpression, ReplaceAllDoesNotRescanWhatItInserted)
{
    std::string text = "aXbXc";
    EXPECT_EQ(replaceAll(text, "X", "XX"), 2);
    EXPECT_EQ(text, "aXXbXXc");
    // The matches at 0 and 2 do not overlap and each becomes "a". The resulting "aa" would match
    // once more, but the search goes on behind the inserted text, so the count is 2.
    text = "aaaa";
    EXPECT_EQ(replaceAll(text, "aa", "a"), 2);
    EXPECT_EQ(text, "aa");
    // An empty search text counts as no match; taken literally it would match at every position.
    EXPECT_EQ(replaceAll(text, "", "z"), 0);
}

// The context is about room, its sprite "lamp" and a pointer whose cursor
// mode is "hand".
class NameExpansionTest : public test::LayeredSceneTest {
protected:
    NameExpansionTest()
    {
        lamp = addSprite(room, "lamp");
        pointer.cursor.baseCursor = SharedPtr<Cursor>(new Cursor("hand"));
        // The context keeps the address of the fixture's own pointer, so later changes to its
        // cursors show in the next evaluation.
        context = Context{room, lamp, &pointer};
    }

    std::string evaluate(const char* text) const { return NameExpression(text).evaluate(context); }

    Sprite* lamp = nullptr;
    Pointer pointer;
    Context context;
};

TEST_F(NameExpansionTest, WholeRootsGiveTheirObjectsNames)
{
    // (layer) and (level) both expect "room" below because the level layer is set to the context's
    // own container here.
    LayerStack::setLevelLayer(room);
    struct Case {
        const char* text;
        const char* name;
    };
    const Case cases[] = {
        {"(bottom)", "hall"}, {"(cursor)", "hand"}, {"(layer)", "room"}, {"(parent)", "hall"},
        {"(sprite)", "lamp"}, {"(top)", "hud"},     {"(level)", "room"}, {"name", "name"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(evaluate(c.text), c.name) << c.text;
}

TEST_F(NameExpansionTest, WholeRootsWithoutTheirObjectsAreEmpty)
{
    // The bottom layer has no parent, and this context brings neither sprite nor pointer.
    Context bottomLayerOnly{LayerStack::bottom(), nullptr, nullptr};
    for (const char* text : {"(parent)", "(sprite)", "(cursor)", "(level)"})
        EXPECT_EQ(NameExpression(text).evaluate(bottomLayerOnly), "") << text;
    EXPECT_EQ(NameExpression("(layer)").evaluate(Context{}), "");
}

TEST_F(NameExpansionTest, InsideRootsAreReplacedWhereTheirObjectsExist)
{
    LayerStack::setLevelLayer(room);
    EXPECT_EQ(evaluate("((layer))"), "(room)") << "a root in one more pair of parentheses is inside";
    EXPECT_EQ(evaluate("x(sprite)y"), "xlampy");
    EXPECT_EQ(evaluate("(bottom)/(parent)/(layer)/(top)/(level)"), "hall/hall/room/hud/room");
    EXPECT_EQ(evaluate("(cursor)_icon"), "hand_icon");

    Context bare{LayerStack::bottom(), nullptr, nullptr};
    // The level layer was set to room above; left in place, it would turn (level) into "room"
    // below.
    LayerStack::setLevelLayer(nullptr);
    EXPECT_EQ(NameExpression("x(sprite)y(parent)(level)").evaluate(bare), "x(sprite)y(parent)(level)");
    EXPECT_EQ(NameExpression("[(cursor)]").evaluate(bare), "[]") << "without a pointer the cursor name is empty";
}

TEST_F(NameExpansionTest, InsertedNamesAreNotRescannedByTheirOwnRoot)
{
    lamp->name = "(sprite)(sprite)";
    EXPECT_EQ(evaluate("a(sprite)b"), "a(sprite)(sprite)b");
    // The roots are replaced one after the other, each in the result of the
    // ones before it: a later root sees what an earlier one inserted.
    room->name = "(top)";
    // Replacing (layer) first gives "(top)+(top)", and the later step for (top) then turns both
    // into "hud".
    EXPECT_EQ(evaluate("(layer)+(top)"), "hud+hud");
}

TEST_F(NameExpansionTest, ExpandTakesTheNamesGiven)
{
    NameExpression text("(layer).(sprite).(cursor)");
    EXPECT_EQ(text.expand(room, "key", "arrow"), "room.key.arrow");
    // A null container and an empty sprite name leave their roots in place, while the empty cursor
    // name is inserted and removes its root.
    EXPECT_EQ(text.expand(nullptr, "", ""), "(layer).(sprite).");
    EXPECT_EQ(NameExpression("(sprite)").expand(room, "key", ""), "key");
}

TEST_F(NameExpansionTest, TheCursorNameIsThePendingBaseCursorsFirst)
{
    pointer.cursor.pendingBaseCursor = SharedPtr<Cursor>(new Cursor("loading_hand"));
    EXPECT_EQ(evaluate("(cursor)"), "loading_hand");
    // Releasing drops the pending cursor and the base cursor "hand" alike, so no name is left to
    // fall back on.
    pointer.cursor.releaseCursors();
    EXPECT_EQ(evaluate("(cursor)"), "");
}

TEST_F(NameExpansionTest, TheLevelLayerIsForgottenWhenItIsDestroyed)
{
    SpriteContainer* level = LayerStack::top();
    LayerStack::setLevelLayer(level);
    EXPECT_EQ(evaluate("(level)"), "hud");
    // The layer leaves the stack before it is destroyed, so the stack keeps no pointer to a dead
    // layer. The level pointer is not reset here: destroy has to do that.
    LayerStack::state().stack.pop_back();
    LayerStack::destroy(level);
    EXPECT_EQ(LayerStack::state().levelLayer, nullptr);
    EXPECT_EQ(evaluate("(level)"), "");
    EXPECT_EQ(evaluate("at_(level)"), "at_(level)");
}

} // namespace
} // namespace kesto
