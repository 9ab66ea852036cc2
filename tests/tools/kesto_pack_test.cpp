/*
 * Runs the kesto-pack tool with real files in a temporary folder and judges it from outside: exit
 * status, standard output, standard error, peak memory and the files it leaves. The success tests
 * write input, run a command, undo it with its counterpart and compare the bytes. The failure
 * tests go through expectFailure, which holds the shape of an error in one place, and then check
 * that no output was left behind. Commands get full paths, while the folder's own helpers take
 * paths relative to it.
 */
#include "core/scramble.h"
#include "tests/support/kesto_pack.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace kesto {
namespace {

using test::runKestoPack;

// The same seed gives the same bytes in each run, since the standard fixes the sequence of
// mt19937, so a failing test can be repeated. The high bits of each number are dropped.
std::string randomBytes(std::size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random() & 0xFF);
    return bytes;
}

// A failed run: exit status 1 and one line on standard error.
void expectFailure(const test::ToolRun& run, const std::string& mentions)
{
    EXPECT_EQ(run.status, 1);
    // Searching backwards from position 0 can match at the very start alone, so this is a test for
    // the prefix.
    EXPECT_EQ(run.err.rfind("kesto-pack: ", 0), 0u) << run.err;
    // The first line break must also be the last character, which rules out both a second line and
    // a missing line end.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    EXPECT_NE(run.err.find(mentions), std::string::npos) << run.err;
}

// GoogleTest makes a new fixture object for each test, so each test has its own folder and the
// file names used in one cannot clash with those of another.
class KestoPackTest : public ::testing::Test {
protected:
    std::string path(const std::string& relative) const { return folder_.pathOf(relative); }

    test::TempFolder folder_;
};

TEST_F(KestoPackTest, BuildThenListAndExtractGiveBackEveryFile)
{
    // The sizes are chosen for the sector column checked below: 5000 bytes take three sectors (1
    // to 3), 3000 take two (4 and 5), and the empty file takes none, so empty.wav and default.kgc
    // both start at 6.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"kesto_win/gamedata.kls", "<gamedata start=\"title\"/>"},
        {"kesto_win/default.kgc", "<config/>"},
        {"kesto_win/title/title.kel", std::string(3000, 'L')},
        {"kesto_win/title/art/logo.dds", randomBytes(5000, 1)},
        {"kesto_win/waves/empty.wav", ""},
        {"kesto_win/z.kct", randomBytes(2048, 2)},
    };
    for (const auto& [name, bytes] : files)
        folder_.write("src/" + name, bytes);
    test::ToolRun build = runKestoPack({"build", path("out/kesto_win/1.aeg"), path("src")});
    ASSERT_EQ(build.status, 0) << build.err;
    // A build that succeeds is silent on both streams.
    EXPECT_EQ(build.out + build.err, "");

    test::ToolRun list = runKestoPack({"list", path("out/kesto_win/1.aeg")});
    ASSERT_EQ(list.status, 0) << list.err;
    // Subfolders first, each walked before the files of its parent; data in
    // that order from the first sector after the directory.
    EXPECT_EQ(list.out, "kesto_win\\title\\art\\logo.dds\t5000\t1\n"
                        "kesto_win\\title\\title.kel\t3000\t4\n"
                        "kesto_win\\waves\\empty.wav\t0\t6\n"
                        "kesto_win\\default.kgc\t9\t6\n"
                        "kesto_win\\gamedata.kls\t25\t7\n"
                        "kesto_win\\z.kct\t2048\t8\n");

    for (const auto& [name, bytes] : files) {
        // The archive names its files with backslashes, as the listing shows, so the path is
        // converted before it is used to extract and to ask whether the file is scrambled.
        std::string enginePath = name;
        for (char& c : enginePath)
            c = c == '/' ? '\\' : c;
        test::ToolRun extract = runKestoPack({"extract", path("out/kesto_win/1.aeg"), enginePath, path("stored")});
        ASSERT_EQ(extract.status, 0) << extract.err;
        std::string stored = folder_.read("stored");
        // Extract hands out the stored form without unscrambling it. Names that isStoredScrambled
        // accepts therefore need a second command before they match the source; the others must
        // match at once.
        if (isStoredScrambled(enginePath)) {
            EXPECT_NE(stored, bytes) << name;
            ASSERT_EQ(runKestoPack({"unscramble", path("stored"), path("plain")}).status, 0);
            EXPECT_EQ(folder_.read("plain"), bytes) << name;
        } else {
            EXPECT_EQ(stored, bytes) << name << " is stored as it is";
        }
    }
    EXPECT_EQ(runKestoPack({"extract", path("out/kesto_win/1.aeg"), "kesto_win/gamedata.kls", path("slash")}).status,
              0)
        << "either separator names a path";
}

