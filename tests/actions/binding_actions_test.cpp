// The binding and attachment actions run from documents: the names records
// take, which of two records of one name is reached, copies in the host's
// layer, flipbooks that load, attribute bars, and bindings whose object is
// destroyed.

#include "actions/binding_actions.h"
#include "actions/sprite_set_actions.h"
#include "core/app_events.h"
#include "core/event.h"
#include "core/startup_hooks.h"
#include "scene/containers/layer.h"
#include "scene/containers/layer_stack.h"
#include "scene/filters/filter.h"
#include "scene/script/action_list_ref.h"
#include "scene/script/layer_ref.h"
#include "scene/script/object_ref.h"
#include "scene/script/sprite_set_ref.h"
#include "scene/sprites/flipbook_cache.h"
#include "scene/sprites/flipbook_sprite.h"
#include "scene/sprites/sprite_set.h"
#include "script/action_list.h"
#include "script/action_runs.h"
#include "script/watched.h"
#include "tests/support/action_scene.h"
#include "tests/support/flipbook_pages.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kesto {
namespace {

using test::TestSprite;

// Runs binding, attachment and sprite set actions as XML text through act(), then checks the
// records left on the sprite "host" by name, by order and by the object they resolve to. The tests
// share one scene: layers "room" and "hall", the sprites host, key and door, a set "group" of key
// and door, and a three-page flipbook "gauge" written to a temporary folder. File access is
// deferred, so a flipbook can hold an action list until later ticks. The destructor takes the
// scene down in a fixed order and puts the file mode back.
class BindingActionsTest : public test::ActionScene {
protected:
    BindingActionsTest() : room(pushLayer("room")), hall(pushLayer("hall"))
    {
        folder_.enter();
        compat::setFileIoMode(compat::FileIoMode::Deferred, 3);
        connectFlipbookCacheHooks();
        connectWatchedHooks();
        registerBindingActions();
        registerSpriteSetActions();
        registerFilters();
        test::writePageDocument(folder_, "objects", "gauge", "<f><p/><p/><p/></f>");
        for (const char* name : {"host", "key", "door"})
            addSprite(room, name)->location = {10.0f, 20.0f};
        // Key gets a place of its own, so a copy that lands at (70, 80) shows that it follows its
        // source and not the host at (10, 20).
        room->findSprite("key")->location = {70.0f, 80.0f};
        SpriteSet* group = room->addSpriteSet("group");
        group->addSprite(room->findSprite("key"), room);
        group->addSprite(room->findSprite("door"), room);
        room->actionLists["open"] = listOf(R"(<list><test_mark tag="open"/></list>)");
    }
    ~BindingActionsTest() override
    {
        // Runs stop first because their contexts name the room and its host, which the next step
        // destroys. The shutdown event is fired before the hooks are disconnected, so the
        // listeners connected in the constructor can still hear it.
        stopAllActionRuns();
        LayerStack::shutdown();
        fireEvent<EventShutdownArgListType>();
        disconnectStartupHooks();
        // The file mode is global state. Left deferred, it would carry over into tests that expect
        // files to be read at once.
        compat::setFileIoMode(compat::FileIoMode::Synchronous);
    }

    // Runs the actions about the room, with "host" as the run's sprite; true
    // when they ended at once.
    bool act(const std::string& actions) { return run("<list>" + actions + "</list>", context()); }
    // The host is looked up afresh on each call, so the context follows the room's present
    // sprites. The last member, the pointer, stays null.
    Context context() const { return Context{room, room->findSprite("host"), nullptr}; }
    // A path such as "host~slot" means the object held by the record "slot" on the sprite "host".
    Sprite* sprite(const char* path) const { return ObjectRef(path).resolve(context()); }
    Sprite* host() const { return room->findSprite("host"); }
    std::vector<std::string> recordNames() const
    {
        std::vector<std::string> names;
        for (const AttachedObject* record : host()->attached)
            names.push_back(record->name);
        return names;
    }

