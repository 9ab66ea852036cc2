// The cursor and pointer actions run from documents: which cursor each
// pointer shows as temporary, mode and pickup cursors stack, the default
// cursor of new pointers, the system cursor's wish, glows, blocks and drags,
// and the conditions on them.

#include "actions/cursor_actions.h"
#include "core/machine_hooks.h"
#include "platform/compat/testing.h"
#include "platform/shell_open.h"
#include "platform/system_info.h"
#include "scene/input/pointer.h"
#include "scene/input/system_cursor.h"
#include "script/action_list.h"
#include "script/action_runs.h"
#include "tests/scene/input/cursor_scene.h"
#include "tests/support/test_actions.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace kesto {
namespace {

using test::markLog;

// Each test runs short XML action lists against a context of container, sprite and pointer, then
// reads the pointer's cursor slots or the marks that condition branches left. The registries, the
// pointer list, the default cursor name and the system cursor flag are shared by the whole
// process, so the constructor sets up what the actions need and the destructor puts back what
// would leak into the next test.
class CursorActionsTest : public test::CursorSceneTest {
protected:
    CursorActionsTest()
    {
        test::registerTestActions();
        connectActionRunHooks();
        registerCursorActions();
        registerMachineHooks({openWithShell, isMultiTouchAvailable});
        // No test here creates more than three pointers, so a limit of four leaves room for all of
        // them.
        pointerLimit() = 4;
        // Four images are written but only three are loaded below. "slow" stays unloaded, so an
        // action that names it has to go through a pending slot.
        for (const char* name : {"arrow", "wait", "grab", "slow"})
            writeImageCursor(name);
        arrow = loadedCursor("arrow");
        wait = loadedCursor("wait");
        grab = loadedCursor("grab");
    }
    ~CursorActionsTest() override
    {
        // Runs end first because a context carries a bare Pointer*; a run that outlived
        // destroyAllPointers would hold a dangling one.
        stopAllActionRuns();
        destroyAllPointers();
        // A name left here would give the first pointer of the next test a cursor, and checks that
        // a new pointer has none would fail.
        defaultCursorName().clear();
        App::setSystemCursorShown(false);
    }

    // Runs the actions as a top-level run about the context.
    static void run(std::string_view actions, Context context = {})
    {
        // The wrapping element lets a test pass several sibling actions as one document. The
        // ASSERT leaves only this function, so after malformed text the calling test still goes
        // on.
        test::ParsedDocument list("<list>" + std::string(actions) + "</list>");
        ASSERT_NE(list.get(), nullptr) << actions;
        runActionList(context, nullptr, nullptr, makeActionList(list.get(), true), nullptr);
    }
    // The marks of the branches taken so far, which are then forgotten.
    static std::vector<std::string> takeMarks()
    {
        std::vector<std::string> taken;
        // Swapping with an empty vector hands over the marks and clears the log in one step, so
        // each call sees just what was marked since the last one.
        taken.swap(markLog());
        return taken;
    }