TEST_F(KestoPackTest, ScrambleThenUnscrambleRestoresAnyFile)
{
    // Covers the empty file, a single byte, both sides of 128 and a size that does not fit in 16
    // bits. The size also serves as the seed.
    for (std::size_t size : {0u, 1u, 127u, 128u, 300u, 70000u}) {
        std::string bytes = randomBytes(size, static_cast<unsigned>(size));
        folder_.write("in", bytes);
        ASSERT_EQ(runKestoPack({"scramble", path("in"), path("scrambled")}).status, 0);
        std::string scrambled = folder_.read("scrambled");
        // The expected bytes come from the engine's own scrambleBytes, which works in place on
        // this copy. A round trip alone would also pass if both commands shared the same wrong
        // counter.
        std::string expected = bytes;
        auto counter = static_cast<std::uint32_t>(size);
        scrambleBytes(counter, expected.data(), expected.size());
        EXPECT_EQ(scrambled, expected) << "the counter starts at the size, " << size;
        ASSERT_EQ(runKestoPack({"unscramble", path("scrambled"), path("back")}).status, 0);
        EXPECT_EQ(folder_.read("back"), bytes) << size;
    }
}

TEST_F(KestoPackTest, BlobsRoundTripAndDamagedOnesFail)
{
    // The long run of one letter lets the blob come out smaller than its input, even though the
    // random tail hardly compresses.
    std::string bytes = std::string(10000, 'a') + randomBytes(1000, 9);
    folder_.write("picture", bytes);
    ASSERT_EQ(runKestoPack({"blob", path("picture"), path("picture.blob")}).status, 0);
    std::string blob = folder_.read("picture.blob");
    EXPECT_LT(blob.size(), bytes.size());
    // 0x2AF8 is 11000, stored low byte first. The length 4 is given because the literal holds zero
    // bytes, at which the string would otherwise end.
    EXPECT_EQ(blob.substr(0, 4), std::string("\xF8\x2A\x00\x00", 4)) << "11000 bytes, little-endian";
    ASSERT_EQ(runKestoPack({"unblob", path("picture.blob"), path("back")}).status, 0);
    EXPECT_EQ(folder_.read("back"), bytes);

    // Three bytes cut from the end leave the size field intact but the data short. The command
    // must fail without creating its output file.
    folder_.write("damaged.blob", blob.substr(0, blob.size() - 3));
    expectFailure(runKestoPack({"unblob", path("damaged.blob"), path("never")}), "not a whole blob");
    EXPECT_FALSE(folder_.exists("never"));
}

TEST_F(KestoPackTest, LintReportsDocumentsThatDoNotParseAndNamesTheEngineDoesNotRegister)
{
    // The tool checks against the names the engine registers: "string" is a
    // sprite kind, "strng" is not.
    folder_.write("good.kel", "<layer version=\"2\">\n\t<string key=\"a\"/>\n</layer>");
    // The misspelt element stands on the second line, which is the line number expected in the
    // report.
    folder_.write("typo.kel", "<layer version=\"2\">\n\t<strng key=\"a\"/>\n</layer>");
    folder_.write("bad.kls", "<layer name=\"a\"><sprite></layer>");
    test::ToolRun good = runKestoPack({"lint", path("good.kel")});
    EXPECT_EQ(good.status, 0) << good.err;
    EXPECT_EQ(good.out, "");

    test::ToolRun all =
        runKestoPack({"lint", path("good.kel"), path("typo.kel"), path("bad.kls"), path("missing.kls")});
    // The summary counts the misspelt, the malformed and the missing document. The reports on
    // standard output follow the order of the arguments, and a bad document does not stop the
    // check of those after it.
    expectFailure(all, "3 of 4 documents");
    EXPECT_EQ(all.out, path("typo.kel") + ":2: unknown sprite kind \"strng\"\n" + path("bad.kls") +
                           ": not a well-formed document\ncannot open " + path("missing.kls") + ": " +
                           std::strerror(ENOENT) + "\n");
}

