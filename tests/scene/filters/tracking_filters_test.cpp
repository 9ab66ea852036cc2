// The filters that work once per tick: "apply_force", "dynamic_page",
// "track_to_attribute", "proximity_attribute" and "follow_sprite", run by the
// container's update in a room whose view fills the 800 x 600 display (so
// display pixels are room units).

#include "app/app.h"
#include "app/window.h"
#include "core/angles.h"
#include "core/clock.h"
#include "core/startup_hooks.h"
#include "particles/particle_field.h"
#include "particles/particle_registration.h"
#include "platform/compat/testing.h"
#include "scene/filters/filter.h"
#include "scene/input/pointer.h"
#include "scene/sprites/flipbook_sprite.h"
#include "screen_items/grid_control.h"
#include "script/context.h"
#include "script/watched.h"
#include "tests/support/test_actions.h"
#include "tests/support/test_scene.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace kesto {
namespace {

using test::ParsedDocument;
using test::TestSprite;

// A layer with a particle field of one cell whose four nodes push alike.
class FieldLayer : public test::TestContainer {
public:
    // One cell has four corner nodes, hence a grid of four points. The name "field" is what the
    // filters' field_layer attribute refers to.
    FieldLayer() : TestContainer(baseElementRegistry(), "field", false)
    {
        field.width = 1;
        field.height = 1;
        field.grid.assign(4, KestoPoint{});
        field.lastElapsed = 1000;
    }
    // This override is what makes the layer a source of force. The plain room gives no field.
    ParticleField* particleField() override { return &field; }
    // The force acts along x only, and equal nodes make it independent of where in the cell a
    // sprite stands.
    void push(float force) { field.grid.assign(4, KestoPoint{force, 0.0f}); }

    ParticleField field;
};

// Fixture with a virtual clock, a pointer and a room of 800 by 600 units. A test attaches filters,
// places the pointer or another sprite, and then calls tick, which moves time on and lets the
// room's update refresh the filters.
class TrackingFiltersTest : public test::SceneTest {
protected:
    ~TrackingFiltersTest() override { disconnectStartupHooks(); }
    TrackingFiltersTest()
    {
        // Virtual time makes each tick exactly as long as the test says. The global time must be
        // updated after it is set, so that clocks start from the same moment.
        compat::useVirtualTime(1000);
        updateGlobalTime();
        windowSettings().clientWidth = 800;
        windowSettings().clientHeight = 600;
        // Lays out the view from the client size set just above, so the order matters.
        App::layoutView();
        registerFilters();
        registerParticleNames();
        connectWatchedHooks();
        prepare(room);
        // Filters that move a sprite or measure time go by the sprite's clock, and a sprite
        // without one would stand still.
        sprite->clock = Clock::get("");
        sprite->location = {400, 300};
    }

    // Loading is run to its end before the size is set. The null background gives the container an
    // extent without needing an image.
    static void prepare(SpriteContainer* container)
    {
        while (container->loadStep()) {
        }
        container->setBackground(nullptr, 800, 600);
    }

    // The record is named after its keyword. The parsed element ends with this call, so a filter
    // has to take what it needs while it is created.
    void attach(Sprite* target, const std::string& keyword, const std::string& element)
    {
        ParsedDocument document(element);
        ASSERT_NE(attachFilter(target, keyword, document.get(), Context{room, target}, keyword), nullptr);
    }

    // One tick of the room later.
    void tick(unsigned milliseconds = 100)
    {
        // The order is fixed: time advances, the global time takes it over, and only then does the
        // room's update run the filters on the new time.
        compat::advanceVirtualTime(milliseconds);
        updateGlobalTime();
        room->update();
    }

    // Writes the pointer's position directly, without an input event, and the filters read it at
    // the next tick.
    void mouseAt(int x, int y) { mouse->motion.point = IntPoint{x, y}; }

    // The sprite "frame", whose bounds span 300 to 500 across and 250 to 350 down.
    void addFrame()
    {
        TestSprite* frame = addSprite(room, "frame");
        frame->location = {400, 300};
        frame->bounds = {-100, 100, -50, 50};
    }

