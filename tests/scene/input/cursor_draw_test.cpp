// Where and in which space pointer cursors are drawn, which cursor is
// chosen, and how the pointers step and draw their cursors.

#include "core/view_layout.h"
#include "scene/containers/current_view.h"
#include "scene/input/cursor.h"
#include "scene/input/cursor_cache.h"
#include "scene/input/pointer.h"
#include "scene/input/system_cursor.h"
#include "tests/scene/input/cursor_scene.h"
#include "tests/support/recording_renderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto {
namespace {

using test::CursorImage;

// The view area is 200 x 100 client pixels behind letterbox bars.
class CursorDrawTest : public test::CursorSceneTest {
protected:
    // The values are the left, right, top and bottom edges: 220 - 20 = 200 wide and 110 - 10 = 100
    // high.
    CursorDrawTest() { viewLayout().letterbox = {20, 220, 10, 110}; }
    // Pointers made by createPointer are not owned by the test, so they are destroyed here, while
    // the recording renderer and the base fixture still exist.
    ~CursorDrawTest() override { destroyAllPointers(); }

    // A loaded cursor whose image is drawn in the colour.
    SharedPtr<Cursor> colouredCursor(const std::string& name, std::uint32_t colour,
                                     const std::string& attributes = "")
    {
        // The cursor is written and then loaded, so its image is there when the test draws. A test
        // that wants a cursor still to be loaded calls writeImageCursor alone.
        writeImageCursor(name, attributes);
        SharedPtr<Cursor> cursor = loadedCursor(name);
        if (CursorImage* image = imageOf(cursor))
            image->color = colour;
        return cursor;
    }
    // Where the quads were drawn, and in what colour.
    struct Drawn {
        float x;
        float y;
        std::uint32_t color;
        // The floats are compared exactly, so expected positions must be the very values the
        // drawing code computes.
        friend bool operator==(const Drawn&, const Drawn&) = default;
    };
    std::vector<Drawn> drawn() const
    {
        std::vector<Drawn> result;
        for (const auto& quad : device.quads)
            result.push_back({quad.world.m[3][0], quad.world.m[3][1], quad.color});
        return result;
    }