TEST_F(KestoPackTest, EveryFailureIsOneLineAndStatusOne)
{
    folder_.write("src/kesto_win/a.kls", "<a/>");
    folder_.write("outside/readme.txt", "not data");
    // A file in the right place beside readme.txt, so the build fails because of the stray file
    // and not because the tree has no data.
    folder_.write("outside/kesto_win/b.kls", "<b/>");
    folder_.write("junk.aeg", "not an archive at all");
    ASSERT_EQ(runKestoPack({"build", path("a.aeg"), path("src")}).status, 0);

    // From here the cases go from wrong command lines to wrong inputs. Each passes a fragment of
    // the message, so that a failure for another reason does not count.
    expectFailure(runKestoPack({}), "usage");
    expectFailure(runKestoPack({"pack", "x"}), "unknown command");
    expectFailure(runKestoPack({"build", path("b.aeg")}), "usage: kesto-pack build OUT.aeg DIR");
    expectFailure(runKestoPack({"lint"}), "usage: kesto-pack lint FILE...");
    expectFailure(runKestoPack({"build", path("b.aeg"), path("nowhere")}), "is not a folder");
    expectFailure(runKestoPack({"build", path("b.aeg"), path("outside")}), "readme.txt\" lies outside kesto_win/");
    expectFailure(runKestoPack({"list", path("junk.aeg")}), "not a pack archive");
    expectFailure(runKestoPack({"list", path("none.aeg")}), "cannot open");
    expectFailure(runKestoPack({"extract", path("a.aeg"), "kesto_win\\b.kls", path("x")}), "holds no file");
    expectFailure(runKestoPack({"scramble", path("none"), path("x")}), "cannot open");
    // Three builds above were given this output and failed; none may leave an archive.
    EXPECT_FALSE(folder_.exists("b.aeg"));
}

// Far below the 4 GiB that reading the largest input of the table would take.
constexpr long kToolMemoryCapKiB = 256 * 1024;