    // Filters resolve the pointer when they are created.
    Pointer* mouse = createPointer("mouse");
    SpriteContainer* room = push("room");
    // Must stay declared after room, which it is added to.
    TestSprite* sprite = addSprite(room, "sprite");
};

TEST_F(TrackingFiltersTest, ApplyForceAcceleratesInContainerHeightsPerSecondSquared)
{
    // Positive y pushes upward, against the growing y of the room. Both axes are measured in
    // container heights, so x="0.5" counts as half of 600 and not of 800.
    attach(sprite, "apply_force", "<f y=\"1\" x=\"0.5\"/>");
    tick();
    EXPECT_FLOAT_EQ(sprite->location.y, 300.0f) << "the first refresh only starts the time";
    tick();
    EXPECT_FLOAT_EQ(sprite->location.y, 240.0f) << "0.1 s later: 60 units up on a container 600 high";
    EXPECT_FLOAT_EQ(sprite->location.x, 430.0f);
    tick();
    // The steps grow by 60 a tick: 60, then 120, which takes y from 240 to 120.
    EXPECT_FLOAT_EQ(sprite->location.y, 120.0f) << "the speed keeps growing";

    Clock::get("")->pause();
    tick();
    EXPECT_FLOAT_EQ(sprite->location.y, 120.0f) << "a paused clock stops it";
    Clock::get("")->resume(true);
    tick();
    // The next step is 180, from 120 to -60: the speed survives the pause, and only the 0.1 s
    // after it counts.
    EXPECT_FLOAT_EQ(sprite->location.y, -60.0f) << "the paused time does not count";
}

TEST_F(TrackingFiltersTest, DynamicPageTurnsTowardThePageOfTheFieldsForce)
{
    auto* field = new FieldLayer();
    // The layer must be on the stack before the filter is attached, so that its name resolves.
    LayerStack::state().stack.push_back(field);
    prepare(field);
    auto* book = new FlipbookSprite(Clock::get(""));
    book->player.frameCount = 9;
    room->addSprite(book, nullptr);
    attach(book, "dynamic_page", "<f field_layer=\"field\" max_force=\"2\"/>");
    struct Case {
        float force;
        std::uint32_t page;
    };
    // No force stands for the middle page, 4 of 0 to 8. Force divided by max_force moves it by up
    // to four pages: 1 of 2 gives 4 + 2 = 6, -2 gives 0, and 4 is held at the limit and gives 8.
    const Case cases[] = {{0, 4}, {2, 8}, {4, 8}, {-2, 0}, {1, 6}};
    for (const Case& c : cases) {
        field->push(c.force);
        tick();
        const FlipbookPlayer& player = book->player;
        // While the player is still turning, the wanted page is its target. Once it has arrived or
        // stands still, it is the current page.
        EXPECT_EQ(player.mode == kPlayModePlayToPage ? player.target : player.current, c.page) << c.force;
    }
}

TEST_F(TrackingFiltersTest, DynamicPageNeedsAFlipbookAFieldAndItsFlag)
{
    auto* book = new FlipbookSprite(Clock::get(""));
    book->player.frameCount = 9;
    room->addSprite(book, nullptr);
    // Each of the four filters lacks one condition: no layer named, a layer that does not exist,
    // the flag switched off, and a sprite that is no flipbook.
    attach(book, "dynamic_page", "<f/>");
    attach(book, "dynamic_page", "<f field_layer=\"nowhere\"/>");
    auto* field = new FieldLayer();
    LayerStack::state().stack.push_back(field);
    prepare(field);
    attach(book, "dynamic_page", "<f field_layer=\"field\" follow_field=\"0\"/>");
    attach(sprite, "dynamic_page", "<f field_layer=\"field\"/>");
    tick();
    EXPECT_EQ(book->player.mode, 0u) << "the room has no field, the others are off";
    LayerStack::remove(field);
    // Nothing is compared after this tick: it only has to run with the field layer gone, although
    // filters were attached with its name.
    tick();
}

TEST_F(TrackingFiltersTest, DegenerateSizesAndMissingClocksLeaveTheSpriteAlone)
{
    // Gets no clock, unlike the fixture's sprite.
    TestSprite* timeless = addSprite(room, "timeless");
    timeless->location = {100, 100};
    attach(timeless, "apply_force", "<f y=\"1\"/>");

    auto* flat = new FieldLayer();
    LayerStack::state().stack.push_back(flat);
    while (flat->loadStep()) {
    }
    // Loaded by hand and not through prepare, which would give it an extent of 800 by 600. The
    // force set next must then have no effect.
    flat->setBackground(nullptr, 0, 0);
    flat->push(1);
    auto* book = new FlipbookSprite(Clock::get(""));
    book->player.frameCount = 9;
    room->addSprite(book, nullptr);
    attach(book, "dynamic_page", "<f field_layer=\"field\"/>");

    TestSprite* line = addSprite(room, "line");
    line->location = {400, 300};
    // Left and right are equal, so a position across these bounds would divide by zero.
    line->bounds = {0, 0, -50, 50};
    attach(sprite, "track_to_attribute", "<f target_pointer=\"mouse\" bounds=\"line\" x_loc=\"tx\"/>");
    mouseAt(350, 300);

    tick();
    // Two ticks are needed, because the first refresh of apply_force only starts its time and
    // could not move the sprite anyway.
    tick();
    EXPECT_FLOAT_EQ(timeless->location.y, 100.0f) << "a sprite without a clock has no time to move in";
    EXPECT_EQ(book->player.mode, 0u) << "a field layer without extent gives no force";
    EXPECT_FLOAT_EQ(sprite->attributes["tx"], 0.0f) << "bounds without width write 0, not NaN";

    // With an extent the field gives force again, so the missing pages are the only reason left
    // for the flipbook not to turn.
    flat->setBackground(nullptr, 800, 600);
    book->player.frameCount = 0;
    tick();
    EXPECT_EQ(book->player.mode, 0u) << "a flipbook without pages has none to turn to";
}

TEST_F(TrackingFiltersTest, TrackToAttributeWritesWhereThePointerStandsInTheBounds)
{
    addFrame();
    attach(sprite, "track_to_attribute", "<f target_pointer=\"mouse\" bounds=\"frame\" x_loc=\"tx\" y_loc=\"ty\"/>");
    TestSprite* mirror = addSprite(room, "mirror");
    attach(mirror, "track_to_attribute", "<f target_pointer=\"mouse\" bounds=\"frame\" x_loc=\"tx\" x_flip=\"1\"/>");
    struct Case {
        int x, y;
        float tx, ty;
    };
    // Places are fractions of the frame: x 350 is (350 - 300) / 200 = 0.25, and y 300 is (300 -
    // 250) / 100 = 0.5. Pointers outside are held at the edge, so 700 counts as 500 and y 100 as
    // 250.
    const Case cases[] = {{300, 250, 0, 0}, {500, 350, 1, 1}, {700, 300, 1, 0.5f}, {350, 100, 0.25f, 0}};
    for (const Case& c : cases) {
        mouseAt(c.x, c.y);
        tick();
        EXPECT_FLOAT_EQ(sprite->attributes["tx"], c.tx) << c.x;
        EXPECT_FLOAT_EQ(sprite->attributes["ty"], c.ty) << c.y;
        EXPECT_FLOAT_EQ(mirror->attributes["tx"], 1.0f - c.tx) << c.x;
    }
    // Uses count, because indexing would insert the attribute.
    EXPECT_EQ(mirror->attributes.count("ty"), 0u) << "only the names given are written";
}

TEST_F(TrackingFiltersTest, TrackToAttributeFollowsASpriteOverTheWholeSpace)
{
    TestSprite* target = addSprite(room, "target");
    target->location = {200, 450};
    // Without bounds the whole room is the measure: 200 / 800 = 0.25 and 450 / 600 = 0.75.
    attach(sprite, "track_to_attribute", "<f target_sprite=\"target\" x_loc=\"(sprite)_x\" y_loc=\"y\"/>");
    tick();
    EXPECT_FLOAT_EQ(sprite->attributes["sprite_x"], 0.25f) << "names are evaluated in the context";
    EXPECT_FLOAT_EQ(sprite->attributes["y"], 0.75f);

    ASSERT_TRUE(room->removeSprite(target));
    delete target;
    // 9 lies outside the 0 to 1 the filter writes, so any further write would show.
    sprite->attributes["y"] = 9;
    tick();
    EXPECT_FLOAT_EQ(sprite->attributes["y"], 9.0f) << "a target that went away is not followed";
}

TEST_F(TrackingFiltersTest, ProximityRisesWithTheDistanceUpToAFifthOfTheDisplay)
{
    mouseAt(400, 300);
    attach(sprite, "proximity_attribute", "<f attribute=\"near\" pointer=\"mouse\"/>");
    struct Case {
        int x;
        float value;
    };
    // The full value is reached at 800 / 5 = 160 units: x 480 is 80 away and gives 0.5, while 0 is
    // 400 away and is held at 1.
    const Case cases[] = {{400, 0}, {480, 0.5f}, {560, 1}, {0, 1}};
    for (const Case& c : cases) {
        mouseAt(c.x, 300);
        tick();
        EXPECT_FLOAT_EQ(sprite->attributes["near"], c.value) << c.x;
    }
    Clock::get("")->pause();
    // The pointer is back on the sprite, which would write 0 if the filter still ran.
    mouseAt(400, 300);
    tick();
    EXPECT_FLOAT_EQ(sprite->attributes["near"], 1.0f) << "a paused clock stops it";
}

TEST_F(TrackingFiltersTest, ProximityToASpriteWithItsOwnRangeAndDistances)
{
    TestSprite* other = addSprite(room, "other");
    other->location = {400, 380};
    // The distances are percentages of the display's width: 5 and 15 of 800 are 40 and 120. The
    // sprites stand 80 apart, a place of 0.5, which between 10 and 20 gives 15.
    attach(sprite, "proximity_attribute",
           "<f attribute=\"near\" proximity_sprite=\"other\" min=\"10\" max=\"20\" min_dist=\"5\" max_dist=\"15\"/>");
    tick();
    EXPECT_FLOAT_EQ(sprite->attributes["near"], 15.0f) << "80 units lie half way from 40 to 120";
}

TEST_F(TrackingFiltersTest, FollowSpriteMovesOntoTheLeaderOrOnlyAlongOneAxis)
{
    TestSprite* leader = addSprite(room, "leader");
    leader->location = {600, 100};
    TestSprite* sideways = addSprite(room, "sideways");
    sideways->clock = Clock::get("");
    sideways->location = {400, 300};
    attach(sprite, "follow_sprite", "<f follow_sprite=\"leader\"/>");
    // clamp_y holds the follower on its own y while x still follows.
    attach(sideways, "follow_sprite", "<f follow_sprite=\"leader\" clamp_y=\"1\"/>");
    tick();
    EXPECT_FLOAT_EQ(sprite->location.x, 600.0f);
    EXPECT_FLOAT_EQ(sprite->location.y, 100.0f);
    EXPECT_FLOAT_EQ(sideways->location.x, 600.0f);
    EXPECT_FLOAT_EQ(sideways->location.y, 300.0f) << "held on its own y";

    ASSERT_TRUE(room->removeSprite(leader));
    delete leader;
    tick();
    EXPECT_FLOAT_EQ(sprite->location.x, 600.0f) << "without anything to follow it stays";
}

TEST_F(TrackingFiltersTest, FollowSpriteWithAngleOnlyTurnsTowardThePointer)
{
    attach(sprite, "follow_sprite", "<f follow_pointer=\"mouse\" angle_only=\"1\"/>");
    struct Case {
        int x, y;
        float angle;
    };
    // Angle 0 points up and grows clockwise, with y counted downward: right is a quarter turn,
    // left a negative one, and 100 right with 100 down gives three eighths of a full turn.
    const Case cases[] = {{400, 100, 0}, {600, 300, kPi / 2}, {200, 300, -kPi / 2}, {500, 400, 3 * kPi / 4}};
    for (const Case& c : cases) {
        mouseAt(c.x, c.y);
        tick();
        EXPECT_NEAR(sprite->angle, c.angle, 1e-5f) << c.x << ", " << c.y;
        EXPECT_FLOAT_EQ(sprite->location.x, 400.0f) << "it does not move";
    }
}

TEST_F(TrackingFiltersTest, FollowSpriteStaysInsideItsBounds)
{
    addFrame();
    attach(sprite, "follow_sprite", "<f follow_pointer=\"mouse\" bounds=\"frame\"/>");
    TestSprite* free = addSprite(room, "free");
    free->clock = Clock::get("");
    attach(free, "follow_sprite", "<f follow_pointer=\"mouse\" bounds=\"nowhere\"/>");
    // Lies to the right of the frame and above it, so each axis is held at its own edge: 500 and
    // 250.
    mouseAt(700, 100);
    tick();
    EXPECT_FLOAT_EQ(sprite->location.x, 500.0f);
    EXPECT_FLOAT_EQ(sprite->location.y, 250.0f);
    EXPECT_FLOAT_EQ(free->location.x, 700.0f) << "bounds that did not resolve clamp nothing";
}

TEST_F(TrackingFiltersTest, FollowSpriteSnapsToGridCellsAndRunsTheSnapActionsOncePerCell)
{
    TestSprite* board = addSprite(room, "board");
    // The drawn place is set by hand, since this test draws nothing. With the mask below, the
    // board covers 100 to 700 across and 200 to 400 down.
    board->drawnTransform = DrawnTransform{400, 300, 0, -1, 1};
    board->maskRect = {-300, 300, -100, 100};
    auto* grid = new screenItems::GridControl(board, room);
    for (int column = 0; column < 3; ++column) {
        auto cell = std::make_unique<screenItems::GridControl::Cell>();
        cell->sprite = addSprite(room, "cell" + std::to_string(column));
        // The cells stand at x 200, 400 and 600, all at y 300.
        cell->sprite->location = {200.0f + 200.0f * column, 300.0f};
        grid->cells.push_back(std::move(cell));
    }
    int snaps = 0;
    room->actionLists["snap"] = test::countingList(&snaps);
    attach(sprite, "follow_sprite", "<f follow_pointer=\"mouse\" snap_to_grid=\"board\" snap_actions=\"snap\"/>");
    struct Case {
        int x, y;
        KestoPoint at;
        int snaps;
    };
    // The second pointer stays nearest to the same cell, so the actions do not run again. At y 500
    // the pointer is off the board and the sprite follows it freely. Coming back to the cell at
    // 400 does not count, since it was the last one snapped to, while 600 is new.
    const Case cases[] = {
        {250, 320, {200, 300}, 1}, {190, 280, {200, 300}, 1}, {390, 300, {400, 300}, 2},
        {400, 500, {400, 500}, 2}, {405, 300, {400, 300}, 2}, {620, 300, {600, 300}, 3},
    };
    for (const Case& c : cases) {
        mouseAt(c.x, c.y);
        tick();
        EXPECT_FLOAT_EQ(sprite->location.x, c.at.x) << c.x << ", " << c.y;
        EXPECT_FLOAT_EQ(sprite->location.y, c.at.y) << c.x << ", " << c.y;
        EXPECT_EQ(snaps, c.snaps) << c.x << ", " << c.y;
    }

    // Pegs fill the two right cells, then the left one too.
    auto occupy = [&](int column) {
        auto peg = std::make_unique<screenItems::GridControl::Piece>();
        peg->sprite = addSprite(room, "peg" + std::to_string(column));
        peg->cell = grid->cells[column].get();
        // Cell and piece point at each other and both links have to be set. The raw pointer is
        // taken before the move below, which leaves peg empty but does not move the piece itself.
        grid->cells[column]->piece = peg.get();
        grid->pieces.push_back(std::move(peg));
    };
    occupy(1);
    occupy(2);
    // The cells at 600 and 400 are taken, so the sprite goes past both to 200. That is a change of
    // cell, and the count rises to 4.
    mouseAt(610, 300);
    tick();
    EXPECT_FLOAT_EQ(sprite->location.x, 200.0f) << "the nearest cell that takes it";
    EXPECT_EQ(snaps, 4);
    occupy(0);
    mouseAt(620, 300);
    tick();
    // With no cell left the sprite neither snaps nor follows the pointer to 620, and no actions
    // run.
    EXPECT_FLOAT_EQ(sprite->location.x, 200.0f) << "no cell takes it: it stays";
    EXPECT_EQ(snaps, 4);
}

} // namespace
} // namespace kesto
