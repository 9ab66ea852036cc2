// The game state's actions in the running program on the null host, with
// data built by kesto-pack: the flags a document's "if" sees before and after
// the first load of the profiles, and flags and sprite sets that go through
// the profiles file and come back.

#include "core/xml_document.h"
#include "scene/containers/game_data.h"
#include "scene/containers/layer.h"
#include "scene/containers/layer_stack.h"
#include "scene/script/named_lookup.h"
#include "scene/sprites/sprite_set.h"
#include "script/action_list.h"
#include "script/action_runs.h"
#include "state/flags_section.h"
#include "state/profile.h"
#include "tests/support/headless_app.h"
#include "tests/support/kesto_pack.h"
#include "tests/support/profile_files.h"
#include "tests/support/test_actions.h"
#include "tests/support/test_scene.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kesto {
namespace {

using Names = std::vector<std::string>;

// Runs the whole program without a window and drives it frame by frame, so that actions and loads
// finish as they would in play. A test boots the app, with an archive when it needs data, then
// starts action lists and steps frames until an end mark turns up in the shared log. One test
// compares a document read before the profiles are loaded with one read after. The other changes
// the state in memory after a save and checks that loading brings the saved state back.
Sprite* addSprite(SpriteContainer* container, std::string name)
{
    auto* sprite = new test::TestSprite(std::move(name), 0);
    container->addSprite(sprite, nullptr);
    return sprite;
}

class GameStateProgramTest : public ::testing::Test {
protected:
    // An empty set of files skips the archive. False means that the archive could not be built,
    // and the app is then not booted.
    bool boot(const test::DataFiles& files)
    {
        if (!files.empty() && !test::buildArchive(app.folder(), "kesto_win/1.aeg", files))
            return false;
        app.boot();
        test::registerTestActions();
        // The log outlives a test, and runToEnd() takes any mark in it as the end, so it has to
        // start empty.
        test::markLog().clear();
        return true;
    }
    // Runs the actions about the container, then frames until they have
    // ended; false when they have not after `maxFrames`.
    bool runToEnd(std::string_view actions, SpriteContainer* container = nullptr, int maxFrames = 100)
    {
        // The end mark stands last in the list, so it is logged after the given actions have run.
        // Those actions must not leave marks themselves, or the wait would end early.
        test::ParsedDocument list("<list>" + std::string(actions) + "<test_mark tag=\"end\"/></list>");
        runActionList(Context{container}, nullptr, nullptr, makeActionList(list.get(), true), nullptr);
        for (int frame = 0; frame < maxFrames && test::markLog().empty(); ++frame)
            app.frame();
        // Taking the log out answers whether the mark came and leaves the log empty for the next
        // call.
        return !std::exchange(test::markLog(), {}).empty();
    }
    bool gameDataLoaded(int maxFrames = 300)
    {
        for (int frame = 0; frame < maxFrames && GameData::instance()->isLoading(); ++frame)
            app.frame();
        // The state is asked again after the loop, so a load that ends in the very last frame
        // still counts.
        return !GameData::instance()->isLoading();
    }

