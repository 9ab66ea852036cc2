/*
 * Checks the translation of paths between the engine's form, with backslashes and a Z drive, and
 * the host's. The first tests use names expected not to exist, so that only the rewriting of
 * separators and drive shows. The later ones create files in a temporary folder and enter it,
 * because the result then depends on the names on disk.
 */
#include "platform/compat/paths.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

namespace {

using kesto::test::TempFolder;

TEST(CompatPaths, BackslashesAndTheZDriveMapToHostPaths)
{
    struct Case {
        const char* engine;
        const char* host;
    };
    const Case cases[] = {
        {"no_such\\dir\\file.kls", "no_such/dir/file.kls"},
        {"no_such/mixed\\seps", "no_such/mixed/seps"},
        {"Z:\\no_such_root\\x", "/no_such_root/x"},
        {"z:\\", "/"},
        {"Z:", "/"},
        {"\\no_such_root\\y", "/no_such_root/y"},
    };
    for (const Case& c : cases) {
        auto host = compat::toHostPath(c.engine);
        ASSERT_TRUE(host.has_value()) << c.engine;
        EXPECT_EQ(*host, c.host) << c.engine;
    }
    // Z is the drive that stands for the host's root; a path on C gives an empty result, so
    // callers must check before dereferencing.
    EXPECT_FALSE(compat::toHostPath("C:\\Windows").has_value());
}

TEST(CompatPaths, EnginePathsOfHostPathsUseTheZDrive)
{
    EXPECT_EQ(compat::toEnginePath("/home/me/.config"), "Z:\\home\\me\\.config");
    // A relative path gets no drive, only new separators.
    EXPECT_EQ(compat::toEnginePath("kesto_win/1.aeg"), "kesto_win\\1.aeg");
    EXPECT_EQ(*compat::toHostPath(compat::toEnginePath("/tmp/a b/c")), "/tmp/a b/c");
}

TEST(CompatPaths, MissingNamesAreFoundIgnoringCaseComponentByComponent)
{
    TempFolder folder;
    folder.enter();
    folder.write("Kesto_Win/Screens/Title.KLS", "x");
    folder.write("Kesto_Win/other.kls", "x");

    EXPECT_EQ(*compat::toHostPath("kesto_win\\screens\\title.kls"), "Kesto_Win/Screens/Title.KLS");
    EXPECT_EQ(*compat::toHostPath("KESTO_WIN\\OTHER.KLS"), "Kesto_Win/other.kls");
    // A name that exists in no case keeps what was written, below the part that was found.
    EXPECT_EQ(*compat::toHostPath("kesto_win\\screens\\New\\a.kls"), "Kesto_Win/Screens/New/a.kls");
    // The trailing separator survives the lookup.
    EXPECT_EQ(*compat::toHostPath("kesto_win\\screens\\"), "Kesto_Win/Screens/");
    // Absolute paths are matched the same way.
    std::string absolute = compat::toEnginePath(folder.path()) + "\\kesto_win\\SCREENS\\title.kls";
    EXPECT_EQ(*compat::toHostPath(absolute), folder.path() + "/Kesto_Win/Screens/Title.KLS");
}

TEST(CompatPaths, AnExactNameWinsOverCaseVariantsAndVariantsResolveToTheSmallest)
{
    TempFolder folder;
    folder.enter();
    // Needs a file system that tells case apart; elsewhere the second write would replace the
    // first.
    folder.write("a.txt", "lower");
    folder.write("A.txt", "upper");
    folder.write("b.TXT", "1");
    folder.write("B.txt", "2");

    EXPECT_EQ(*compat::toHostPath("a.txt"), "a.txt");
    EXPECT_EQ(*compat::toHostPath("A.txt"), "A.txt");
    // Neither file matches exactly, so the smaller name is taken: 'B' (0x42) sorts before 'b'
    // (0x62).
    EXPECT_EQ(*compat::toHostPath("b.txt"), "B.txt");
}

} // namespace
