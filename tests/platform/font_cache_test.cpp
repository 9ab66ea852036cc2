/*
 * Tests the cache that hands out shared fonts by name and pixel size. The fixture gives each test
 * a temporary folder with one font, "sans", and a running FreeType; the tests then request entries
 * with getFont and watch the cache through isFontCached and isFontReady. A font is not ready when
 * getFont returns: reads move on across calls of anyFontFileLoading, so its result must be false
 * before readiness means anything. Ownership is the other theme, as entries live exactly as long
 * as someone holds them.
 */
#include "platform/compat/testing.h"
#include "platform/text/font.h"
#include "platform/text/font_cache.h"
#include "platform/text/font_file.h"
#include "platform/text/freetype_library.h"
#include "platform/text/string_table.h"
#include "tests/support/temp_folder.h"
#include "tests/support/text_data.h"

#include <gtest/gtest.h>

namespace kesto {
namespace {

class FontCacheTest : public ::testing::Test {
protected:
    FontCacheTest()
    {
        folder_.enter();
        test::writeTestFont(folder_, "sans");
        startFreeType();
    }

    // Entries held by a test body are locals, gone before this runs, so FreeType normally stops
    // with no font left. folder_ is removed after this body, so the files outlast the library.
    ~FontCacheTest() override { stopFreeType(); }

    test::TempFolder folder_;
};

TEST_F(FontCacheTest, EntriesAreSharedBySizeAndNameAndSizesShareTheFile)
{
    EXPECT_EQ(fontCacheKey("arial", 12), "12:arial");
    SharedPtr<FontCacheEntry> first = getFont("sans", 12);
    SharedPtr<FontCacheEntry> again = getFont("sans", 12);
    SharedPtr<FontCacheEntry> larger = getFont("sans", 20);
    ASSERT_TRUE(first && larger);
    EXPECT_EQ(first.get(), again.get());
    EXPECT_NE(first.get(), larger.get());
    // Two sizes make two entries but one file object, so the bytes are read once for both.
    EXPECT_EQ(first->font->file.get(), larger->font->file.get());
    EXPECT_EQ(first->font->owner, first.get());
    EXPECT_EQ(larger->font->pixelSize(), 20);
}

TEST_F(FontCacheTest, AnEntryLeavesTheCacheWithItsLastOwner)
{
    SharedPtr<FontCacheEntry> font = getFont("sans", 12);
    SharedPtr<FontCacheEntry> other = font;
    EXPECT_TRUE(isFontCached("12:sans"));
    font.reset();
    EXPECT_TRUE(isFontCached("12:sans"));
    other.reset();
    EXPECT_FALSE(isFontCached("12:sans"));
    EXPECT_FALSE(anyFontFileLoading()) << "the file went with its last font";

    // Asked again, everything is built anew and the file read again.
    SharedPtr<FontCacheEntry> fresh = test::loadFont("sans", 12);
    EXPECT_TRUE(isFontReady(fresh.get()));
}

TEST_F(FontCacheTest, FontFilesLoadOverPollsAndFailuresEndTheLoad)
{
    compat::setFileIoMode(compat::FileIoMode::Deferred, 1);
    SharedPtr<FontCacheEntry> font = getFont("sans", 12);
    EXPECT_FALSE(isFontReady(font.get()));
    EXPECT_TRUE(anyFontFileLoading());
    // With a delay of 1 the first poll still finds the read pending and the second completes it,
    // so the order of these two checks matters.
    EXPECT_FALSE(anyFontFileLoading());
    EXPECT_TRUE(isFontReady(font.get()));

    SharedPtr<FontCacheEntry> missing = getFont("nowhere", 12);
    ASSERT_TRUE(missing) << "a missing file still gives an entry";
    EXPECT_FALSE(anyFontFileLoading());
    EXPECT_FALSE(isFontReady(missing.get()));

    test::writeTestFont(folder_, "broken");
    // Armed only after the missing font has been dealt with, so that the one failure hits the read
    // of "broken".
    compat::failNextFileIo(1, true);
    SharedPtr<FontCacheEntry> failed = getFont("broken", 12);
    EXPECT_TRUE(anyFontFileLoading());
    EXPECT_FALSE(anyFontFileLoading()) << "a failed read ends the load";
    EXPECT_TRUE(failed->font->file->pendingPath.empty());
    EXPECT_FALSE(isFontReady(failed.get()));

    folder_.write("kesto_win/fonts/text.ftf", "not a font");
    SharedPtr<FontCacheEntry> unreadable = test::loadFont("text", 12);
    EXPECT_FALSE(isFontReady(unreadable.get()));
}

TEST_F(FontCacheTest, ANameThatLeavesTheFontsFolderIsNotRead)
{
    // Real font files are put where the first two names lead, so an empty pendingPath shows that
    // the name was refused, not that the file was absent.
    test::writeTestFont(folder_, "../outside");
    folder_.write("kesto_win/outside.ftf", test::testFontBytes());
    for (const char* name : {"..\\outside", "../outside", "Z:\\x", "sub\\sans"}) {
        SharedPtr<FontCacheEntry> font = getFont(name, 12);
        EXPECT_TRUE(font->font->file->pendingPath.empty()) << name;
        EXPECT_FALSE(anyFontFileLoading());
        EXPECT_FALSE(isFontReady(font.get())) << name;
    }
}

TEST_F(FontCacheTest, AFontStillHeldWhenFreeTypeStopsLosesItsFace)
{
    SharedPtr<FontCacheEntry> font = test::loadFont("sans", 12);
    ASSERT_TRUE(isFontReady(font.get()));
    // The fixture's destructor stops FreeType a second time, so stopping must be repeatable, and
    // the entry released below must cope with a library already gone.
    stopFreeType();
    EXPECT_FALSE(isFontReady(font.get()));
    font.reset();
}

TEST_F(FontCacheTest, StringTableEntriesShareTheirFontsWithOtherOwners)
{
    test::writeStringTable(folder_, "<t><language code=\"en\" font=\"sans\" size=\"14\">"
                                    "<string key=\"a\" value=\"A\"/><string key=\"b\" value=\"B\" size=\"15\"/>"
                                    "</language></t>");
    StringTable& table = StringTable::instance();
    table.requestLanguage("en");
    while (table.poll()) {
    }
    SharedPtr<FontCacheEntry> mine = getFont("sans", 14);
    // Key "a" takes the language's size 14 and so shares the entry held here, while "b" overrides
    // it with 15. Once the table is destroyed, 15:sans has lost its only owner.
    EXPECT_EQ(mine.get(), table.entry("a").font.get());
    EXPECT_NE(mine.get(), table.entry("b").font.get());
    StringTable::destroyInstance();
    EXPECT_TRUE(isFontCached("14:sans")) << "still held here";
    EXPECT_FALSE(isFontCached("15:sans"));
}

} // namespace
} // namespace kesto
