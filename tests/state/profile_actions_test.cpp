// The profile actions: slots, names from keys and string sprites, creation,
// deletion, the choice, the conditions, and the waits of the file actions.

#include "core/event.h"
#include "script/action_runs.h"
#include "state/current_screen_section.h"
#include "tests/state/state_action_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto {
namespace {

// Runs profile actions written as element texts and checks what they do to the static state of
// ProfileManager: the profile list, the active id and the selected id. Slots in the texts count
// from 1 and ids from 0, so slot="6" means id 5, and the default profile has id -1. The file tests
// switch to deferred file access and call profileTick() until the manager's saving or loading flag
// drops, which lets the waiting action lists go on. Update events are counted so that a test can
// tell how many changes were announced.
class ProfileActionsTest : public test::StateActionScene {
protected:
    ProfileActionsTest()
    {
        updates_ = Event<EventUpdateProfilesArgListType>::connect(
            [this](const EventUpdateProfilesArgListType&) { ++updates; });
    }
    ~ProfileActionsTest() override
    {
        // The handler captures this, so it has to be disconnected before the fixture is gone.
        Event<EventUpdateProfilesArgListType>::disconnect(updates_);
        // The file mode is global. A test that ends in deferred mode would otherwise pass it on to
        // the next one.
        compat::setFileIoMode(compat::FileIoMode::Synchronous);
    }

    static std::vector<int> ids()
    {
        std::vector<int> list;
        for (auto& profile : ProfileManager::profiles())
            list.push_back(profile->id);
        return list;
    }
    // Names are "P" and one character counted up from '0', so ids should stay within 0 to 9. A
    // failed assertion leaves only this helper, not the calling test.
    static void add(std::initializer_list<int> newIds)
    {
        for (int id : newIds)
            ASSERT_TRUE(ProfileManager::addProfile(id, u"P" + std::u16string(1, static_cast<char16_t>(u'0' + id))));
    }
    // The result of the look-up is used unchecked, so the id must be in the list.
    static std::u16string nameOf(int id) { return ProfileManager::findProfile(id)->name; }
    // The tick's profile step, then its runs step.
    static void profileTick()
    {
        // Polling comes first so that file work ending in this tick releases its waiting list in
        // the same tick.
        ProfileManager::poll();
        updateActionRuns();
    }