TEST_F(KestoPackTest, InputsThatAreNotRegularFilesOrTooLargeAreRefusedBeforeTheyAreRead)
{
    folder_.write("folder/inside", "x");
    // Nothing ever writes to this FIFO, so a plain blocking open for reading would hang the test
    // instead of failing it.
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    // Sparse: the size costs no disk.
    folder_.write("huge", "");
    // One byte more than 4 GiB: a size cut to 32 bits would come out as 1 and look harmless.
    std::filesystem::resize_file(path("huge"), (std::uint64_t{1} << 32) + 1);
    folder_.write("hugetree/kesto_win/huge.dds", "");
    std::filesystem::resize_file(path("hugetree/kesto_win/huge.dds"), (std::uint64_t{1} << 32) + 1);

    // /dev/zero never reports an end, so a tool that read its input before checking the kind of
    // file would not finish.
    const std::vector<std::pair<std::string, std::string>> inputs = {
        {path("folder"), path("folder") + " is a folder, not a file"},
        {path("fifo"), path("fifo") + " is a FIFO, not a regular file"},
        {"/dev/zero", "/dev/zero is a device, not a regular file"},
        {path("missing"), "cannot open " + path("missing") + ": " + std::strerror(ENOENT)},
        {path("huge"), path("huge") + " is 4 GiB or more"},
    };
    for (const auto& [input, reason] : inputs) {
        const std::vector<std::vector<std::string>> commands = {
            {"list", input},
            {"extract", input, "kesto_win\\a.kls", path("out")},
            {"scramble", input, path("out")},
            {"unscramble", input, path("out")},
            {"blob", input, path("out")},
            {"unblob", input, path("out")},
        };
        // Each command that reads an input file must give the same reason, and the memory cap
        // shows that the contents were not loaded first.
        for (const std::vector<std::string>& command : commands) {
            SCOPED_TRACE(command[0] + " " + input);
            test::ToolRun run = runKestoPack(command);
            expectFailure(run, reason);
            EXPECT_LT(run.peakMemoryKiB, kToolMemoryCapKiB);
        }
        // lint reports each document on standard output and sums up on
        // standard error.
        test::ToolRun lint = runKestoPack({"lint", input});
        expectFailure(lint, "1 of 1 documents");
        EXPECT_EQ(lint.out, reason + "\n");
        EXPECT_LT(lint.peakMemoryKiB, kToolMemoryCapKiB);
    }
    // Build finds the large file by walking the tree, not on its command line, so the message has
    // to name the file inside the tree.
    test::ToolRun build = runKestoPack({"build", path("out"), path("hugetree")});
    expectFailure(build, path("hugetree/kesto_win/huge.dds") + " is 4 GiB or more");
    EXPECT_LT(build.peakMemoryKiB, kToolMemoryCapKiB);
    EXPECT_FALSE(folder_.exists("out"));
}

TEST_F(KestoPackTest, OutputsThatCannotBeWrittenNameTheSystemsReason)
{
    // The archive, the plain file and the blob are valid inputs, so in the runs below the output
    // is the one thing that can fail.
    folder_.write("src/kesto_win/a.kls", "<a/>");
    ASSERT_EQ(runKestoPack({"build", path("a.aeg"), path("src")}).status, 0);
    folder_.write("plain", "some bytes");
    ASSERT_EQ(runKestoPack({"blob", path("plain"), path("plain.blob")}).status, 0);
    folder_.write("file", "");
    folder_.write("folder/inside", "x");

    // Below a file no path can be made; over a folder no file can be renamed.
    const std::vector<std::pair<std::string, int>> outputs = {{path("file/out"), ENOTDIR}, {path("folder"), EISDIR}};
    for (const auto& [output, error] : outputs) {
        const std::vector<std::vector<std::string>> commands = {
            {"build", output, path("src")},
            {"extract", path("a.aeg"), "kesto_win\\a.kls", output},
            {"scramble", path("plain"), output},
            {"unscramble", path("plain"), output},
            {"blob", path("plain"), output},
            {"unblob", path("plain.blob"), output},
        };
        for (const std::vector<std::string>& command : commands) {
            SCOPED_TRACE(command[0] + " to " + output);
            // The message names the output the user asked for, not the temporary file beside it.
            expectFailure(runKestoPack(command), "cannot write " + output + ": " + std::strerror(error));
            // The folder's path and the separator after it are cut off, because exists takes a
            // relative path.
            EXPECT_FALSE(folder_.exists(output.substr(folder_.path().size() + 1) + ".tmp"))
                << "the temporary file is removed";
        }
    }
    EXPECT_EQ(folder_.read("folder/inside"), "x");
}

TEST_F(KestoPackTest, AnArchiveBuiltInsideItsTreeLeavesItselfOut)
{
    folder_.write("data/kesto_win/a.kls", "<a/>");
    ASSERT_EQ(runKestoPack({"build", path("data/kesto_win/1.aeg"), path("data")}).status, 0);
    // The second build meets the archive of the first in the tree it packs. The listing must still
    // hold a.kls alone, 4 bytes at sector 1.
    ASSERT_EQ(runKestoPack({"build", path("data/kesto_win/1.aeg"), path("data")}).status, 0);
    EXPECT_EQ(runKestoPack({"list", path("data/kesto_win/1.aeg")}).out, "kesto_win\\a.kls\t4\t1\n");
}

} // namespace
} // namespace kesto
