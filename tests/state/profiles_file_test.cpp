// The profiles file end to end on the null host: saved files as kesto-pack
// unscrambles them, files scrambled by kesto-pack loaded, the busy guard, and
// the old file kept by a write that fails or a process that dies.

#include "app/app.h"
#include "core/output_buffer.h"
#include "core/scramble.h"
#include "platform/compat/testing.h"
#include "scene/sprites/sprite_state.h"
#include "state/current_screen_section.h"
#include "state/profile.h"
#include "state/profiles_file.h"
#include "state/sprite_set_section.h"
#include "state/sprite_state_section.h"
#include "tests/support/child_process.h"
#include "tests/support/headless_app.h"
#include "tests/support/profile_files.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

namespace kesto {
namespace {

using profileSections::CurrentScreen;

// Boots a headless app for each test and saves or loads the profiles file in that app's folder.
// ProfileManager works through static calls, so the helpers pass only the app, which has to run
// before a started save or load can finish. Results are read back by two routes: saved() reads the
// text without the engine's loader, while a reload checks what the loader makes of the same file.
class ProfilesFileTest : public ::testing::Test {
protected:
    ProfilesFileTest() { app.boot(); }

    const test::TempFolder& folder() const { return app.folder(); }
    // Reads the file as it is now, so call it only after save() or another wait, never while a
    // write is pending.
    std::string saved() const { return test::unscrambledProfiles(folder()); }
    // Saving only starts a write, so the helper runs the app until the manager is no longer busy.
    // A fatal assertion here leaves save() alone; the calling test carries on.
    void save()
    {
        ProfileManager::saveProfiles();
        ASSERT_TRUE(test::waitWhileProfilesBusy(app));
    }
    // Keeps the manager's own order and any repeated ids, so comparisons check file order and
    // duplicates too. The default profile, -1, comes first.
    static std::vector<int> ids()
    {
        std::vector<int> list;
        for (auto& profile : ProfileManager::profiles())
            list.push_back(profile->id);
        return list;
    }
    // A profile whose sprite states hold `records` records.
    static void addLargeProfile(int id, int records)
    {
        // The profile must exist before its section can be fetched. The assertion also stops the
        // filling when the id is refused, for example during a save.
        ASSERT_TRUE(ProfileManager::addProfile(id, u"Big"));
        auto* states = profileSection<profileSections::SpriteState>(id);
        // Each value is 42 characters long, so 400 records hold 16,800 characters of text before
        // names and markup are counted.
        for (int i = 0; i < records; ++i) {
            auto record = std::make_unique<SpriteState>();
            record->textMap["text"] = "a value long enough to fill blocks quickly";
            states->layers["layer"]["sprite" + std::to_string(i)] = std::move(record);
        }
    }

