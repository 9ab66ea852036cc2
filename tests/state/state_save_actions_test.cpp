// The state save actions on layers built directly: sprite states and sprite
// sets kept in a profile and brought back, the saved screen shown in a
// string sprite, and the solve check driven from scripts.

#include "games/puzzle_registration.h"
#include "games/solve_state.h"
#include "scene/containers/solve_check_list.h"
#include "scene/sprites/sprite_set.h"
#include "state/current_screen_section.h"
#include "state/sprite_set_section.h"
#include "state/sprite_state_section.h"
#include "tests/state/state_action_scene.h"
#include "tests/support/test_solve_item.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto {
namespace {

using Names = std::vector<std::string>;

// Sprites a and b belong to the crew set and c stands outside it, so a result that names c shows
// that an action used its sprite attribute, and one that names a and b shows that it used the set.
class StateSaveActionsTest : public test::StateActionScene {
protected:
    StateSaveActionsTest()
    {
        a = addSprite(room, "a");
        b = addSprite(room, "b");
        c = addSprite(room, "c");
        crew = room->addSpriteSet("crew");
        crew->addSprite(a, room);
        crew->addSprite(b, room);
    }

    // Flattens the saved records into "layer:sprite" strings, so one comparison checks both the
    // layer a sprite was filed under and its name. Id -1 reads what a save without a slot stored.
    // The section pointer is not checked, so the profile must exist.
    static Names savedSprites(int id)
    {
        Names names;
        for (const auto& [layerName, records] : profileSection<profileSections::SpriteState>(id)->layers)
            for (const auto& entry : records)
                names.push_back(layerName + ":" + entry.first);
        return names;
    }
    // Names follow the order of the entries, so a comparison also checks the order of the members.
    // Each entry's sprite is dereferenced and must still be alive.
    static Names members(const SpriteSet& set)
    {
        Names names;
        for (const SpriteSet::Entry& entry : set.entries)
            names.push_back(entry.sprite->name);
        return names;
    }

    Sprite* a = nullptr;
    Sprite* b = nullptr;
    Sprite* c = nullptr;
    SpriteSet* crew = nullptr;
    Context inRoom{room, nullptr, nullptr};
};

TEST_F(StateSaveActionsTest, SaveStateStoresTheSetsMembersOrTheSpriteInTheSlotsProfile)
{
    runActions("<save_state sprite=\"c\" sprite_set=\"crew\"/>", inRoom);
    EXPECT_EQ(savedSprites(-1), (Names{"room:a", "room:b"})) << "the set wins over the sprite";

    // Slots count from 1 and profile ids from 0: slot 1 is the profile with id 0 added here, while
    // slot 2 means id 1, which does not exist. That save is dropped and does not fall back to the
    // active profile.
    ProfileManager::addProfile(0, u"Ann");
    runActions("<save_state sprite=\"c\" slot=\"2\"/>", inRoom);
    EXPECT_EQ(savedSprites(-1), (Names{"room:a", "room:b"})) << "no profile has id 1";
    // The second action names a sprite the room lacks. Finding c alone in the profile shows that
    // the first save arrived and that the failed lookup added no record.
    runActions("<save_state sprite=\"c\" slot=\"1\"/><save_state sprite=\"missing\" slot=\"1\"/>", inRoom);
    EXPECT_EQ(savedSprites(0), (Names{"room:c"}));
    // The set attribute decides even when its lookup fails: c exists, yet it is not saved in the
    // set's place, and the earlier records stay.
    runActions("<save_state sprite_set=\"nobody\" sprite=\"c\"/>", inRoom);
    EXPECT_EQ(savedSprites(-1), (Names{"room:a", "room:b"})) << "a set that is not found stores nothing";
}

TEST_F(StateSaveActionsTest, RestoreStateBringsBackWhatWasSavedAndLeavesTheRest)
{
    runActions("<save_state sprite=\"a\"/>", inRoom);
    // Both scales move away from 1 after the save, but only a has a record, so a returns from 3 to
    // 1 while c keeps 2.
    a->scale = 3.0f;
    c->scale = 2.0f;
    runActions("<restore_state sprite=\"a\"/><restore_state sprite=\"c\"/>", inRoom);
    EXPECT_EQ(a->scale, 1.0f);
    EXPECT_EQ(c->scale, 2.0f) << "never saved: unchanged";

    runActions("<save_state sprite_set=\"crew\"/>", inRoom);
    a->scale = 5.0f;
    b->scale = 5.0f;
    c->scale = 5.0f;
    runActions("<restore_state sprite_set=\"crew\" sprite=\"c\"/>", inRoom);
    EXPECT_EQ(a->scale, 1.0f);
    EXPECT_EQ(b->scale, 1.0f);
    EXPECT_EQ(c->scale, 5.0f);
}

TEST_F(StateSaveActionsTest, SpriteSetsComeBackWithTheirMembers)
{
    runActions("<save_sprite_set sprite_set=\"crew\"/>", inRoom);
    // The set now holds only c, so a correct restore has to drop c as well as bring back a and b;
    // merely adding the saved members would leave three.
    crew->clear();
    crew->addSprite(c, room);
    // Slot 2 has no profile, and the set must then keep its present members instead of being
    // emptied.
    runActions("<restore_sprite_set sprite_set=\"crew\" slot=\"2\"/>", inRoom);
    EXPECT_EQ(members(*crew), (Names{"c"})) << "no profile has id 1";
    runActions("<restore_sprite_set sprite_set=\"crew\"/>", inRoom);
    EXPECT_EQ(members(*crew), (Names{"a", "b"}));
}

TEST_F(StateSaveActionsTest, SetCurrentScreenShowsTheSavedScreensTextOrTheDefault)
{
    // The label's own entry reads "Hello". The actions below either replace that text or add to
    // it, so each expected string shows which of the two took place.
    StringSprite* label = addString(room, "label", "<string key=\"greeting\"/>");
    runActions("<set_current_screen string=\"label\" default_key=\"menu\"/>", inRoom);
    EXPECT_EQ(shown(label), u"Main menu");
    // The section stores a string table key, not the text itself: "hall" is looked up and shown as
    // "The hall", and it takes precedence over the default key.
    activeSection<profileSections::CurrentScreen>()->screen = "hall";
    runActions("<set_current_screen string=\"label\" default_key=\"menu\"/>", inRoom);
    EXPECT_EQ(shown(label), u"The hall");
    // Appending starts from the entry's own text, not from what is on display, so the result is
    // "Hello" plus "The hall" and the text shown before does not pile up.
    runActions("<set_current_screen string=\"label\" append=\"1\"/>", inRoom);
    EXPECT_EQ(shown(label), u"HelloThe hall");
    // A leftover suffix makes the next step stricter: for a slot without a profile the action must
    // clear "typed" too, and it leaves the default key unused.
    label->suffix = u"typed";
    runActions("<set_current_screen string=\"label\" slot=\"3\" default_key=\"menu\"/>", inRoom);
    EXPECT_EQ(shown(label), u"Hello") << "no such profile: the entry alone";
    // An empty screen name counts as nothing saved. With no default key given either, the label
    // falls back to its own entry.
    activeSection<profileSections::CurrentScreen>()->screen = "";
    runActions("<set_current_screen string=\"label\"/>", inRoom);
    EXPECT_EQ(shown(label), u"Hello") << "nothing saved and no default";
}

// The hall holds a single solve item, and its three lists log how often that item had been
// evaluated when they ran. The number after each tag therefore tells whether a list ran before or
// after the evaluation of a check.
class SolveCheckActionsTest : public test::StateActionScene {
protected:
    SolveCheckActionsTest()
    {
        registerPuzzleNames();
        hall = new Layer("hall", false);
        LayerStack::insert(hall, nullptr);
        item = new test::TestSolveItem("", 1, 0);
        hall->solveState->items.push_back(item);
        // Scripts refer to these lists by the keys used here, through the action_list attribute,
        // while the log shows the longer tags.
        hall->actionLists["checks"] = list("check list");
        hall->actionLists["done"] = list("all solved");
        hall->actionLists["before"] = list("before hall");
    }

