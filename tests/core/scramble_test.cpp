/*
 * Checks the scrambling step against its own key, which the helper gets by scrambling zero bytes.
 * The caller's counter chooses the key byte and moves on by one for each byte handled, so a test
 * sets it again before a run that must start at a known position. The last test goes by path alone
 * and checks which documents count as stored scrambled.
 */
#include "core/scramble.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace kesto {
namespace {

// The key bytes, found by scrambling zeros from counter 0.
std::array<unsigned char, 128> key()
{
    std::array<unsigned char, 128> bytes{};
    std::uint32_t counter = 0;
    scrambleBytes(counter, bytes.data(), bytes.size());
    return bytes;
}

TEST(Scramble, TheKeyIs128PrintableCharacters)
{
    for (unsigned char byte : key()) {
        EXPECT_GE(byte, 0x20);
        EXPECT_LE(byte, 0x7E);
    }
}

TEST(Scramble, TheCounterPicksTheKeyPositionModulo128)
{
    std::array<unsigned char, 128> k = key();
    unsigned char bytes[5] = {};
    std::uint32_t counter = 126;
    scrambleBytes(counter, bytes, 5);
    // The counter itself does not wrap: five bytes take it from 126 to 131, while the key
    // positions go 126, 127, 0, 1, 2.
    EXPECT_EQ(counter, 131u);
    const int positions[5] = {126, 127, 0, 1, 2};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(bytes[i], k[positions[i]]);

    // A 300-byte document starts at key position 300 mod 128 = 44.
    std::string document(300, '\0');
    counter = 300;
    scrambleBytes(counter, document.data(), document.size());
    EXPECT_EQ(static_cast<unsigned char>(document[0]), k[44]);
    // 44 + 84 = 128, so byte 84 is the first one to wrap round to key position 0.
    EXPECT_EQ(static_cast<unsigned char>(document[84]), k[0]);
}

TEST(Scramble, TheSameStepRestoresTheBytes)
{
    std::string text = "<config><window width=\"800\"/></config>";
    std::string bytes = text;
    std::uint32_t counter = 77;
    scrambleBytes(counter, bytes.data(), bytes.size());
    EXPECT_NE(bytes, text);
    // The first run moved the counter on by the text's length. Without this reset the second run
    // would use other key positions and not give the text back.
    counter = 77;
    scrambleBytes(counter, bytes.data(), bytes.size());
    EXPECT_EQ(bytes, text);
}

TEST(Scramble, DocumentsAreStoredScrambledExceptTheUserAndDefaultConfigurations)
{
    // A default.kgc in a folder below kesto_win is scrambled, unlike the one directly in it, so
    // the file name alone does not decide.
    const char* const scrambled[] = {
        "kesto_win\\gamedata.kls", "kesto_win\\title\\title.kel", "kesto_win\\title\\title.ked",
        "kesto_win\\backgrounds\\sky.kbg", "kesto_win\\book\\page.kfp", "kesto_win\\cursors\\hand.kcu",
        "kesto_win\\particlesystems\\fire.kps", "kesto_win\\emitters\\spark.kem", "kesto_win\\strTable.kst",
        "kesto_win\\sysconfig.kgc", "profiles.kvs", "kesto_win\\x\\default.kgc",
    };
    // config.kgc is plain with or without folders in front of it. Case matters for extensions:
    // .KLS is plain although .kls is scrambled.
    const char* const plain[] = {
        "config.kgc", "Z:\\home\\me\\.config\\Game\\config.kgc", "kesto_win\\default.kgc",
        "kesto_win\\backgrounds\\sky3.kct", "kesto_win\\pictures\\logo.dds", "kesto_win\\pictures\\logo.kes",
        "kesto_win\\fonts\\sans.ftf", "kesto_win\\streams\\theme.ogg", "kesto_win\\waves\\click.wav",
        "kesto_win\\gamedata.KLS", "kesto_win\\readme.txt", "",
    };
    for (const char* path : scrambled)
        EXPECT_TRUE(isStoredScrambled(path)) << path;
    for (const char* path : plain)
        EXPECT_FALSE(isStoredScrambled(path)) << path;
}

} // namespace
} // namespace kesto