    // Holding the three cursors keeps the loaded objects alive, so tests can compare by identity:
    // an action that names "arrow" must put this same object in the slot.
    SharedPtr<Cursor> arrow;
    SharedPtr<Cursor> wait;
    SharedPtr<Cursor> grab;
};

using Marks = std::vector<std::string>;

// Both branches leave a mark, so a condition that is decided adds exactly one, and one that finds
// no target adds none. An empty log is therefore a third outcome the tests can check.
constexpr const char* kBranches = R"(<true><test_mark tag="true"/></true><false><test_mark tag="false"/></false>)";

// The condition follows the flag that the two actions set, and hiding is the action that raises
// it. The three marks are the untouched state, the state after hiding and the state after showing.
TEST_F(CursorActionsTest, HidingTheSystemCursorTurnsItOnAndTheConditionTrue)
{
    const std::string condition = std::string("<if_system_cursor_visible>") + kBranches + "</if_system_cursor_visible>";
    run(condition);
    run("<hide_system_cursor/>" + condition);
    EXPECT_TRUE(App::systemCursorRequested());
    EXPECT_TRUE(App::isSystemCursorShown());
    run("<show_system_cursor/>" + condition);
    EXPECT_FALSE(App::systemCursorRequested());
    EXPECT_EQ(takeMarks(), (Marks{"false", "true", "false"}));
}

TEST_F(CursorActionsTest, ACursorModeWithoutAttributesTakesTheNameOfTheRunsSprite)
{
    Pointer* mouse = createPointer("mouse");
    // The sprite shares its name with a loaded cursor, so the name taken from it resolves to that
    // cursor. The two runs below differ only in whether the context has this sprite.
    test::TestSprite sprite("arrow");
    run("<set_cursor_mode/>", Context{nullptr, nullptr, mouse});
    EXPECT_FALSE(mouse->cursor.baseCursor) << "no sprite, no name";
    run("<set_cursor_mode/>", Context{nullptr, &sprite, mouse});
    EXPECT_EQ(mouse->cursor.baseCursor, arrow);
}

TEST_F(CursorActionsTest, ASpriteBecomesTheModeCursorInItsContainersSpace)
{
    Pointer* mouse = createPointer("mouse");
    // The 300 comes back as the cursor's layerWidth, which shows that the sprite cursor keeps the
    // size of the container it came from.
    SpriteContainer* room = loadedContainer("room", 300);
    addSprite(room, "key");
    // "wait" is already loaded and fills the temporary slot at once, so there is something for the
    // sprite's cursor to clear away.
    run(R"(<set_temp_cursor_mode mode="wait"/><set_cursor_mode sprite="key"/>)", Context{room, nullptr, mouse});
    ASSERT_TRUE(mouse->cursor.baseCursor);
    EXPECT_EQ(mouse->cursor.modeName(), "key");
    EXPECT_EQ(mouse->cursor.baseCursor->layerWidth, 300u);
    EXPECT_NE(mouse->cursor.baseCursor->sprite, nullptr);
    EXPECT_FALSE(mouse->cursor.tempCursor) << "the sprite's cursor replaces the temporary one";

    Pointer* touch = createPointer("touch");
    // The context has no pointer, so only all="1" can bring this action to the touch pointer.
    run(R"(<set_cursor_mode sprite="key" all="1"/>)", Context{room, nullptr, nullptr});
    EXPECT_EQ(touch->cursor.modeName(), "key");
    run(R"(<set_cursor_mode sprite="nowhere" mode=""/>)", Context{room, nullptr, touch});
    EXPECT_FALSE(touch->cursor.baseCursor) << "a sprite that is not there leaves no cursor";
    EXPECT_EQ(mouse->cursor.modeName(), "key");
}

TEST_F(CursorActionsTest, TheDefaultAloneChangesNoPointerButStartsNewOnesWithIt)
{
    Pointer* mouse = createPointer("mouse");
    // With default="1" and no all, just the stored name changes; even the run's own pointer keeps
    // its empty slot. Pointers created later read that name.
    run(R"(<set_cursor_mode mode="arrow" default="1"/>)", Context{nullptr, nullptr, mouse});
    EXPECT_FALSE(mouse->cursor.baseCursor);
    EXPECT_EQ(defaultCursorName(), "arrow");
    Pointer* touch = createPointer("touch");
    EXPECT_EQ(touch->cursor.baseCursor, arrow);

    // Adding all="1" does both jobs: the existing pointers change and the stored name becomes
    // "wait", which the third pointer then starts with.
    run(R"(<set_cursor_mode mode="wait" default="1" all="1"/>)");
    EXPECT_EQ(mouse->cursor.baseCursor, wait);
    EXPECT_EQ(touch->cursor.baseCursor, wait);
    EXPECT_EQ(createPointer("touch")->cursor.baseCursor, wait);
}

TEST_F(CursorActionsTest, TemporaryModeAndPickupCursorsStack)
{
    Pointer* mouse = createPointer("mouse");
    test::TestSprite coin("coin");
    Context context{nullptr, nullptr, mouse};
    PointerCursor& cursor = mouse->cursor;
    // This spells out the order of precedence from the slots: pickup before temporary before mode.
    // Pending cursors are left out because they are not on screen.
    auto shown = [&] { return cursor.pickupCursor ? cursor.pickupCursor : cursor.tempCursor ? cursor.tempCursor : cursor.baseCursor; };

    run(R"(<set_cursor_mode mode="arrow"/><restore_cursor_mode/>)", context);
    EXPECT_EQ(shown(), arrow) << "restoring without a temporary cursor changes nothing";
    run(R"(<set_temp_cursor_mode mode="wait"/>)", context);
    EXPECT_EQ(shown(), wait);

    // A temporary cursor still loading leaves the old one on screen until
    // its image is there.
    run(R"(<set_temp_cursor_mode mode="slow"/>)", context);
    EXPECT_EQ(shown(), wait);
    // An update while the image is still missing must not move the pending cursor forward, so
    // "wait" has to remain.
    cursor.update();
    EXPECT_EQ(shown(), wait);
    // The load is finished by hand, and the update that follows moves the pending cursor into the
    // temporary slot.
    ASSERT_TRUE(loadFully(*cursor.pendingTempCursor));
    cursor.update();
    EXPECT_EQ(cursor.tempCursor->name, "slow");

    // A mode cursor still loading only waits behind the temporary one; once
    // there, the temporary cursor stays in front.
    writeImageCursor("hand");
    run(R"(<set_cursor_mode mode="hand"/>)", context);
    EXPECT_EQ(cursor.modeName(), "hand");
    ASSERT_TRUE(loadFully(*cursor.pendingBaseCursor));
    cursor.update();
    EXPECT_EQ(shown()->name, "slow");
    EXPECT_EQ(cursor.baseCursor->name, "hand");

    // The action only files "grab" under the coin. It comes to the front when pickUp is called
    // with that same sprite.
    run(R"(<set_pickup_cursor cursor="grab"/>)", Context{nullptr, &coin, mouse});
    cursor.pickUp(&coin);
    EXPECT_EQ(shown(), grab) << "a carried pickup cursor hides both";
    // Emptying the slot by hand uncovers the two cursors beneath, which the pickup cursor hid but
    // did not change.
    cursor.pickupCursor.reset();

    run("<restore_cursor_mode/>", context);
    EXPECT_EQ(shown()->name, "hand");
    // "arrow" is loaded when it is set, so it clears the temporary slots at once. "hand" was still
    // pending when it was set, and there the temporary cursor stayed in front.
    run(R"(<set_temp_cursor_mode mode="wait"/><set_cursor_mode mode="arrow"/>)", context);
    EXPECT_EQ(shown(), arrow) << "a loaded mode cursor empties the temporary slots";
}

TEST_F(CursorActionsTest, ATemporaryCursorWithoutModeIsNamedAfterTheRunsSprite)
{
    Pointer* mouse = createPointer("mouse");
    test::TestSprite sprite("wait");
    // Neither a mode nor a sprite gives a name here, so the slot stays empty. The second run
    // differs only by the sprite called "wait".
    run("<set_temp_cursor_mode/>", Context{nullptr, nullptr, mouse});
    EXPECT_FALSE(mouse->cursor.tempCursor);
    run("<set_temp_cursor_mode/>", Context{nullptr, &sprite, mouse});
    EXPECT_EQ(mouse->cursor.tempCursor, wait);
}

TEST_F(CursorActionsTest, PickupCursorsNeedTheRunsPointerAndAnEmptyCursorRemovesThem)
{
    Pointer* mouse = createPointer("mouse");
    test::TestSprite coin("coin");
    // Pickup cursors are kept per pointer and keyed by the sprite's address, so the run needs
    // both. Without a pointer there is no map to write to, and the mouse is not used in its place.
    run(R"(<set_pickup_cursor cursor="grab"/>)", Context{nullptr, &coin, nullptr});
    EXPECT_TRUE(mouse->cursor.pickupCursors.empty()) << "a run without a pointer";
    run(R"(<set_pickup_cursor cursor="grab"/>)", Context{nullptr, &coin, mouse});
    EXPECT_EQ(mouse->cursor.pickupCursors.at(&coin), grab);
    run("<set_pickup_cursor/>", Context{nullptr, &coin, mouse});
    EXPECT_TRUE(mouse->cursor.pickupCursors.empty());
}

TEST_F(CursorActionsTest, TheCursorModeConditionSeesAPendingNameAtOnce)
{
    Pointer* mouse = createPointer("mouse");
    Pointer* touch = createPointer("touch");
    const std::string isHand = std::string(R"(<if_cursor_mode mode="hand">)") + kBranches + "</if_cursor_mode>";
    run(R"(<set_cursor_mode mode="arrow" pointer="mouse"/>)");
    // The new mode is still loading when the condition runs in the same list. The name is already
    // "slow", so the test for "hand" marks "false" although the arrow is what shows.
    run(R"(<set_cursor_mode mode="slow" pointer="mouse"/>)" + isHand, Context{nullptr, nullptr, mouse});
    EXPECT_EQ(mouse->cursor.baseCursor, arrow) << "the arrow stays on screen";
    run(R"(<if_cursor_mode mode="slow">)" + std::string(kBranches) + "</if_cursor_mode>",
        Context{nullptr, nullptr, mouse});
    EXPECT_EQ(takeMarks(), (Marks{"false", "true"}));

    run(isHand, Context{});
    EXPECT_TRUE(takeMarks().empty()) << "no pointer runs neither list";
    // The touch pointer never got a mode, so the first condition is false. With prefer_context="1"
    // the run's mouse is asked instead of the named pointer, and its mode is "slow".
    run(R"(<if_cursor_mode mode="slow" pointer="touch">)" + std::string(kBranches) + "</if_cursor_mode>" +
            R"(<if_cursor_mode mode="slow" pointer="touch" prefer_context="1">)" + kBranches + "</if_cursor_mode>",
        Context{nullptr, nullptr, mouse});
    EXPECT_EQ(takeMarks(), (Marks{"false", "true"}));
    EXPECT_EQ(touch->cursor.modeName(), "");
}

TEST_F(CursorActionsTest, APointerTextTakesTheFirstAlternativeThatFindsAPointer)
{
    Pointer* mouse = createPointer("mouse");
    run(R"(<set_cursor_mode mode="arrow" pointer="touch|mouse"/>)");
    EXPECT_EQ(mouse->cursor.baseCursor, arrow);
    Pointer* touch = createPointer("touch");
    // Now that a touch pointer exists the first alternative wins and the mouse keeps its arrow.
    // "pen" matches no pointer, so that action changes nothing.
    run(R"(<set_cursor_mode mode="wait" pointer="touch|mouse"/><set_cursor_mode mode="wait" pointer="pen"/>)");
    EXPECT_EQ(touch->cursor.baseCursor, wait);
    EXPECT_EQ(mouse->cursor.baseCursor, arrow);
}

TEST_F(CursorActionsTest, GlowsReplaceTheColourAndApplyTheSizeInPercent)
{
    struct Case {
        const char* attributes;
        float sizeBefore;
        std::uint32_t colour;
        float size;
    };
    // A plain size is a percentage, so 50 gives 0.5, and a missing one counts as 1 percent. "+25"
    // adds 0.25 to 0.5, while "*2" doubles 0.7 itself. Colours are packed as alpha, red, green,
    // blue: red alone gets full alpha, and no colour attribute at all gives zero.
    const Case cases[] = {
        {"", 0.7f, 0x00000000, 0.01f},
        {R"(size="50" red="255")", 0.7f, 0xFFFF0000, 0.5f},
        {R"(size="*2" alpha="128" blue="16")", 0.7f, 0x80000010, 1.4f},
        {R"(size="+25")", 0.5f, 0x00000000, 0.75f},
        {R"(size="")", 0.7f, 0x00000000, 0.7f},
    };
    Pointer* mouse = createPointer("mouse");
    for (const Case& c : cases) {
        // Both element names must behave alike, so every case runs under each.
        for (const char* name : {"set_pointer_glow", "set_cursor_glow"}) {
            // A colour with all channels in use shows that the action replaces the old value; a
            // channel merely left over would spoil the comparison.
            mouse->cursor.glowColour = 0x12345678;
            mouse->cursor.glowSize = c.sizeBefore;
            run(std::string("<") + name + " " + c.attributes + "/>", Context{nullptr, nullptr, mouse});
            EXPECT_EQ(mouse->cursor.glowColour, c.colour) << name << " " << c.attributes;
            EXPECT_FLOAT_EQ(mouse->cursor.glowSize, c.size) << name << " " << c.attributes;
        }
    }
}

TEST_F(CursorActionsTest, BlocksReachOnePointerOrTheWholeListAndDragsAreCancelled)
{
    Pointer* mouse = createPointer("mouse");
    Pointer* touch = createPointer("touch");
    // This second "touch" is cancelled at once, which gives the list an inactive pointer that
    // shares its name with an active one.
    Pointer* ended = createPointer("touch");
    ended->cancel();
    run(R"(<block_pointer all="1"/>)");
    EXPECT_TRUE(mouse->blocked && touch->blocked);
    EXPECT_TRUE(ended->blocked) << "inactive pointers too";
    // The name reaches the active touch pointer only; the cancelled one stays blocked until
    // all="1" is used.
    run(R"(<unblock_pointer pointer="touch"/><unblock_pointer/>)");
    EXPECT_FALSE(touch->blocked);
    EXPECT_TRUE(mouse->blocked) << "a run without a pointer unblocks none";
    run("<unblock_pointer/>", Context{nullptr, nullptr, mouse});
    EXPECT_FALSE(mouse->blocked);
    EXPECT_TRUE(ended->blocked);
    run(R"(<unblock_pointer all="1"/>)");
    EXPECT_FALSE(ended->blocked);

    test::TestSprite crate("crate");
    // A draggable sprite, a held button and a hovered sprite together put the mouse in the middle
    // of a drag without any input events.
    crate.dragMode = 1;
    mouse->heldButtons.insert(1);
    mouse->hoveredSprite = &crate;
    run("<cancel_drag/>");
    EXPECT_FALSE(mouse->dragCancelled);
    run(R"(<cancel_drag pointer="mouse"/>)");
    EXPECT_TRUE(mouse->dragCancelled);
    // The flag is lowered again so that the next check proves the all="1" form and not the call
    // before it.
    mouse->dragCancelled = false;
    run(R"(<cancel_drag all="1"/>)");
    EXPECT_TRUE(mouse->dragCancelled);
    // The crate lives on this stack frame but the mouse lasts until the fixture is destroyed, so
    // the reference must go first.
    mouse->hoveredSprite = nullptr;
}

TEST_F(CursorActionsTest, MultiTouchNeedsAReadyMultiInputDigitizer)
{
    const std::string condition = std::string("<if_multi_touch>") + kBranches + "</if_multi_touch>";
    // 0xC0 has the bits 0x80 and 0x40 set, the second value only 0x40, and that alone is not
    // enough for the condition.
    for (int digitizer : {0xC0, 0x40}) {
        compat::options().digitizer = digitizer;
        // Clearing the stored information before reading it again keeps the first pass's answer
        // from carrying over into the second.
        systemInformation() = {};
        ASSERT_TRUE(readSystemInformation());
        run(condition);
    }
    EXPECT_EQ(takeMarks(), (Marks{"true", "false"}));
}

} // namespace
} // namespace kesto