    test::HeadlessApp app;
};

// Scrambling XORs each byte with a key byte, and zero XOR key is the key itself, so scrambling
// zeros in place yields the key bytes from that position on.
std::string keyBytes(std::uint32_t position, std::size_t count)
{
    std::string zeros(count, '\0');
    scrambleBytes(position, zeros.data(), zeros.size());
    return zeros;
}

TEST_F(ProfilesFileTest, TheDefaultProfileAloneSavesAnEmptyRoot)
{
    // Nothing was added after the boot, so only profile -1 exists. It is not written, which leaves
    // the root without children, and both choices of -1 appear as the unsigned 32-bit value
    // 4294967295.
    save();
    EXPECT_EQ(saved(), "<profiles active=\"4294967295\" selected=\"4294967295\"/>\n");
    EXPECT_FALSE(folder().exists("profiles.kvs.tmp")) << "a save replaces the file by renaming its copy";
}

TEST_F(ProfilesFileTest, OneProfileSavesEverySectionInTableOrder)
{
    // The first free id is 0 when only the default profile exists, which the two choices below and
    // slot="0" in the text depend on.
    ASSERT_TRUE(ProfileManager::addProfile(ProfileManager::firstFreeId(), u"Ann"));
    ProfileManager::setActiveProfile(0);
    ProfileManager::setSelectedProfile(0);
    save();
    // The whole text is compared, so adding, renaming or moving a section, or changing an
    // attribute a new section writes, alters this expectation. Sections with nothing to save still
    // appear, and the order is not alphabetical: awards comes last, after tokens.
    EXPECT_EQ(saved(), "<profiles active=\"0\" selected=\"0\">\n"
                       "\t<profile name=\"Ann\" slot=\"0\">\n"
                       "\t\t<section name=\"card_deck\"/>\n"
                       "\t\t<section name=\"VORENProfile\" site_id=\"\" subject_id=\"\" version=\"\" "
                       "symbols_version=\"\" towers_version=\"\" visit_number=\"\" rater_initials=\"\" date=\"\" "
                       "date_of_birth=\"\" age=\"\" sex=\"\" primary_language=\"\" education_level=\"\" "
                       "handedness=\"\" colorblind=\"\" comments=\"\" token_drops=\"0\" token_errors=\"0\">\n"
                       "\t\t\t<word_recall/>\n"
                       "\t\t\t<number_sequences/>\n"
                       "\t\t\t<symbol_coding correct=\"\" subject=\"\"/>\n"
                       "\t\t\t<towers correct=\"\" subject=\"\"/>\n"
                       "\t\t</section>\n"
                       "\t\t<section name=\"charges\"/>\n"
                       "\t\t<section name=\"current_screen\" screen=\"\"/>\n"
                       "\t\t<section name=\"flags\"/>\n"
                       "\t\t<section name=\"game_clock\"/>\n"
                       "\t\t<section name=\"grid_control\"/>\n"
                       "\t\t<section name=\"high_scores\"/>\n"
                       "\t\t<section name=\"hints\" number=\"0\" max=\"0\"/>\n"
                       "\t\t<section name=\"inventory\">\n"
                       "\t\t\t<modifiers/>\n"
                       "\t\t</section>\n"
                       "\t\t<section name=\"inventory_limits\"/>\n"
                       "\t\t<section name=\"item_list\"/>\n"
                       "\t\t<section name=\"levels\"/>\n"
                       "\t\t<section name=\"sprite_set\"/>\n"
                       "\t\t<section name=\"sprite_state\"/>\n"
                       "\t\t<section name=\"tokens\" spent=\"0\" mark_spent=\"0\"/>\n"
                       "\t\t<section name=\"awards\"/>\n"
                       "\t</profile>\n"
                       "</profiles>\n");
}

TEST_F(ProfilesFileTest, TheKeyPositionStartsAtTheByteCount)
{
    // The second value is the key position expected for the first byte. Length 3 starts at 3, but
    // length 130 starts at 2, which is 128 lower, so the start wraps instead of growing with the
    // length.
    struct Case {
        std::size_t length;
        std::uint32_t firstKeyByte;
    };
    for (Case c : {Case{3, 3}, Case{130, 2}}) {
        std::string text(c.length, 'x');
        OutputBuffer buffer;
        for (char byte : text)
            buffer.put(static_cast<std::uint8_t>(byte));
        // Scrambles the buffer in place. The loop below reads block 0 only, so each length in the
        // table must fit in a single block.
        ProfilesFile::scrambleOutput(buffer);
        std::string key = keyBytes(c.firstKeyByte, c.length);
        // Checks each byte against plain text XOR key, so a start that is off by one shows up at
        // byte 0 instead of as an unreadable file.
        for (std::size_t i = 0; i < c.length; ++i)
            ASSERT_EQ(buffer.block(0)[i], static_cast<std::uint8_t>(text[i] ^ key[i])) << c.length << " byte " << i;
    }
}

TEST_F(ProfilesFileTest, AFileOfSeveralBlocksIsScrambledAcrossTheirBoundaries)
{
    addLargeProfile(0, 400);
    save();
    std::string text = saved();
    // More than two full blocks means at least three, so the key has to continue correctly over
    // two or more boundaries. Without this check a larger block size would quietly turn the test
    // into a single-block one.
    ASSERT_GT(text.size(), 2 * OutputBuffer::kBlockSize);
    // The closing tag and its newline are 12 characters. Finding them exactly at the end shows
    // that the key was still in step at the last byte.
    EXPECT_EQ(text.rfind("</profiles>\n"), text.size() - 12) << "unscrambled whole by kesto-pack";
    EXPECT_NE(text.find("<sprite name=\"sprite399\">"), std::string::npos);

    EXPECT_TRUE(test::reloadProfilesAndWait(app));
    // The section is looked up again, because the reload builds profiles from the file.
    auto* states = profileSection<profileSections::SpriteState>(0);
    ASSERT_NE(states, nullptr);
    EXPECT_EQ(states->layers["layer"].size(), 400u);
    EXPECT_EQ(states->layers["layer"]["sprite399"]->textMap["text"], "a value long enough to fill blocks quickly");
}

TEST_F(ProfilesFileTest, ASaveAndAReloadGiveBackNamesIdsChoicesAndTexts)
{
    // Three kinds of name: markup characters, letters outside ASCII that take one UTF-16 unit
    // each, and a character that takes two.
    const std::u16string names[] = {u"\"Q&A\" 'x' <y>", u"caf\u00E9 \u20AC", u"smile \U0001F600"};
    ASSERT_TRUE(ProfileManager::addProfile(0, names[0]));
    // Ids are added as 0, 7, 3, out of numeric order, so the check after the reload shows that
    // list order is kept and not sorted.
    ASSERT_TRUE(ProfileManager::addProfile(7, names[1]));
    ASSERT_TRUE(ProfileManager::addProfile(3, names[2]));
    // The active and selected ids differ, so swapping the two attributes would be noticed.
    ProfileManager::setActiveProfile(7);
    ProfileManager::setSelectedProfile(3);
    // Holds all five characters XML escapes, plus a literal &amp; that would come back as a bare
    // ampersand if it were written unescaped or decoded twice. It serves as key, value, layer name
    // and sprite name alike.
    const std::string awkward = "a\"b&c'd<e>f &amp;";
    auto* states = profileSection<profileSections::SpriteState>(7);
    auto record = std::make_unique<SpriteState>();
    record->flagMap[awkward] = true;
    // 0.1f has no exact binary form, and the maps are compared for equality below, so the written
    // digits must lead back to the very same float.
    record->floatMap["scale"] = 0.1f;
    // Integers are written unsigned, so -1 passes through the file as 4294967295 and must return
    // as -1. The next value is the largest int.
    record->intMap["alpha"] = -1;
    record->intMap["big"] = 2147483647;
    record->textMap[awkward] = awkward;
    record->attributeMap["hp"] = -2.5f;
    states->layers[awkward][awkward] = std::move(record);
    // A record with no values must come back as a record, not vanish.
    states->layers["empty"]["nothing"] = std::make_unique<SpriteState>();
    // Members are pairs of layer and sprite names. The section holds text only, so they need not
    // match any live layer or sprite.
    profileSection<profileSections::SpriteSet>(7)->layers[awkward][awkward] = {{awkward, awkward}, {"l2", "s"}};
    profileSection<CurrentScreen>(7)->screen = awkward;
    save();

    EXPECT_TRUE(test::reloadProfilesAndWait(app));
    EXPECT_TRUE(ProfileManager::profilesReloaded);
    ASSERT_EQ(ids(), (std::vector<int>{-1, 0, 7, 3}));
    EXPECT_EQ(ProfileManager::findProfile(0)->name, names[0]);
    EXPECT_EQ(ProfileManager::findProfile(7)->name, names[1]);
    EXPECT_EQ(ProfileManager::findProfile(3)->name, names[2]);
    EXPECT_EQ(ProfileManager::activeId, 7);
    EXPECT_EQ(ProfileManager::selectedId, 3);

    // Profile 7 was saved as the active one, so activeSection() reaches the records stored under
    // it above.
    const SpriteState& back = *activeSection<profileSections::SpriteState>()->layers[awkward][awkward];
    EXPECT_EQ(back.flagMap, (std::map<std::string, bool, std::less<>>{{awkward, true}}));
    EXPECT_EQ(back.floatMap, (std::map<std::string, float, std::less<>>{{"scale", 0.1f}}));
    EXPECT_EQ(back.intMap, (std::map<std::string, int, std::less<>>{{"alpha", -1}, {"big", 2147483647}}));
    EXPECT_EQ(back.textMap, (std::map<std::string, std::string, std::less<>>{{awkward, awkward}}));
    EXPECT_EQ(back.attributeMap, (std::map<std::string, float, std::less<>>{{"hp", -2.5f}}));
    const SpriteState& empty = *activeSection<profileSections::SpriteState>()->layers["empty"]["nothing"];
    EXPECT_TRUE(empty.flagMap.empty() && empty.floatMap.empty() && empty.intMap.empty() && empty.textMap.empty() &&
                empty.attributeMap.empty());
    EXPECT_EQ(activeSection<profileSections::SpriteSet>()->layers[awkward][awkward],
              (profileSections::SpriteSet::Members{{awkward, awkward}, {"l2", "s"}}));
    EXPECT_EQ(activeSection<CurrentScreen>()->screen, awkward);
}

TEST_F(ProfilesFileTest, AHandWrittenFourByteSequenceReadsAsItsSurrogatePair)
{
    // The four bytes are the UTF-8 form of U+1F600, which becomes the two units D83D DE00, so the
    // name has three units with the exclamation mark.
    ASSERT_TRUE(test::writeScrambledProfiles(
        folder(), "<profiles active=\"0\"><profile name=\"\xF0\x9F\x98\x80!\" slot=\"0\"/></profiles>"));
    EXPECT_TRUE(test::reloadProfilesAndWait(app));
    ASSERT_NE(activeProfile(), nullptr);
    EXPECT_EQ(activeProfile()->name, u"\U0001F600!");
}

TEST_F(ProfilesFileTest, LoadedFilesCreateTheirProfilesAndChoice)
{
    // One document and the state expected after loading it. The active and selected values are
    // those held by the manager, with -1 for the default profile.
    struct Case {
        const char* label;
        const char* text; // null: no file
        std::vector<int> ids;
        int active;
        int selected;
        // The current screen of the first saved profile.
        const char* firstScreen;
    };
    // The rows fix the fallbacks: a missing active means 0, a missing selected copies active, a
    // missing slot means 0. A selected id is kept even if no profile has it, as with 5. The
    // element name of a profile is not checked, but section names are, including case. With one
    // slot used twice both profiles stay, and the first listed ends up with the later screen, "b".
    // A document that does not parse leaves only the default profile.
    const Case cases[] = {
        {"no file", nullptr, {-1}, -1, -1, ""},
        {"no active", "<profiles><profile name=\"A\" slot=\"1\"/><profile name=\"B\" slot=\"0\"/></profiles>",
         {-1, 1, 0}, 0, 0, ""},
        {"active none, no selected", "<profiles active=\"4294967295\"><profile name=\"A\" slot=\"0\"/></profiles>",
         {-1, 0}, -1, -1, ""},
        {"selected given", "<profiles active=\"1\" selected=\"5\"><profile name=\"A\" slot=\"1\"/></profiles>",
         {-1, 1}, 1, 5, ""},
        {"no slot", "<profiles active=\"0\"><p name=\"A\"><section name=\"current_screen\" screen=\"m\"/></p></profiles>",
         {-1, 0}, 0, 0, "m"},
        {"one slot twice",
         "<profiles active=\"2\"><profile name=\"A\" slot=\"2\"><section name=\"current_screen\" screen=\"a\"/>"
         "</profile><profile name=\"B\" slot=\"2\"><section name=\"current_screen\" screen=\"b\"/></profile>"
         "</profiles>",
         {-1, 2, 2}, 2, 2, "b"},
        {"unknown section", "<profiles active=\"0\"><profile name=\"A\" slot=\"0\">"
                            "<section name=\"Current_Screen\" screen=\"x\"/><section name=\"nope\"/>"
                            "</profile></profiles>",
         {-1, 0}, 0, 0, ""},
        {"truncated", "<profiles active=\"0\"><profile name=\"A\" slot=\"0\">", {-1}, -1, -1, ""},
        {"garbage", "\x01\x02 not a document", {-1}, -1, -1, ""},
    };
    // All rows share one app, so each load meets the profiles left by the row before. The
    // truncated row follows one that left profile 0, which must be gone afterwards. The row
    // without a file runs first, while only the default profile exists.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.text)
            ASSERT_TRUE(test::writeScrambledProfiles(folder(), c.text));
        else
            std::remove(folder().pathOf("profiles.kvs").c_str());
        // Only a missing file is refused at once. Garbage still starts a load and returns true,
        // since its contents are judged later, during the wait.
        bool started = ProfileManager::reloadProfiles();
        EXPECT_EQ(started, c.text != nullptr);
        EXPECT_EQ(ProfileManager::loading, started) << "a missing file never sets loading";
        ASSERT_TRUE(test::waitWhileProfilesBusy(app));
        EXPECT_EQ(ids(), c.ids);
        EXPECT_EQ(ProfileManager::activeId, c.active);
        EXPECT_EQ(ProfileManager::selectedId, c.selected);
        // Entry 0 is the default profile, so entry 1 is the first one from the file. Rows that
        // load nothing have no such entry.
        if (ProfileManager::profiles().size() > 1) {
            EXPECT_EQ(sectionOf<CurrentScreen>(ProfileManager::profiles()[1].get())->screen, c.firstScreen);
        }
    }
}

TEST_F(ProfilesFileTest, WhileASaveIsPendingEveryGuardedOperationIsRefused)
{
    ASSERT_TRUE(ProfileManager::addProfile(0, u"Ann"));
    ProfileManager::setActiveProfile(0);
    // Holds the write back long enough for the refusals below and for two more steps of the app,
    // but lets it end within the ten that follow.
    compat::setFileIoMode(compat::FileIoMode::Deferred, 3);
    ASSERT_TRUE(ProfileManager::saveProfiles());
    ASSERT_TRUE(ProfileManager::isBusy());
    EXPECT_FALSE(ProfileManager::addProfile(1, u"Bo"));
    EXPECT_FALSE(ProfileManager::deleteProfile(0, true));
    EXPECT_FALSE(ProfileManager::renameProfile(0, u"Cy"));
    // Writing to the section directly does not pass the guard. The value is set just before the
    // reset, so a reset that went through despite returning false would wipe it.
    profileSection<CurrentScreen>(0)->screen = "kept";
    EXPECT_FALSE(ProfileManager::resetProfile(0));
    EXPECT_FALSE(ProfileManager::renumberProfiles());
    EXPECT_FALSE(ProfileManager::reloadProfiles());
    EXPECT_FALSE(ProfileManager::saveProfiles());
    EXPECT_EQ(ids(), (std::vector<int>{-1, 0}));
    EXPECT_EQ(ProfileManager::findProfile(0)->name, u"Ann");
    EXPECT_EQ(profileSection<CurrentScreen>(0)->screen, "kept");
    EXPECT_FALSE(ProfileManager::profilesReloaded);

    // Asks for an exit while the write is pending. The app must keep running until the write ends,
    // and the file read at the end shows that the data arrived.
    App::requestExit(false);
    EXPECT_FALSE(app.runUntilQuit(2)) << "the exit waits for the write";
    EXPECT_TRUE(ProfileManager::saving);
    EXPECT_TRUE(app.runUntilQuit(10));
    EXPECT_FALSE(ProfileManager::saving);
    EXPECT_NE(saved().find("name=\"Ann\""), std::string::npos);
}

TEST_F(ProfilesFileTest, AWriteFailingHalfWayKeepsTheOldFile)
{
    ASSERT_TRUE(ProfileManager::addProfile(0, u"Old"));
    save();
    // The raw scrambled bytes are kept, so the later comparison covers the file exactly and not
    // just its meaning.
    const std::string old = folder().read("profiles.kvs");
    ProfileManager::renameProfile(0, u"New");
    addLargeProfile(1, 400);
    compat::setFileIoMode(compat::FileIoMode::Deferred, 0);
    // Armed after the first save has finished, so the failure strikes the second one. The large
    // profile gives that write plenty of data to fail in.
    compat::failNextFileIo(1, true);
    ProfileManager::saveProfiles();
    ASSERT_TRUE(test::waitWhileProfilesBusy(app));
    EXPECT_EQ(folder().read("profiles.kvs"), old);
    EXPECT_FALSE(folder().exists("profiles.kvs.tmp"));
    // Memory still holds the name "New", so only a reload can show that the file kept "Old".
    EXPECT_TRUE(test::reloadProfilesAndWait(app));
    EXPECT_EQ(ProfileManager::findProfile(0)->name, u"Old");
}

TEST_F(ProfilesFileTest, AProcessKilledDuringASaveLeavesTheOldFile)
{
    ASSERT_TRUE(ProfileManager::addProfile(0, u"Old"));
    save();
    const std::string old = folder().read("profiles.kvs");
    // The child gets its own copy of the profiles, so its rename and its large profile never reach
    // the parent's memory. The two processes share only the folder.
    test::ToolRun run = test::runInForkedProcess([] {
        ProfileManager::renameProfile(0, u"New");
        addLargeProfile(1, 400);
        // A delay this long keeps the save unfinished when the single poll below returns.
        compat::setFileIoMode(compat::FileIoMode::Deferred, 100);
        ProfileManager::saveProfiles();
        ProfileManager::poll();
        // SIGKILL cannot be caught, so no destructor, exit handler or orderly shutdown gets a
        // chance to finish or tidy up the write.
        std::raise(SIGKILL);
    });
    EXPECT_EQ(run.signal, SIGKILL);
    EXPECT_EQ(folder().read("profiles.kvs"), old);
    EXPECT_TRUE(test::reloadProfilesAndWait(app));
    EXPECT_EQ(ids(), (std::vector<int>{-1, 0}));
    EXPECT_EQ(ProfileManager::findProfile(0)->name, u"Old");
}

TEST_F(ProfilesFileTest, ARunThatNeverSavesWritesNoFile)
{
    // Running, exiting and shutting down must not save by themselves. A file appears only after a
    // call to saveProfiles().
    app.frames(5);
    App::requestExit(false);
    ASSERT_TRUE(app.runUntilQuit(5));
    app.shutdown();
    EXPECT_FALSE(folder().exists("profiles.kvs"));
}

} // namespace
} // namespace kesto