    // Quads pile up over successive draws; a test that checks one draw clears them first.
    test::RecordingRenderer device;
};

// Without a space of its own the cursor is at 50 - 3 = 47 and 40 + 7 = 47. In a 400 x 300 space
// the pointer is scaled first, to 100 and 120, and the anchor is added unscaled, giving 97 and
// 127. The third case shows that negative positions are scaled and not clamped: -11 * 2 = -22 and
// -5 * 3 = -15. The last gives a width alone, which is not enough for an own space, so the view
// area is used.
TEST_F(CursorDrawTest, TheCursorIsDrawnAtThePointerPlusItsAnchorInTheViewAreaOrItsOwnSpace)
{
    struct Case {
        const char* attributes;
        IntPoint at;
        Drawn expected;
        float viewWidth;
        int logicalHeight;
    };
    const Case cases[] = {
        {R"(anchorX="-3" anchorY="7")", {50, 40}, {47.0f, 47.0f, 0xFF00FF00}, 200.0f, 100},
        {R"(anchorX="-3" anchorY="7" layer_width="400" layer_height="300")", {50, 40},
         {97.0f, 127.0f, 0xFF00FF00}, 400.0f, 300},
        {R"(layer_width="400" layer_height="300")", {-11, -5}, {-22.0f, -15.0f, 0xFF00FF00}, 400.0f, 300},
        {R"(layer_width="400")", {50, 40}, {50.0f, 40.0f, 0xFF00FF00}, 200.0f, 100},
    };
    int index = 0;
    for (const Case& c : cases) {
        // A new name for each case makes it load its own cursor with its own attributes.
        std::string name = "cursor" + std::to_string(index++);
        SharedPtr<Cursor> shown = colouredCursor(name, 0xFF00FF00, c.attributes);
        PointerCursor cursor;
        cursor.inside = true;
        // The position already counts from the corner of the view area, so the letterbox offsets
        // of 20 and 10 are not taken off.
        cursor.lastRaw = c.at;
        cursor.setDefaultCursor(name);
        device.quads.clear();
        cursor.draw();
        EXPECT_EQ(drawn(), std::vector<Drawn>{c.expected}) << c.attributes;
        // Drawing leaves the view of the cursor's space current, which is what these checks read.
        EXPECT_EQ(App::currentView().width, c.viewWidth) << c.attributes;
        EXPECT_EQ(App::currentView().centerX, c.viewWidth / 2) << c.attributes;
        EXPECT_EQ(App::logicalHeight(), c.logicalHeight) << c.attributes;
    }
}

TEST_F(CursorDrawTest, ThePickupCursorIsDrawnBeforeTheTemporaryBeforeTheBaseOne)
{
    SharedPtr<Cursor> arrow = colouredCursor("arrow", 0xFF0000FF);
    SharedPtr<Cursor> wait = colouredCursor("wait", 0xFF00FF00);
    SharedPtr<Cursor> grab = colouredCursor("grab", 0xFFFF0000);
    // The sprite is declared before the cursor that is given its address, so it is destroyed after
    // it.
    test::TestSprite coin("coin");
    PointerCursor cursor;
    cursor.inside = true;
    auto drawnColour = [&] {
        device.quads.clear();
        cursor.draw();
        // A draw that makes no quad or several gives 0, so each colour below also proves that a
        // single cursor was drawn.
        return device.quads.size() == 1 ? device.quads[0].color : 0u;
    };
    EXPECT_EQ(drawnColour(), 0u) << "no cursor";
    cursor.setDefaultCursor("arrow");
    EXPECT_EQ(drawnColour(), 0xFF0000FFu);
    cursor.setTempCursor("wait");
    EXPECT_EQ(drawnColour(), 0xFF00FF00u);
    cursor.setPickupCursor("grab", &coin);
    cursor.pickUp(&coin);
    EXPECT_EQ(drawnColour(), 0xFFFF0000u);
    // The coin is still carried, but without a pickup cursor the choice falls back to the
    // temporary one.
    cursor.pickupCursor.reset();
    EXPECT_EQ(drawnColour(), 0xFF00FF00u);
}

// Each obstacle is removed before the next is set up, so that every empty draw has one cause. The
// last draw, with none left, proves that the cursor could be shown.
TEST_F(CursorDrawTest, NothingIsDrawnOutsideTheWindowForScriptsThatWantTheSystemCursorOrWithoutAnImage)
{
    SharedPtr<Cursor> arrow = colouredCursor("arrow", 0xFF0000FF);
    PointerCursor cursor;
    cursor.setDefaultCursor("arrow");
    cursor.draw();
    EXPECT_TRUE(device.quads.empty()) << "not inside";

    cursor.inside = true;
    // This wish is shared state outside the cursor, so it is withdrawn again below.
    systemCursorWishes().scriptCursorWish = true;
    cursor.draw();
    EXPECT_TRUE(device.quads.empty()) << "the scripts asked for the system cursor";
    systemCursorWishes().scriptCursorWish = false;

    imageOf(arrow)->stillLoading = true;
    cursor.draw();
    EXPECT_TRUE(device.quads.empty()) << "the image is still loading";
    imageOf(arrow)->stillLoading = false;

    viewLayout().letterbox = {0, 0, 0, 0};
    cursor.draw();
    EXPECT_TRUE(device.quads.empty()) << "no view area";
    viewLayout().letterbox = {20, 220, 10, 110};

    cursor.draw();
    EXPECT_EQ(device.quads.size(), 1u);
}

// The glow is written into the image for the length of one draw. A loaded cursor is shared by the
// pointers that show it, so a glow left behind would appear on the others too.
TEST_F(CursorDrawTest, ThePointersGlowReplacesTheImagesOwnWhileItIsDrawn)
{
    SharedPtr<Cursor> arrow = colouredCursor("arrow", 0xFF0000FF);
    CursorImage* image = imageOf(arrow);
    image->glowColor = 0x40102030;
    image->glowSize = 3.0f;
    PointerCursor cursor;
    cursor.inside = true;
    cursor.setDefaultCursor("arrow");

    // The top byte is the alpha. At 0 the pointer's glow is ignored, its size of 9 included.
    cursor.glowColour = 0x00FFFFFF;
    cursor.glowSize = 9.0f;
    cursor.draw();
    EXPECT_EQ(image->drawnGlowColor, 0x40102030u) << "a clear glow colour leaves the image's own";

    cursor.glowColour = 0x80FFFF00;
    cursor.draw();
    EXPECT_EQ(image->drawnGlowColor, 0x80FFFF00u);
    EXPECT_EQ(image->drawnGlowSize, 9.0f);
    EXPECT_EQ(image->glowColor, 0x40102030u) << "and is restored afterwards";
    EXPECT_EQ(image->glowSize, 3.0f);
}

// The sprite's position is cut toward zero before the anchor is added: 30.7 becomes 30, plus 4 is
// 34, and -20.2 becomes -20, minus 2 is -22. Rounding down would give -23. The sprite itself keeps
// its fractions and is drawn first, beneath the cursor.
TEST_F(CursorDrawTest, ASpriteWithAPickupCursorShowsItWhereItLiesUntilItIsCarried)
{
    SharedPtr<Cursor> grab = colouredCursor("grab", 0xFFFF0000, R"(anchorX="4" anchorY="-2")");
    test::TestSprite coin("coin");
    coin.location = {30.7f, -20.2f};
    coin.color = 0xFF0000FF;
    PointerCursor cursor;
    cursor.setPickupCursor("grab", &coin);
    coin.draw();
    EXPECT_EQ(drawn(), (std::vector<Drawn>{{30.7f, -20.2f, 0xFF0000FF}, {34.0f, -22.0f, 0xFFFF0000}}));

    cursor.pickUp(&coin);
    device.quads.clear();
    coin.draw();
    EXPECT_EQ(drawn(), (std::vector<Drawn>{{30.7f, -20.2f, 0xFF0000FF}})) << "carried: drawn at the pointer only";
}

TEST_F(CursorDrawTest, PointersPromoteAPendingCursorAtTheFirstTickAfterItsImageArrived)
{
    SharedPtr<Cursor> arrow = colouredCursor("arrow", 0xFF0000FF);
    writeImageCursor("hand");
    Pointer* mouse = createPointer("mouse");
    ASSERT_NE(mouse, nullptr);
    mouse->cursor.setDefaultCursor("arrow");
    // The image of hand is not loaded yet, so the cursor waits as pending and arrow stays in use.
    mouse->cursor.setDefaultCursor("hand");
    ASSERT_TRUE(mouse->cursor.pendingBaseCursor);

    int ticks = 0;
    // The limit of 50 keeps a cursor that never loads from hanging the test. Reading
    // pendingBaseCursor after an update relies on the promotion coming one tick after the image
    // arrives, since promotion empties it.
    while (!mouse->cursor.pendingBaseCursor->sprite && ticks < 50) {
        updatePointers();
        ++ticks;
        EXPECT_EQ(mouse->cursor.baseCursor->name, "arrow");
    }
    ASSERT_LT(ticks, 50) << "the pointers' update loads the cursors";
    // The mode name already follows the pending cursor while the base cursor is still arrow.
    EXPECT_EQ(mouse->cursor.modeName(), "hand");
    updatePointers();
    EXPECT_EQ(mouse->cursor.baseCursor->name, "hand");
    EXPECT_FALSE(mouse->cursor.pendingBaseCursor);
}

TEST_F(CursorDrawTest, OnlyPointersThatDrawTheirCursorDrawItAndAnEndedContactLetsGoOfItsCursors)
{
    SharedPtr<Cursor> arrow = colouredCursor("arrow", 0xFF0000FF);
    pointerLimit() = 2;
    Pointer* mouse = createPointer("mouse");
    Pointer* touch = createPointer("touch");
    ASSERT_NE(touch, nullptr);
    for (Pointer* pointer : {mouse, touch}) {
        pointer->cursor.setDefaultCursor("arrow");
        pointer->cursor.inside = true;
    }
    // The touch gets a position unlike the mouse's 0, 0, so a quad drawn for the wrong pointer
    // would show.
    touch->cursor.lastRaw = {9, 9};
    touch->drawCursor = false;
    drawPointerCursors();
    EXPECT_EQ(drawn(), (std::vector<Drawn>{{0.0f, 0.0f, 0xFF0000FF}}));

    touch->cancel();
    EXPECT_FALSE(touch->cursor.baseCursor);
    EXPECT_FALSE(touch->cursor.inside);
    // Cancelling puts drawCursor back to true, so it is no longer this flag that keeps the touch
    // from being drawn below.
    EXPECT_TRUE(touch->drawCursor);
    device.quads.clear();
    drawPointerCursors();
    EXPECT_EQ(device.quads.size(), 1u) << "an inactive pointer shows nothing";
}

// The default cursor name is read when a pointer is created, so the mouse, made before it is set,
// has no cursor while the touch has arrow.
TEST_F(CursorDrawTest, NewPointersStartWithTheDefaultCursorAndEveryActivePointerTakesACursorSetForAll)
{
    SharedPtr<Cursor> arrow = colouredCursor("arrow", 0xFF0000FF);
    SharedPtr<Cursor> wait = colouredCursor("wait", 0xFF00FF00);
    pointerLimit() = 3;
    Pointer* mouse = createPointer("mouse");
    EXPECT_FALSE(mouse->cursor.baseCursor) << "no default cursor yet";
    defaultCursorName() = "arrow";
    Pointer* touch = createPointer("touch");
    Pointer* ended = createPointer("touch");
    ASSERT_NE(ended, nullptr);
    EXPECT_EQ(touch->cursor.baseCursor, arrow);
    ended->cancel();

    // This changes the active pointers but not the default name, which is why the pointer reused
    // at the end gets arrow and not wait.
    setDefaultCursorAll("wait");
    EXPECT_EQ(mouse->cursor.baseCursor, wait);
    EXPECT_EQ(touch->cursor.baseCursor, wait);
    EXPECT_FALSE(ended->cursor.baseCursor) << "an inactive pointer is left alone";

    SpriteContainer* room = loadedContainer("room", 300);
    test::TestSprite* key = addSprite(room, "key");
    // The mode takes the sprite's name, "key", and the cursor takes its layer width, 300, from the
    // room.
    setCursorModeAll(key, room);
    EXPECT_EQ(mouse->cursor.modeName(), "key");
    EXPECT_EQ(touch->cursor.baseCursor->layerWidth, 300u);
    EXPECT_EQ(ended->cursor.modeName(), "");
    // With the limit of 3 reached, the cancelled pointer is handed out again instead of a new one.
    EXPECT_EQ(createPointer("touch"), ended);
    EXPECT_EQ(ended->cursor.baseCursor, arrow) << "a reused pointer takes the default cursor again";
}

} // namespace
} // namespace kesto