    test::HeadlessApp app;
};

TEST_F(GameStateProgramTest, ADocumentsIfSeesTheProfilesFlagsOnlyOnceTheyHaveBeenLoaded)
{
    // Both documents ask for the same two flags and differ in when they are read: the game data
    // before the profiles are loaded, the room after. Their lists have different names, so one
    // cannot be mistaken for the other.
    ASSERT_TRUE(boot({{"kesto_win/sysconfig.kgc", "<sysconfig><flags><flag name=\"global\"/></flags></sysconfig>"},
                      {"kesto_win/gamedata.kls", "<gamedata>"
                                                 "<if flag=\"global\"><action_list name=\"g\"/></if>"
                                                 "<if flag=\"mine\"><action_list name=\"m\"/></if>"
                                                 "</gamedata>"},
                      {"kesto_win/room/room.kel", "<layer/>"},
                      {"kesto_win/room/room.kls", "<layer>"
                                                  "<if flag=\"global\"><action_list name=\"g2\"/></if>"
                                                  "<if flag=\"mine\"><action_list name=\"m2\"/></if>"
                                                  "</layer>"}}));
    ASSERT_TRUE(test::writeScrambledProfiles(app.folder(), "<profiles active=\"0\"><profile name=\"A\" slot=\"0\">"
                                                           "<section name=\"flags\"><flag name=\"mine\"/></section>"
                                                           "</profile></profiles>"));
    // The flag is set in the default profile on purpose, so that a missing list "m" cannot be put
    // down to a missing flag.
    activeSection<profileSections::Flags>()->saved.insert("mine");
    ASSERT_TRUE(gameDataLoaded());
    EXPECT_TRUE(findActionList("g", nullptr)) << "the system configuration's flag";
    EXPECT_FALSE(findActionList("m", nullptr)) << "the default profile's flags do not count yet";

    // The file names slot 0 as active, and the load makes it so before the room's document is
    // read.
    ASSERT_TRUE(runToEnd("<load_profile/>"));
    EXPECT_EQ(ProfileManager::activeId, 0);
    Layer* room = loadLayer("room", true, true, nullptr);
    // The layer loads over several frames; its lists can be looked at once that has ended.
    for (int frame = 0; frame < 100 && room->isLoading(); ++frame)
        app.frame();
    ASSERT_FALSE(room->isLoading());
    EXPECT_EQ(room->actionLists.count("g2"), 1u);
    EXPECT_EQ(room->actionLists.count("m2"), 1u) << "the loaded active profile's flag";
}

TEST_F(GameStateProgramTest, FlagsAndSpriteSetsGoThroughTheProfilesFileAndComeBack)
{
    ASSERT_TRUE(boot({}));
    auto* room = new Layer("room", false);
    LayerStack::insert(room, nullptr);
    Sprite* a = addSprite(room, "a");
    Sprite* b = addSprite(room, "b");
    Sprite* c = addSprite(room, "c");
    // The set starts with a and b. Sprite c stays outside, to take their place after the save.
    SpriteSet* crew = room->addSpriteSet("crew");
    crew->addSprite(a, room);
    crew->addSprite(b, room);

    // The order matters: the profile comes first so that the flags land in it, q is committed
    // before "lost" is queued so that the commit takes q alone, and the save comes last.
    ASSERT_TRUE(runToEnd("<new_profile first_available=\"1\"/><set_flag flag=\"beta\"/><set_flag flag=\"alpha\"/>"
                         "<queue_flag flag=\"q\"/><commit_flag_queue/><queue_flag flag=\"lost\"/>"
                         "<save_sprite_set sprite_set=\"crew\"/><save_profile/>",
                         room));
    std::string saved = test::unscrambledProfiles(app.folder());
    // The section's end tag directly after q also shows that the queued "lost" was not written.
    EXPECT_NE(saved.find("\t\t<section name=\"flags\">\n"
                         "\t\t\t<flag name=\"alpha\"/>\n\t\t\t<flag name=\"beta\"/>\n\t\t\t<flag name=\"q\"/>\n"
                         "\t\t</section>\n"),
              std::string::npos)
        << saved;
    EXPECT_NE(saved.find("<sprite name=\"b\" layer=\"room\"/>"), std::string::npos) << saved;

    // The set now differs from the saved one, so the restore has to remove c as well as bring back
    // a and b.
    crew->clear();
    crew->addSprite(c, room);
    // The load has to come before the restore, which takes the members from the profile then
    // active.
    ASSERT_TRUE(runToEnd("<load_profile/><restore_sprite_set sprite_set=\"crew\"/>", room));
    Names members;
    for (const SpriteSet::Entry& entry : crew->entries)
        members.push_back(entry.sprite->name);
    EXPECT_EQ(members, (Names{"a", "b"}));
    EXPECT_TRUE(activeFlagIsSet("q"));
    EXPECT_FALSE(activeFlagIsSet("lost")) << "a queued flag is lost with the reload";
}

} // namespace
} // namespace kesto
