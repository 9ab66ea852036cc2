/*
 * Checks how the string table loads one language of a document on disk and what it then answers
 * for texts, groups, styles and the title. A test writes the document into a temporary folder,
 * requests a language and polls until the table reports that nothing is pending; only then are the
 * entries looked up. Switching language goes through the same request and poll, so entries left
 * over from the previous language would show. The table is a single shared instance, which the
 * fixture destroys after each test. Deferred and failing file reads exercise the states between
 * request and result.
 */
#include "app/window.h"
#include "platform/compat/testing.h"
#include "platform/compat/window_records.h"
#include "platform/render/temp_textures.h"
#include "platform/text/font_cache.h"
#include "platform/text/freetype_library.h"
#include "platform/text/string_table.h"
#include "tests/support/temp_folder.h"
#include "tests/support/text_data.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace kesto {
namespace {

// The languages differ on purpose. English comes first, which makes it the fallback, and it alone
// has "title" and "only_en"; German has no menu. After a switch, a key or group that the new
// language lacks must therefore be gone.
constexpr const char* kThreeLanguages =
    "<strings>"
    "<language code=\"en\" font=\"sans\" size=\"16\" tracking_modifier=\"1\" leading_modifier=\"2\">"
    "<string key=\"title\" value=\"Orchard\"/>"
    "<string key=\"hello\" value=\"Hello &amp; welcome\"/>"
    "<string key=\"only_en\" value=\"x\"/>"
    "<menu key=\"menu\"><item name=\"a\" value=\"Play\"/><item name=\"b\" value=\"Quit\" size=\"24\"/></menu>"
    "</language>"
    "<language code=\"fr\"><string key=\"hello\" value=\"Bonjour\"/>"
    "<menu key=\"menu\"><item name=\"a\" value=\"Jouer\"/><item name=\"b\" value=\"Quitter\"/></menu>"
    "</language>"
    "<language code=\"de\"><string key=\"hello\" value=\"Hallo\"/></language>"
    "</strings>";

// Runs each test in its own folder, since the table is read from a path relative to the current
// one, kesto_win/strTable.kst.
class StringTableTest : public ::testing::Test {
protected:
    StringTableTest()
    {
        compat::useVirtualTime(1000);
        folder_.enter();
    }

    // Without this the codes and entries of one test would still be there in the next; some tests
    // count on starting with an empty table.
    ~StringTableTest() override { StringTable::destroyInstance(); }

    static StringTable& table() { return StringTable::instance(); }

    // Polls the table until its load is over; false when it did not end.
    static bool finishLoad()
    {
        // poll() returns true while the load is pending. The bound turns a load that never ends
        // into a failed test instead of a hang.
        for (int polls = 0; polls < 100; ++polls)
            if (!table().poll())
                return true;
        return false;
    }

    // Replaces the document and loads it to the end. A failed ASSERT leaves only this helper, not
    // the calling test, so later checks in the test may fail as a consequence.
    void load(const char* document, const char* code)
    {
        test::writeStringTable(folder_, document);
        ASSERT_TRUE(table().requestLanguage(code));
        ASSERT_TRUE(finishLoad());
    }

    // Returns a copy, so the text does not depend on the entry surviving a later load.
    static std::u16string text(const std::string& key) { return table().entry(key).text; }