    test::TempFolder folder_;
    Layer* room;
    Layer* hall;
};

TEST_F(BindingActionsTest, TwoRecordsOfOneNameReachTheOlderAndRenameAndDetachActOnItOnly)
{
    act(R"(<bind_sprite sprite="key" name="slot"/><bind_sprite sprite="door" name="slot"/>)");
    EXPECT_EQ(sprite("host~slot"), room->findSprite("key"));
    // Both records are called "slot", key's being the older. The rename takes key's record, so
    // "slot" now falls through to door's.
    act(R"(<rename_binding old_name="slot" new_name="spare"/>)");
    EXPECT_EQ(sprite("host~slot"), room->findSprite("door"));
    EXPECT_EQ(sprite("host~spare"), room->findSprite("key"));
    // The records are now spare (key), slot (door), slot (key). Detaching "slot" removes door's,
    // the older of that name, and leaves spare and slot, both holding key.
    act(R"(<bind_sprite sprite="key" name="slot"/><detach_object name="slot"/>)");
    EXPECT_EQ(recordNames(), (std::vector<std::string>{"spare", "slot"}));
    EXPECT_EQ(sprite("host~slot"), room->findSprite("key")) << "the younger of the two is left";
    // Key is held by two records here, and detaching by sprite removes just the older, "spare".
    act(R"(<detach_object detach_sprite="key"/>)");
    EXPECT_EQ(recordNames(), (std::vector<std::string>{"slot"}));
    act(R"(<rename_binding old_name="none" new_name="x"/><detach_object name="none"/>)");
    EXPECT_EQ(recordNames(), (std::vector<std::string>{"slot"})) << "an unknown name changes nothing";
}

TEST_F(BindingActionsTest, WithoutANameABindingTakesTheNameOfWhatItBinds)
{
    act(R"(<bind_sprite sprite="key"/><bind_sprite_set sprite_set="group"/><bind_layer layer="hall"/>)"
        R"(<attach_sprite sprite="door"/><attach_attribute_bar object="gauge" attribute="hp"/>)"
        R"(<attach_attribute_bar attribute="hp"/><attach_flipbook/><attach_flipbook object="gauge"/>)");
    // An attach_flipbook whose pages are still loading stops the list, so ticks are needed before
    // the last records exist.
    for (int i = 0; i < 20; ++i)
        tick();
    // Records stand in the order of their actions. The bar and the flipbook written without an
    // object have nothing to take a name from and get an empty one, and equal names are kept side
    // by side.
    EXPECT_EQ(recordNames(), (std::vector<std::string>{"key", "group", "hall", "door", "gauge", "", "", "gauge"}));
    EXPECT_EQ(SpriteSetRef("host~group").resolve(context()), room->findSpriteSet("group"));
    EXPECT_EQ(LayerRef("host~hall").resolve(context()), hall);
    Sprite* attached = sprite("host~door");
    ASSERT_NE(attached, nullptr);
    EXPECT_NE(attached, room->findSprite("door")) << "a clone is attached";
    EXPECT_FALSE(room->containsSprite(attached));

    // "(sprite)" becomes the name of the run's sprite, host, even though the record is placed on
    // door, which gives "host-key".
    act(R"(<bind_sprite sprite="key" bind_to="door" name="(sprite)-key"/>)");
    EXPECT_EQ(ObjectRef("door~host-key").resolve(context()), room->findSprite("key")) << "names are expressions";
}

TEST_F(BindingActionsTest, ACopyLiesBelowItsHostAtTheSourcesPlaceAndLeavesWithItsBinding)
{
    act(R"(<copy_sprite sprite="key" name="shadow"/>)");
    Sprite* copy = sprite("host~shadow");
    ASSERT_NE(copy, nullptr);
    // The order of the layer's sprites is the drawing order, so the entry right after the copy is
    // the one drawn just above it.
    auto at = std::find(room->sprites.begin(), room->sprites.end(), copy);
    ASSERT_NE(at, room->sprites.end());
    EXPECT_EQ(*(at + 1), host()) << "drawn just under the host";
    EXPECT_FLOAT_EQ(copy->location.x, 70.0f);
    EXPECT_FLOAT_EQ(copy->location.y, 80.0f);
    // The copy joins the group, making three entries, so that the count of two at the end proves
    // its removal from the set.
    room->findSpriteSet("group")->addSprite(copy, room);
    // After the detach the raw pointer may not be followed. The watcher can still tell that the
    // sprite is gone.
    Watched<Sprite> watched(copy);
    act(R"(<detach_object name="shadow"/>)");
    EXPECT_TRUE(watched.lost()) << "the copy is destroyed";
    EXPECT_EQ(room->sprites.size(), 3u);
    EXPECT_EQ(room->findSpriteSet("group")->entries.size(), 2u) << "and leaves the sets that held it";
}

TEST_F(BindingActionsTest, AListIsBoundToEveryMemberOrToNothingWhenTheSetIsMissing)
{
    act(R"(<bind_action_list action_list="open" sprite_set="group" name="on_open"/>)");
    EXPECT_TRUE(actionListOf(room->findSprite("key")->findAttached("on_open")));
    EXPECT_TRUE(actionListOf(room->findSprite("door")->findAttached("on_open")));
    EXPECT_EQ(host()->findAttached("on_open"), nullptr);
    // The set takes precedence over the sprite. When it can't be found, the action does not fall
    // back to the host, although the host is named too.
    act(R"(<bind_action_list action_list="open" sprite_set="missing" sprite="host" name="on_open"/>)");
    EXPECT_EQ(host()->findAttached("on_open"), nullptr) << "a set that is written is the target";
    // An unknown list binds nothing, yet the action after it still runs. With neither set nor
    // sprite written, the binding goes to the run's sprite.
    act(R"(<bind_action_list action_list="missing" name="on_open"/><bind_action_list action_list="open" name="o"/>)");
    EXPECT_EQ(host()->findAttached("on_open"), nullptr);
    // The pointers are equal, so the binding shares the layer's list and does not copy it.
    EXPECT_EQ(actionListOf(host()->findAttached("o")).get(), room->actionLists["open"].get());
}

TEST_F(BindingActionsTest, AFlipbookStillLoadingHoldsTheListAndIsAttachedOnce)
{
    EXPECT_FALSE(act(R"(<attach_flipbook object="gauge" mode="play" name="g"/><test_mark tag="after"/>)"));
    EXPECT_TRUE(takeMarks().empty()) << "the list waits for the pages";
    // marks() leaves the log in place, while takeMarks() empties it. The limit of 20 ticks makes a
    // load that does not finish fail the test instead of hanging it.
    for (int i = 0; i < 20 && marks().empty(); ++i)
        tick();
    EXPECT_EQ(takeMarks(), (std::vector<std::string>{"after"}));
    // The action is run again while it waits, and must still leave a single record.
    EXPECT_EQ(recordNames(), (std::vector<std::string>{"g"}));
    auto* flipbookSprite = dynamic_cast<FlipbookSprite*>(sprite("host~g"));
    ASSERT_NE(flipbookSprite, nullptr);
    EXPECT_EQ(flipbookSprite->player.frameCount, 3u);
    EXPECT_EQ(flipbookSprite->player.mode, kPlayModePlay);
    // The flipbook takes the host's clock, so both run on the same time.
    EXPECT_EQ(flipbookSprite->clock, host()->clock);

    struct Case {
        const char* keyword;
        std::uint32_t bits;
    };
    // Keywords must match exactly, including case: "Loop" gives no bits, like an empty or unlisted
    // word.
    for (Case c : {Case{"loop_pingpong", kPlayModeLoopPingpong}, Case{"first", kPlayModeFirst}, Case{"page", 0u},
                   Case{"play_to_page", 0u}, Case{"Loop", 0u}, Case{"", 0u}})
        EXPECT_EQ(actions::AttachFlipbook::modeBits(c.keyword), c.bits) << c.keyword;
}

TEST_F(BindingActionsTest, AFlipbookWhoseHostGoesWhileLoadingEndsTheWait)
{
    EXPECT_FALSE(act(R"(<attach_flipbook attach_to="door" object="gauge"/><test_mark tag="after"/>)"));
    Sprite* door = room->findSprite("door");
    // removeSprite does not delete the sprite. Taking it out first keeps the room from holding a
    // pointer to a destroyed one.
    room->removeSprite(door);
    delete door;
    // One tick is enough: the waiting action finds its host gone, ends, and lets the list go on to
    // the mark.
    tick();
    EXPECT_EQ(takeMarks(), (std::vector<std::string>{"after"}));
}

TEST_F(BindingActionsTest, AnAttributeBarSpreadsItsRangeOverThePages)
{
    act(R"(<attach_attribute_bar attribute="(sprite)-hp" name="bar" min="0" max="100"/>)");
    auto* bar = dynamic_cast<FlipbookSprite*>(sprite("host~bar"));
    ASSERT_NE(bar, nullptr);
    // The bar was attached without an object, so ten pages are put in directly and no loading is
    // involved.
    bar->setFlipbook(test::flipbookOfPages(10), 0, 0);
    struct Case {
        float value;
        std::uint32_t page;
    };
    // The expected pages match value / 100 * 9, cut to a whole number: 50 gives 4.5 and so page 4,
    // 89 gives 8.01 and so page 8. Values outside the range are held at its ends, so 250 shows
    // page 9 and -3 page 0.
    for (Case c : {Case{50.0f, 4}, Case{100.0f, 9}, Case{250.0f, 9}, Case{-3.0f, 0}, Case{89.0f, 8}, Case{0.0f, 0}}) {
        host()->attributes["host-hp"] = c.value;
        // The attribute is written straight into the map, so the bar has to be told to read it
        // again.
        host()->refreshAttached();
        EXPECT_EQ(bar->player.current, c.page) << c.value;
    }
}

TEST_F(BindingActionsTest, ABoundObjectThatIsDestroyedIsReachedNoMore)
{
    // Key is bound under two names to show that its destruction clears both records, not just the
    // first found.
    act(R"(<bind_sprite sprite="key"/><bind_sprite_set sprite_set="group"/><bind_layer layer="hall"/>)"
        R"(<bind_sprite sprite="key" name="again"/>)");
    Sprite* key = room->findSprite("key");
    room->removeSprite(key);
    delete key;
    EXPECT_EQ(sprite("host~key"), nullptr);
    EXPECT_EQ(sprite("host~again"), nullptr);
    EXPECT_TRUE(room->removeSpriteSet(room->findSpriteSet("group")));
    EXPECT_EQ(SpriteSetRef("host~group").resolve(context()), nullptr);
    // The hall is taken off the stack before it is destroyed, so the stack keeps no pointer to it
    // for the later shutdown.
    LayerStack::state().stack.erase(
        std::find(LayerStack::state().stack.begin(), LayerStack::state().stack.end(), hall));
    LayerStack::destroy(hall);
    EXPECT_EQ(LayerRef("host~hall").resolve(context()), nullptr);
    // No detach action was run. The four records went when the sprite, the set and the layer did.
    EXPECT_TRUE(host()->attached.empty()) << "the bindings left with their objects";
}

TEST_F(BindingActionsTest, FiltersAreBuiltFromTheActionsOwnElementAndTheInLayerFilterDoesNothing)
{
    // The three actions end at once, and an unknown filter name does not stop the list. It leaves
    // no record, just as the in-layer filter leaves none.
    EXPECT_TRUE(act(R"(<attach_in_layer_filter/><attach_filter filter="fixed_width" name="w"/>)"
                    R"(<attach_filter filter="no_such_filter" name="x"/>)"));
    EXPECT_EQ(recordNames(), (std::vector<std::string>{"w"}));
}

TEST_F(BindingActionsTest, TheConditionRunsNeitherListForAMissingSprite)
{
    act(R"(<bind_sprite sprite="key" name="k"/>)");
    // The argument is the opening tag alone; the lambda adds both branches and the closing tag.
    // Taking the marks empties the log, so each call is judged by itself.
    auto branch = [this](const char* condition) {
        act(std::string(condition) + R"(<true><test_mark tag="yes"/></true><false><test_mark tag="no"/></false>)" +
            "</if_has_attached_object>");
        return takeMarks();
    };
    EXPECT_EQ(branch(R"(<if_has_attached_object name="k">)"), (std::vector<std::string>{"yes"}));
    EXPECT_EQ(branch(R"(<if_has_attached_object name="q">)"), (std::vector<std::string>{"no"}));
    // A missing sprite is not the same as a missing record: the "false" list is skipped as well.
    EXPECT_TRUE(branch(R"(<if_has_attached_object sprite="nobody" name="k">)").empty());
}

} // namespace
} // namespace kesto