    // A list that notes its tag and how often the hall's item has been
    // evaluated when it runs.
    SharedPtr<ActionList> list(std::string tag)
    {
        // The action captures the fixture and reads the item only when it runs, so the count is
        // the one at that moment. The lists must not run after the fixture is gone.
        return makeSingleActionList(new test::FunctionAction([this, tag](Context*, void**) {
            seen.push_back(tag + " " + std::to_string(item->evaluations));
            return kActionDone;
        }));
    }
    Names check(const char* actions = "<check_solve_state/>")
    {
        // Clearing first limits the result to what this call ran. The hall is the context's layer,
        // so list names are looked up from there.
        seen.clear();
        runActions(actions, Context{hall, nullptr, nullptr});
        return seen;
    }

    Layer* hall = nullptr;
    test::TestSolveItem* item = nullptr;
    Names seen;
};

TEST_F(SolveCheckActionsTest, TheCheckListRunsFirstAndTheAllSolvedHookOnce)
{
    EXPECT_EQ(check("<set_solve_actions action_list=\"checks\"/><hook_check_solve_state action_list=\"done\"/>"
                    "<check_solve_state/>"),
              (Names{"check list 0"}));
    EXPECT_EQ(item->evaluations, 1);
    // Solving the item lets one check show the whole order: the check list logs 1, the evaluation
    // raises the count to 2, and the hook logs 2. The hook is used up by this, so the next check
    // logs only the check list.
    item->solved = 1;
    EXPECT_EQ(check(), (Names{"check list 1", "all solved 2"})) << "once all are solved, after the evaluation";
    EXPECT_EQ(check(), (Names{"check list 2"})) << "not at the next check";

    check("<hook_check_solve_state action_list=\"done\"/>");
    // The item is still solved and the hook was set again, so only the reset can explain why the
    // next check logs nothing.
    resetScreenState();
    EXPECT_EQ(check(), Names{}) << "a screen change drops both lists";
    check("<hook_check_solve_state action_list=\"done\"/><hook_check_solve_state/>");
    EXPECT_EQ(check(), Names{}) << "neither screen nor list removes the hook";
}

TEST_F(SolveCheckActionsTest, ALayersHookRunsBeforeItsEvaluationAtEveryCheck)
{
    // Naming a screen ties the hook to that layer. Unlike the all-solved hook it is not used up,
    // and it runs although the item is unsolved.
    check("<hook_check_solve_state screen=\"hall\" action_list=\"before\"/>");
    EXPECT_EQ(check(), (Names{"before hall 0"}));
    EXPECT_EQ(check(), (Names{"before hall 1"}));
    int evaluations = item->evaluations;
    // A check that names a screen still evaluates the layer's items, which is why the count is
    // compared separately from the empty log.
    EXPECT_EQ(check("<check_solve_state screen=\"hall\"/>"), Names{}) << "the layer alone, without hooks";
    EXPECT_EQ(item->evaluations, evaluations + 1);
    // Giving the screen but no list removes that layer's hook.
    check("<hook_check_solve_state screen=\"hall\"/>");
    EXPECT_FALSE(hall->solveCheckHook);
    EXPECT_EQ(check(), Names{});
}

} // namespace
} // namespace kesto