    int updates = 0;

private:
    int updates_ = 0;
};

TEST_F(ProfileActionsTest, NewProfileOnTheFirstFreeIdBecomesActive)
{
    // Leaves 1 as the first free id. The new profile is still appended at the end, since the list
    // keeps the order of creation.
    add({0, 2});
    // Drops the events caused by add(), so that only those of the action are counted.
    updates = 0;
    runActions("<new_profile key=\"greeting\" first_available=\"1\"/>");
    EXPECT_EQ(ids(), (std::vector<int>{-1, 0, 2, 1}));
    EXPECT_EQ(nameOf(1), u"Hello");
    EXPECT_EQ(ProfileManager::activeId, 1);
    EXPECT_EQ(ProfileManager::selectedId, -1) << "then_select activates; it does not select";
    EXPECT_EQ(updates, 2) << "the creation and the activation";

    // Slot 6 is id 5. With then_select off, the profile made before stays active.
    runActions("<new_profile key=\"greeting\" slot=\"6\" then_select=\"0\"/>");
    EXPECT_EQ(ids(), (std::vector<int>{-1, 0, 2, 1, 5}));
    EXPECT_EQ(ProfileManager::activeId, 1);

    // Set by hand to imitate a load under way, and cleared before the checks so that it cannot
    // affect later steps.
    ProfileManager::loading = true;
    runActions("<new_profile key=\"greeting\" first_available=\"1\"/>");
    ProfileManager::loading = false;
    EXPECT_EQ(ids().size(), 5u) << "nothing while the file loads";
    EXPECT_EQ(ProfileManager::activeId, 1);
}

TEST_F(ProfileActionsTest, NamesLoseTrailingBlanksUnlessThereIsNothingElse)
{
    add({0});
    // The rename actions without a slot work on the selected profile.
    ProfileManager::setSelectedProfile(0);
    StringSprite* field = addString(room, "field", "<string key=\"field\"/>");
    // Text typed into a sprite is held in its suffix. Both the blank and the tab at its end have
    // to go.
    field->suffix = u"Bo \t";
    Context inRoom{room, nullptr, nullptr};
    struct Case {
        const char* action;
        std::u16string name;
    };
    // The key wins when both sources are given, and a key without an entry does not fall back to
    // the sprite. A name made only of blanks is kept whole.
    const Case cases[] = {
        {"<rename_profile key=\"padded\"/>", u"Ann"},
        {"<rename_profile key=\"blank\"/>", u"   "},
        {"<rename_profile string=\"field\"/>", u"Bo"},
        {"<rename_profile string=\"field\" key=\"greeting\"/>", u"Hello"},
        {"<rename_profile key=\"absent\" string=\"field\"/>", u""},
        {"<rename_profile string=\"nowhere\"/>", u""},
        {"<rename_profile string=\"field\" slot=\"3\"/>", u""},
    };
    for (const Case& c : cases) {
        // Gives each case a known starting name, so that a rename that did nothing can be told
        // from one that gave the wrong name.
        ProfileManager::renameProfile(0, u"old");
        runActions(c.action, inRoom);
        std::u16string expected = c.name;
        // Slot 3 is id 2, which does not exist here, so profile 0 must keep its old name.
        if (std::string(c.action).find("slot=\"3\"") != std::string::npos)
            expected = u"old";
        EXPECT_EQ(nameOf(0), expected) << c.action;
    }
}

TEST_F(ProfileActionsTest, SetProfileNameShowsTheNameOrTheSpritesOwnEntry)
{
    add({0});
    ProfileManager::renameProfile(0, u"Ann");
    ProfileManager::setSelectedProfile(0);
    StringSprite* label = addString(room, "label", "<string key=\"greeting\"/>");
    Context inRoom{room, nullptr, nullptr};

    runActions("<set_profile_name string=\"label\"/>", inRoom);
    EXPECT_EQ(shown(label), u"Ann");
    // Appending keeps the sprite's own entry in front of the name; without it the name takes the
    // entry's place.
    runActions("<set_profile_name string=\"label\" append=\"1\"/>", inRoom);
    EXPECT_EQ(shown(label), u"HelloAnn");
    // Only the selection was changed above, so the active profile is still the default one.
    runActions("<set_profile_name string=\"label\" slot=\"active\"/>", inRoom);
    EXPECT_EQ(shown(label), u"New Player");
    // Slot 4 is id 3, which has no profile. The name left by the step before has to disappear.
    runActions("<set_profile_name string=\"label\" slot=\"4\"/>", inRoom);
    EXPECT_EQ(label->suffix, u"");
    EXPECT_EQ(shown(label), u"Hello") << "an empty slot shows the entry alone";
}

TEST_F(ProfileActionsTest, ConditionsOnTheListAndTheChoice)
{
    EXPECT_EQ(branch("<if_has_profile/>"), "false") << "only the default profile after start-up";
    EXPECT_EQ(branch("<if_profile_selected/>"), "true") << "slot 0 is the default profile";
    EXPECT_EQ(branch("<if_profile_active slot=\"1\"/>"), "false");
    add({0, 3});
    EXPECT_EQ(branch("<if_has_profile/>"), "true");
    EXPECT_EQ(branch("<if_has_profile slot=\"2\"/>"), "false");
    EXPECT_EQ(branch("<if_has_profile slot=\"4\"/>"), "true");
    // Slot 1 is id 0, so the condition holds for the middle value alone.
    for (int selected : {-1, 0, 3}) {
        ProfileManager::setSelectedProfile(selected);
        EXPECT_EQ(branch("<if_profile_selected slot=\"1\"/>"), selected == 0 ? "true" : "false") << selected;
    }
    ProfileManager::setActiveProfile(3);
    EXPECT_EQ(branch("<if_profile_active slot=\"4\"/>"), "true");

    StringSprite* typed = addString(room, "typed", "<string key=\"field\"/>");
    Context inRoom{room, nullptr, nullptr};
    // The profiles are named "P0" and "P3", so this text differs from the first only in case.
    typed->suffix = u"p0";
    EXPECT_EQ(branch("<if_has_profile string=\"typed\"/>", inRoom), "false") << "names compare exactly";
    EXPECT_EQ(branch("<if_has_profile string=\"typed\" ignore_case=\"1\"/>", inRoom), "true");
    typed->suffix = u"P0";
    // The one profile with a matching name is the selected one and is passed over. Once profile 3
    // is selected, the same text finds "P0" again.
    ProfileManager::setSelectedProfile(0);
    EXPECT_EQ(branch("<if_has_profile string=\"typed\" ignore_selected=\"1\"/>", inRoom), "false");
    ProfileManager::setSelectedProfile(3);
    EXPECT_EQ(branch("<if_has_profile string=\"typed\" ignore_selected=\"1\"/>", inRoom), "true");
}

TEST_F(ProfileActionsTest, DeletingTheActiveProfileWithCompressActivatesTheLowestAndRenumbers)
{
    add({4, 2, 7});
    ProfileManager::setActiveProfile(2);
    // Deleting id 2 leaves 4 and 7. The lower one becomes active, and the renumbering turns them
    // into 0 and 1, so "P4" is now profile 0. The default profile keeps -1.
    runActions("<delete_profile slot=\"active\" compress=\"1\"/>");
    EXPECT_EQ(ids(), (std::vector<int>{-1, 0, 1}));
    EXPECT_EQ(ProfileManager::activeId, 0);
    EXPECT_EQ(nameOf(0), u"P4");

    // Slot 2 is id 1, the profile first added as 7.
    runActions("<select_profile slot=\"2\"/><delete_profile/>");
    EXPECT_EQ(ids(), (std::vector<int>{-1, 0})) << "the selected profile by default";
    runActions("<select_profile/>");
    EXPECT_EQ(ProfileManager::selectedId, 0) << "the active profile by default";

    add({5});
    // Slot 6 is id 5. Compressing renumbers it to 1, and the active id follows.
    runActions("<activate_profile slot=\"6\"/><compress_profile_slots/>");
    EXPECT_EQ(ids(), (std::vector<int>{-1, 0, 1}));
    EXPECT_EQ(ProfileManager::activeId, 1);
    activeSection<profileSections::CurrentScreen>()->screen = "kept";
    // Slot 2 is the active profile here. The section is fetched again afterwards because a reset
    // gives the profile fresh sections.
    runActions("<reset_profile slot=\"2\"/>");
    EXPECT_EQ(activeSection<profileSections::CurrentScreen>()->screen, "");
}

TEST_F(ProfileActionsTest, SaveProfileHoldsItsListWhileTheWriteIsPending)
{
    add({0});
    compat::setFileIoMode(compat::FileIoMode::Deferred, 3);
    // False means that the list has not finished: it is held at the save, and the mark after it
    // has not run.
    EXPECT_FALSE(runActions("<save_profile/><test_mark tag=\"saved\"/>"));
    ASSERT_TRUE(ProfileManager::saving);
    int pendingTicks = 0;
    // The condition takes the marks, so the loop ends on the tick in which the list goes on. If
    // the write ended without releasing the list, the check at the top of the next round would
    // fail. The limit of 20 stops a write that never ends from hanging the test.
    while (takeMarks().empty() && pendingTicks < 20) {
        EXPECT_TRUE(ProfileManager::saving);
        profileTick();
        // Counts only ticks that leave the write pending; the one that completes it is left out.
        if (ProfileManager::saving)
            ++pendingTicks;
    }
    EXPECT_FALSE(ProfileManager::saving);
    EXPECT_GE(pendingTicks, 3) << "the list went on on the tick the write ended";

    compat::setFileIoMode(compat::FileIoMode::Synchronous);
    EXPECT_TRUE(runActions("<save_profile/><test_mark tag=\"at once\"/>"));
    EXPECT_EQ(takeMarks(), (std::vector<std::string>{"at once"}));
}

TEST_F(ProfileActionsTest, LoadProfileWaitsForTheLoadAndTheOtherKindEndsAtOnce)
{
    add({0});
    ProfileManager::setActiveProfile(0);
    // Writes the file that the load below reads back. The file mode is still synchronous, so the
    // write is over when the action returns.
    runActions("<save_profile/>");
    ASSERT_FALSE(ProfileManager::isBusy());

    compat::setFileIoMode(compat::FileIoMode::Deferred, 3);
    EXPECT_FALSE(runActions("<load_profile/><test_mark tag=\"loaded\"/>"));
    ASSERT_TRUE(ProfileManager::loading);
    // A refused save has nothing to wait for, so its list runs to the end at once while the load
    // goes on.
    EXPECT_TRUE(runActions("<save_profile/><test_mark tag=\"refused\"/>")) << "a save refused by the load";
    EXPECT_EQ(takeMarks(), (std::vector<std::string>{"refused"}));
    EXPECT_FALSE(runActions("<load_profile/><test_mark tag=\"second\"/>")) << "a load under way is waited for";
    int ticks = 0;
    while (ProfileManager::loading && ticks < 20) {
        // Looks at the marks without taking them, so both tags are still there after the loop, in
        // the order in which their lists were started.
        EXPECT_TRUE(marks().empty());
        profileTick();
        ++ticks;
    }
    EXPECT_GE(ticks, 3);
    EXPECT_EQ(takeMarks(), (std::vector<std::string>{"loaded", "second"}));
    EXPECT_EQ(ids(), (std::vector<int>{-1, 0}));
    EXPECT_EQ(ProfileManager::activeId, 0);
}

} // namespace
} // namespace kesto