    test::TempFolder folder_;
};

TEST_F(StringTableTest, TheRequestedLanguageLoadsElseTheFirst)
{
    load(kThreeLanguages, "fr");
    EXPECT_EQ(table().currentCode(), "fr");
    EXPECT_EQ(text("hello"), u"Bonjour");
    // The codes of the whole document are listed, in its order, although the entries of only one
    // language are loaded.
    EXPECT_EQ(table().codes(), (std::vector<std::string>{"en", "fr", "de"}));

    // French is loaded at this point, so ending up with "en" shows a fallback to the first
    // language and not that the table was left as it was.
    load(kThreeLanguages, "xx");
    EXPECT_EQ(table().currentCode(), "en");
    EXPECT_EQ(text("hello"), u"Hello & welcome");

    load(kThreeLanguages, nullptr);
    EXPECT_EQ(table().currentCode(), "en");
}

// The order is that of the document: en, fr, de. Next from de wraps to en, previous from en wraps
// back to de, and one more step back gives fr.
TEST_F(StringTableTest, NextAndPreviousLanguagesWrapRound)
{
    table().nextLanguage();
    EXPECT_FALSE(table().poll()) << "without codes nothing is requested";

    load(kThreeLanguages, "de");
    table().nextLanguage();
    ASSERT_TRUE(finishLoad());
    EXPECT_EQ(table().currentCode(), "en");
    table().previousLanguage();
    ASSERT_TRUE(finishLoad());
    EXPECT_EQ(table().currentCode(), "de");
    table().previousLanguage();
    ASSERT_TRUE(finishLoad());
    EXPECT_EQ(table().currentCode(), "fr");
}

TEST_F(StringTableTest, ASwitchReplacesEntriesAndGroupsWithoutDoublingThem)
{
    load(kThreeLanguages, "en");
    const std::vector<std::string> parts{"a", "b"};
    ASSERT_NE(table().findGroup("menu"), nullptr);
    EXPECT_EQ(*table().findGroup("menu"), parts);
    // An item of a menu is stored as an entry of its own, keyed by the menu's key, "~" and the
    // item's name. The menu's key alone names a group, not a string.
    EXPECT_EQ(text("menu~a"), u"Play");
    EXPECT_EQ(text("menu~b"), u"Quit");
    EXPECT_FALSE(table().hasString("menu"));

    table().nextLanguage();
    ASSERT_TRUE(finishLoad());
    // Both languages define the same menu; parts appended to the old group would give a, b, a, b.
    EXPECT_EQ(*table().findGroup("menu"), parts);
    EXPECT_EQ(text("menu~b"), u"Quitter");
    EXPECT_FALSE(table().hasString("only_en"));

    table().nextLanguage();
    ASSERT_TRUE(finishLoad());
    // German defines no menu, so the group itself has to go, not just its entries.
    EXPECT_EQ(table().findGroup("menu"), nullptr);
}

TEST_F(StringTableTest, DuplicatesCopyAnEarlierTextAndKeepTheirOwnStyle)
{
    // Duplicates are resolved in reading order. "copy" finds "early" already read and takes its
    // text over its own value, while "ahead" names "late", which is read after it, and stays
    // empty.
    load("<t><language code=\"en\" tracking_modifier=\"3\">"
         "<string key=\"early\" value=\"Apple\"/>"
         "<string key=\"copy\" duplicate=\"early\" value=\"ignored\" tracking_modifier=\"-2\"/>"
         "<string key=\"ahead\" duplicate=\"late\"/>"
         "<string key=\"missing\" duplicate=\"nowhere\"/>"
         "<string key=\"blank\" duplicate=\"\" value=\"own\"/>"
         "<string key=\"late\" value=\"Pear\"/>"
         "</language></t>",
         "en");
    EXPECT_EQ(text("copy"), u"Apple");
    // Only the text is copied: "copy" keeps its own -2, and "early" has the 3 of the language.
    EXPECT_EQ(table().entry("copy").trackingModifier, -2);
    EXPECT_EQ(table().entry("early").trackingModifier, 3);
    EXPECT_EQ(text("ahead"), u"");
    // An unresolved duplicate still makes an entry under its own key, with no text.
    EXPECT_TRUE(table().hasString("ahead"));
    EXPECT_EQ(text("missing"), u"");
    EXPECT_EQ(text("blank"), u"own");
    EXPECT_FALSE(table().hasString("nowhere")) << "a duplicate does not make the key it names";
}

TEST_F(StringTableTest, EntriesTakeTheLanguagesStyleUnlessTheyOverrideIt)
{
    // Must be set before the load, because the pixel size is worked out when the entries get their
    // fonts: 16 becomes 8, and the 24 of the second menu item becomes 12.
    textureSettings().textureScale = 1;
    load(kThreeLanguages, "en");
    const StringEntry& hello = table().entry("hello");
    EXPECT_EQ(hello.trackingModifier, 1);
    EXPECT_EQ(hello.leadingModifier, 2);
    ASSERT_TRUE(hello.font);
    EXPECT_EQ(hello.font->name, "sans");
    EXPECT_EQ(hello.font->pixelSize, 8) << "sizes are halved at texture scale 1";
    EXPECT_EQ(table().entry("menu~b").font->pixelSize, 12);
    // Compares the pointers: equal name and size must share one font object, not two alike.
    EXPECT_EQ(table().entry("title").font.get(), hello.font.get()) << "one font per name and size";

    load("<t><language code=\"en\"><string key=\"k\" value=\"v\" tracking_modifier=\"70000\" "
         "leading_modifier=\"-3\"/></language></t>",
         "en");
    const StringEntry& plain = table().entry("k");
    EXPECT_FALSE(plain.font) << "an entry without a font name has no font";
    // 70000 - 65536 = 4464, which fits a signed 16-bit value; the negative modifier below is in
    // range and stays as it is.
    EXPECT_EQ(plain.trackingModifier, 4464) << "kept in 16 bits";
    EXPECT_EQ(plain.leadingModifier, -3);
}

TEST_F(StringTableTest, AMissingKeyGivesAnEmptyEntry)
{
    load(kThreeLanguages, "en");
    EXPECT_FALSE(table().hasString("absent"));
    const StringEntry& absent = table().entry("absent");
    EXPECT_TRUE(absent.text.empty());
    EXPECT_FALSE(absent.font);
    // "hello" exists as a string, but strings and groups are looked up separately, so it is no
    // group.
    EXPECT_EQ(table().findGroup("hello"), nullptr);
}

TEST_F(StringTableTest, ARequestDuringALoadOnlyChangesItsLanguage)
{
    test::writeStringTable(folder_, kThreeLanguages);
    // Deferred reads keep the first load pending, which the poll below confirms, so that the
    // second request arrives in the middle of it.
    compat::setFileIoMode(compat::FileIoMode::Deferred, 2);
    ASSERT_TRUE(table().requestLanguage("fr"));
    EXPECT_TRUE(table().poll());
    EXPECT_TRUE(table().requestLanguage("de"));
    ASSERT_TRUE(finishLoad());
    // The language is chosen when the document is taken in, not when the read is requested, so the
    // later request wins without a second load.
    EXPECT_EQ(table().currentCode(), "de");
}

TEST_F(StringTableTest, AFailedReadOrABrokenDocumentEndsTheLoadKeepingTheTable)
{
    load(kThreeLanguages, "fr");
    ::testing::internal::CaptureStderr();
    compat::setFileIoMode(compat::FileIoMode::Deferred, 1);
    // The request itself still succeeds; the failure only comes out while polling. The load must
    // then end, with the French entries untouched.
    compat::failNextFileIo(1, true);
    ASSERT_TRUE(table().requestLanguage("de"));
    ASSERT_TRUE(finishLoad());
    EXPECT_EQ(table().currentCode(), "fr");
    EXPECT_EQ(text("hello"), u"Bonjour");

    // Here the read succeeds but the elements are never closed, so the document is refused as a
    // whole and none of it replaces the table.
    test::writeStringTable(folder_, "<strings><language code=\"de\">");
    ASSERT_TRUE(table().requestLanguage("de"));
    ASSERT_TRUE(finishLoad());
    EXPECT_EQ(table().currentCode(), "fr");

    // With the file gone the request is refused at once, and no load is left pending for poll() to
    // report.
    std::remove(folder_.pathOf("kesto_win/strTable.kst").c_str());
    EXPECT_FALSE(table().requestLanguage("de")) << "no file: nothing to wait for";
    EXPECT_FALSE(table().poll());
    std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(told, "kesto_win/strTable.kst: the document could not be read; it is skipped\n")
        << "the table is told once, at its first failure";
}

TEST_F(StringTableTest, OddElementsLoadWithoutNamesOrCodes)
{
    // The language asked for is the second one, which is empty; the strings of the language
    // without a code must not slip in.
    load("<t><language><string value=\"no key\"/><group><item value=\"no name\"/></group></language>"
         "<language code=\"en\"/></t>",
         "en");
    EXPECT_EQ(table().currentCode(), "en");
    EXPECT_FALSE(table().hasString("")) << "an empty language holds nothing";

    // No code matches "xx", so the first language is loaded even though it has no code. A missing
    // key or name reads as empty, which leaves the item's key as the bare separator "~".
    load("<t><language><string value=\"no key\"/><group><item value=\"no name\"/></group></language></t>", "xx");
    EXPECT_EQ(text(""), u"no key");
    EXPECT_EQ(text("~"), u"no name");
    EXPECT_EQ(*table().findGroup(""), std::vector<std::string>{""});
}

TEST_F(StringTableTest, TheTitleEntryBecomesTheWindowTitle)
{
    registerWindowClass(GetModuleHandleW(nullptr));
    // The window has to be the main window before the load, as it is the load that hands the title
    // on.
    setMainWindow(Window::create());
    Window* window = mainWindow();
    ASSERT_NE(window->hwnd, nullptr);
    load(kThreeLanguages, "en");
    EXPECT_EQ(window->title, u"Orchard");
    // The title is checked twice, in the program's own window object and in the host's record of
    // the window, so a title that is stored but not passed on would be noticed.
    EXPECT_EQ(compat::findWindow(window->hwnd)->title, u"Orchard");

    load(kThreeLanguages, "de");
    EXPECT_EQ(window->title, u"") << "a language without a title leaves the title empty";
    EXPECT_EQ(compat::findWindow(window->hwnd)->title, u"");
    delete window;
    // The test deletes the window itself, so the global pointer is cleared to keep later tests
    // from reaching a destroyed one.
    setMainWindow(nullptr);
}

TEST_F(StringTableTest, TitleLookupSearchesTheFirstLanguageStartingWithTheLetters)
{
    // "en" matches en_US by its first letters, ahead of en_GB, which comes later. The "titles"
    // entry before the real one makes sure that the key is compared whole.
    test::writeStringTable(folder_, "<t>"
                                    "<language code=\"de\"><string key=\"x\" value=\"y\"/></language>"
                                    "<language code=\"en_US\"><string key=\"titles\" value=\"no\"/>"
                                    "<string key=\"title\" value=\"First &amp; best\"/></language>"
                                    "<language code=\"en_GB\"><string key=\"title\" value=\"Second\"/></language>"
                                    "<language code=\"fr\"><string key=\"x\" value=\"y\"/></language>"
                                    "<language code=\"fr_CA\"><string key=\"title\" value=\"Unread\"/></language>"
                                    "</t>");
    EXPECT_EQ(StringTable::lookupTitle("en"), u"First & best");
    EXPECT_EQ(StringTable::lookupTitle("de"), u"");
    // The search stops at "fr", which has no title, and does not go on to "fr_CA".
    EXPECT_EQ(StringTable::lookupTitle("fr"), u"") << "only the first matching language is searched";
    EXPECT_EQ(StringTable::lookupTitle("xx"), u"");
    EXPECT_TRUE(table().codes().empty()) << "the lookup does not load the table";

    std::remove(folder_.pathOf("kesto_win/strTable.kst").c_str());
    EXPECT_EQ(StringTable::lookupTitle("en"), u"");
}

TEST_F(StringTableTest, ThePollWaitsForTheFontsOfTheLanguage)
{
    // FreeType must be running and a font file present, or there would be no font for the poll to
    // wait for.
    startFreeType();
    test::writeTestFont(folder_, "sans");
    test::writeStringTable(folder_, kThreeLanguages);
    compat::setFileIoMode(compat::FileIoMode::Deferred, 1);
    ASSERT_TRUE(table().requestLanguage("en"));
    int loadingPolls = 0;
    // Counts the polls that still report loading; the limit of 20 stops the loop if the load never
    // ends.
    while (table().poll() && loadingPolls < 20)
        ++loadingPolls;
    // The first poll finds the table still reading; the second loads it and
    // finds the font it requested still reading.
    EXPECT_EQ(loadingPolls, 2);
    // Once poll() returns false the fonts can be used, not just the texts.
    EXPECT_TRUE(isFontReady(table().entry("hello").font.get()));
    // Destroyed here and not left to the fixture, whose destructor runs only after the test body:
    // the entries hold fonts, which should be released before FreeType is stopped.
    StringTable::destroyInstance();
    stopFreeType();
}

} // namespace
} // namespace kesto
