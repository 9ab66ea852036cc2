// The string table reads its document from disk: every truncation, seeded
// random mutations and structural damage of a valid table must load (or leave
// the table as it was) and end the load, for the table and for the title
// lookup alike.

#include "platform/compat/testing.h"
#include "platform/text/string_table.h"
#include "tests/support/document_fuzz.h"
#include "tests/support/temp_folder.h"
#include "tests/support/text_data.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace kesto {
namespace {

constexpr const char* kTable =
    "<strings><language code=\"en\" font=\"sans\" size=\"16\" tracking_modifier=\"-1\">"
    "<string key=\"title\" value=\"Caf\xC3\xA9 &amp; &#65;\"/><string key=\"copy\" duplicate=\"title\"/>"
    "<menu key=\"m\"><item name=\"a\" value=\"A\" font=\"serif\"/><item name=\"b\" value=\"B\" size=\"9\"/></menu>"
    "</language><language code=\"fr\" leading_modifier=\"2\"><string key=\"title\" value=\"Verger\"/></language>"
    "</strings>";

// Loads the bytes as the table document; false when the load did not end.
bool loadsAndEnds(const test::TempFolder& folder, const std::string& bytes, const char* code)
{
    test::writeStringTable(folder, bytes);
    StringTable& table = StringTable::instance();
    table.requestLanguage(code);
    for (int polls = 0; polls < 10; ++polls) {
        if (!table.poll()) {
            StringTable::lookupTitle("en");
            return true;
        }
    }
    return false;
}

TEST(StringTableFuzz, TruncatedAndMutatedTablesLoadOrAreRefusedQuietly)
{
    compat::useVirtualTime(1000);
    test::TempFolder folder;
    folder.enter();
    const std::string table(kTable);
    for (std::size_t length = 0; length <= table.size(); ++length)
        ASSERT_TRUE(loadsAndEnds(folder, table.substr(0, length), length % 2 ? "fr" : "en")) << length;

    std::mt19937 random(14);
    for (int round = 0; round < 400; ++round) {
        std::string bytes = table;
        int changes = 1 + static_cast<int>(random() % 4);
        for (int change = 0; change < changes; ++change)
            bytes[random() % bytes.size()] = static_cast<char>(random() & 0xFF);
        ASSERT_TRUE(loadsAndEnds(folder, bytes, "fr")) << round;
    }
    for (const test::StructuralDamage& damage : test::structuralDamage(table, 14))
        ASSERT_TRUE(loadsAndEnds(folder, damage.text, "en")) << test::describeDamage(damage);
    StringTable::destroyInstance();
}

// Found by fuzzing: a size the table names is the pixel size its texts are
// rendered at, glyph by glyph whole, so "32767" took minutes and gigabytes
// for a few words.
TEST(StringTableFuzz, ExtremeSizesGiveFontsOfTheLargestPixelSizeAtMost)
{
    compat::useVirtualTime(1000);
    test::TempFolder folder;
    folder.enter();
    struct Case {
        const char* size;
        int pixels;
    };
    const Case cases[] = {{"32767", kMaxFontPixelSize},      {"8000", kMaxFontPixelSize},
                          {"4294967295", kMaxFontPixelSize}, {"99999999999", kMaxFontPixelSize},
                          {"-1", kMaxFontPixelSize},         {"1025", kMaxFontPixelSize},
                          {"1024", 1024},                    {"16", 16}};
    for (const Case& c : cases) {
        std::string table = std::string("<strings><language code=\"en\" font=\"sans\" size=\"") + c.size +
                            "\"><string key=\"title\" value=\"WWW\"/></language></strings>";
        ASSERT_TRUE(loadsAndEnds(folder, table, "en")) << c.size;
        const StringEntry& entry = StringTable::instance().entry("title");
        ASSERT_TRUE(entry.font) << c.size;
        EXPECT_EQ(entry.font->pixelSize, c.pixels) << c.size;
    }
    StringTable::destroyInstance();
}

} // namespace
} // namespace kesto
