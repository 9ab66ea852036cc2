/*
 * Builds archives in a temporary folder, mounts them through FileLoader and checks which paths
 * PackIndex then lists and which bytes a load returns. Well-formed archives come from the test
 * tool or the archive builder, malformed ones from small helpers that write the directory byte by
 * byte. Mounted archives and the index are shared static state, so tests that mount in a loop
 * unmount before the next round. Archive members are named with forward slashes when built and
 * with backslashes when looked up.
 */
#include "core/array_allocation.h"
#include "core/file_loader.h"
#include "core/file_sectors.h"
#include "core/pack_builder.h"
#include "core/pack_index.h"
#include "core/scramble.h"
#include "core/xml_document.h"
#include "tests/support/kesto_pack.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace kesto {
namespace {

// The destructor body runs before folder_ is destroyed, so the archives are unmounted while their
// folder still exists, and the next test starts with nothing mounted.
class PackArchiveTest : public ::testing::Test {
protected:
    PackArchiveTest() { folder_.enter(); }
    ~PackArchiveTest() override { FileLoader::unmountAll(); }

    void build(const std::string& archive, const test::DataFiles& files)
    {
        // A failed assertion leaves this helper but not the test that called it; the test goes on
        // with the failure recorded.
        ASSERT_TRUE(test::buildArchive(folder_, archive, files)) << archive;
    }

    // Requests and fetches the path at once; the answer of the request when it
    // was refused, else of the fetch.
    int load(const char* path, bool looseFirst = false)
    {
        LoadOptions options = defaultLoadOptions();
        options.looseFirst = looseFirst;
        int result = FileLoader::request(options, path);
        if (result != kLoadPending)
            return result;
        void* raw = nullptr;
        void* data = nullptr;
        std::uint32_t size = 0;
        // Polls without sleeping until the fetch stops answering kLoadPending, so callers see a
        // finished load or a failure.
        while ((result = FileLoader::fetch(path, &raw, &data, &size)) == kLoadPending) {
        }
        if (result == kLoadDone) {
            // The bytes are copied out before the buffer goes. What is freed is raw, the start of
            // the allocation; data may lie further in because of alignment. After a failed load,
            // loaded_ keeps the text of the load before.
            loaded_ = std::string(static_cast<const char*>(data), size);
            freeArray(raw);
        }
        return result;
    }

    test::TempFolder folder_;
    std::string loaded_;
};

TEST_F(PackArchiveTest, ArchivesMountInNumberOrderUntilOneIsMissing)
{
    build("kesto_win/1.aeg", {{"kesto_win/one.kst", "1"}});
    build("kesto_win/2.aeg", {{"kesto_win/two.kst", "2"}});
    build("kesto_win/4.aeg", {{"kesto_win/four.kst", "4"}});
    FileLoader::mountArchives();
    EXPECT_EQ(FileLoader::mountedArchiveCount(), 2u) << "3 is missing, so 4 is not mounted";
    EXPECT_NE(PackIndex::find("kesto_win\\one.kst"), nullptr);
    EXPECT_NE(PackIndex::find("kesto_win\\two.kst"), nullptr);
    EXPECT_EQ(PackIndex::find("kesto_win\\four.kst"), nullptr);

    FileLoader::unmountAll();
    EXPECT_EQ(FileLoader::mountedArchiveCount(), 0u);
    EXPECT_EQ(PackIndex::count(), 0u);
    EXPECT_EQ(PackIndex::bucketCount(), 16u);
}

TEST_F(PackArchiveTest, WithoutTheFirstArchiveNoneIsMounted)
{
    build("kesto_win/2.aeg", {{"kesto_win/two.kst", "2"}});
    FileLoader::mountArchives();
    EXPECT_EQ(FileLoader::mountedArchiveCount(), 0u);
    EXPECT_EQ(PackIndex::count(), 0u);
}

TEST_F(PackArchiveTest, FilesAreServedByTheirPathsFromTheirSectors)
{
    // 5000 bytes span three 2048-byte sectors. The pattern repeats every 26 bytes, which does not
    // divide 2048, so sectors read in the wrong order would change the text.
    std::string big(5000, 'b');
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>('a' + i % 26);
    build("kesto_win/1.aeg", {{"kesto_win/x/a.kls", "<layer name=\"a\"/>"},
                              {"kesto_win/x/y/deep.dds", big},
                              {"kesto_win/top.ogg", "music"},
                              {"kesto_win/empty.wav", ""}});
    FileLoader::mountArchives();
    ASSERT_EQ(FileLoader::mountedArchiveCount(), 1u);
    EXPECT_EQ(PackIndex::count(), 4u);

    const PackEntry* entry = PackIndex::find("kesto_win\\x\\a.kls");
    ASSERT_NE(entry, nullptr);
    std::string archive = folder_.read("kesto_win/1.aeg");
    EXPECT_EQ(archive.size() % kSectorSize, 0u);
    // The sector number is widened first, so the byte offset is not computed in 32 bits.
    std::string stored = archive.substr(std::size_t{entry->firstSector} * kSectorSize, entry->size);
    // The scramble counter starts at the stored size, 17 for this text. Running scrambleBytes over
    // the scrambled bytes with the same start gives the plain text back.
    auto counter = static_cast<std::uint32_t>(stored.size());
    scrambleBytes(counter, stored.data(), stored.size());
    EXPECT_EQ(stored, "<layer name=\"a\"/>") << "its data starts at its first sector, scrambled";

    EXPECT_EQ(load("kesto_win\\x\\y\\deep.dds"), kLoadDone);
    EXPECT_EQ(loaded_, big) << "pictures are stored as they are";
    EXPECT_EQ(load("kesto_win\\top.ogg"), kLoadDone);
    EXPECT_EQ(loaded_, "music");
    EXPECT_EQ(load("kesto_win\\empty.wav"), kLoadDone);
    EXPECT_EQ(loaded_, "");
    EXPECT_EQ(load("kesto_win\\X\\A.kls"), kLoadFailed) << "a lookup differing in case misses";

    XmlElement* root = loadXmlDocument("kesto_win\\x\\a.kls");
    ASSERT_NE(root, nullptr) << "a document scrambled by the tool parses in the engine";
    EXPECT_STREQ(root->name, "layer");
    EXPECT_STREQ(root->findAttribute("name"), "a");
    freeXmlDocument(root);
}

TEST_F(PackArchiveTest, TheArchiveMountedLastServesAPathBothHold)
{
    build("kesto_win/1.aeg", {{"kesto_win/shared.kst", "from one"}, {"kesto_win/only1.kst", "one"}});
    build("kesto_win/2.aeg", {{"kesto_win/shared.kst", "from two, longer"}});
    FileLoader::mountArchives();
    // Three files were packed but shared.kst has one entry, which the second mount took over.
    EXPECT_EQ(PackIndex::count(), 2u);
    EXPECT_EQ(load("kesto_win\\shared.kst"), kLoadDone);
    // Loading returns .kst bytes still scrambled, so the test undoes it with the size, here 16, as
    // the counter's start. The two versions differ in length, so a size left over from the first
    // archive would show up too.
    std::uint32_t counter = static_cast<std::uint32_t>(loaded_.size());
    scrambleBytes(counter, loaded_.data(), loaded_.size());
    EXPECT_EQ(loaded_, "from two, longer");
    EXPECT_EQ(load("kesto_win\\only1.kst"), kLoadDone);
}

TEST_F(PackArchiveTest, AMountedArchiveHidesLooseFilesUnlessLooseFirstIsAsked)
{
    build("kesto_win/1.aeg", {{"kesto_win/packed.ogg", "packed"}});
    folder_.write("kesto_win/loose.ogg", "loose");
    folder_.write("kesto_win/packed.ogg", "loose copy");
    FileLoader::mountArchives();
    EXPECT_EQ(load("kesto_win\\loose.ogg"), kLoadFailed) << "a file present only as a loose file";
    EXPECT_EQ(load("kesto_win\\loose.ogg", true), kLoadDone);
    EXPECT_EQ(loaded_, "loose");
    EXPECT_EQ(load("kesto_win\\packed.ogg"), kLoadDone);
    EXPECT_EQ(loaded_, "packed");
    EXPECT_EQ(load("kesto_win\\packed.ogg", true), kLoadDone);
    EXPECT_EQ(loaded_, "loose copy");
}

// A directory written by hand: header, then the root node.
std::string archiveWithDirectory(const std::string& root, std::uint32_t sizeField = 0)
{
    // One zero byte, then the directory size in four bytes, low byte first, then the root node at
    // byte 5.
    std::string archive(1, '\0');
    // The size counts the 5 header bytes as well as the nodes. Passing 0 means the true size;
    // another value is written as given, to make a header that lies.
    std::uint32_t size = sizeField ? sizeField : static_cast<std::uint32_t>(5 + root.size());
    for (int shift = 0; shift < 32; shift += 8)
        archive.push_back(static_cast<char>(size >> shift & 0xFF));
    archive += root;
    // Padding to one sector puts DATA at the start of sector 1, so entries with first sector 1 and
    // size 4 refer to it. A root longer than the rest of the sector would be cut here.
    archive.resize(kSectorSize, '\0');
    return archive + "DATA";
}

std::string u32(std::uint32_t value)
{
    std::string bytes;
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<char>(value >> shift & 0xFF));
    return bytes;
}

std::string counts(int folders, int files)
{
    // Two 16-bit counts, low byte first, folders before files. The high bytes are fixed at zero,
    // so this holds for counts up to 255.
    return std::string{static_cast<char>(folders), '\0', static_cast<char>(files), '\0'};
}

TEST_F(PackArchiveTest, MalformedDirectoriesAreRejectedWhole)
{
    // 14 bytes: first sector 1, size 4, and the name with its NUL, which the explicit length 6
    // keeps.
    const std::string file = u32(1) + u32(4) + std::string("f.kst", 6);
    struct Case {
        const char* what;
        std::string archive;
    };
    // Child offsets count from the start of the root node. In the shared-child case the counts
    // take 4 bytes and the two folder entries 6 each, so the child sits at 16. The case without a
    // name end has 5 + 4 + 13 = 22 as its size, one less than the true 23, which shuts out the
    // closing NUL.
    const Case cases[] = {
        {"well formed", archiveWithDirectory(counts(0, 1) + file)},
        {"size field below 5", archiveWithDirectory(counts(0, 1) + file, 4)},
        {"size field beyond the file", archiveWithDirectory(counts(0, 1) + file, 1u << 30)},
        {"file entry past the directory", archiveWithDirectory(counts(0, 2) + file)},
        {"name without its end", archiveWithDirectory(counts(0, 1) + file, 5 + 4 + 13)},
        {"child offset past the directory", archiveWithDirectory(counts(1, 0) + u32(4000) + std::string("x", 2))},
        {"child that is the node itself", archiveWithDirectory(counts(1, 0) + u32(0) + std::string("x", 2))},
        {"two entries naming one child",
         archiveWithDirectory(counts(2, 0) + u32(16) + std::string("a", 2) + u32(16) + std::string("b", 2) +
                              counts(0, 1) + file)},
        {"too short for a header", std::string("\0\x05", 2)},
    };
    for (const Case& c : cases) {
        folder_.write("kesto_win/1.aeg", c.archive);
        bool wellFormed = std::string(c.what) == "well formed";
        EXPECT_EQ(FileLoader::mountArchive("kesto_win\\1.aeg"), wellFormed) << c.what;
        EXPECT_EQ(PackIndex::count(), wellFormed ? 1u : 0u) << c.what;
        EXPECT_EQ(FileLoader::mountedArchiveCount(), wellFormed ? 1u : 0u) << c.what;
        // The next round rewrites the same archive file and expects the counts to start from zero.
        FileLoader::unmountAll();
    }
    EXPECT_FALSE(FileLoader::mountArchive("kesto_win\\none.aeg"));
}

// The largest buffer any request asked for; asks beyond a mebibyte are
// refused rather than allocated.
std::uint32_t largestAsked = 0;

void* recordingAllocate(std::uint32_t bytes, void** raw, std::uint32_t alignment, std::uint32_t granularity)
{
    // Recorded before the refusal below, so an oversized request is still seen by the test.
    largestAsked = std::max(largestAsked, bytes);
    if (bytes > (1u << 20)) {
        *raw = nullptr;
        return nullptr;
    }
    return alignedAllocate(bytes, raw, alignment, granularity);
}

TEST_F(PackArchiveTest, AFileRunningPastTheArchivesEndIsLeftOutAndTheRestServed)
{
    // Laid out by the tool's own writer: the directory in sector 0, a.kst in
    // sector 1, b.kst in sector 2. The root node's first file entry, a.kst,
    // holds its first sector at byte 9 and its size at byte 13.
    std::string built;
    std::string error;
    ASSERT_TRUE(buildPackArchive({{"a.kst", "first"}, {"b.kst", "second"}}, built, error)) << error;
    ASSERT_EQ(built.size(), 3 * kSectorSize);
    struct Case {
        const char* what;
        std::uint32_t firstSector;
        std::uint32_t size;
        bool served;
    };
    // The archive is three sectors long and a.kst starts at sector 1, so two sectors of data end
    // exactly at its end and one byte more does not fit. At sector 3 nothing is left, which suits
    // a size of 0 but not of 1.
    const Case cases[] = {
        {"as written", 1, 5, true},
        {"up to the archive's end", 1, 2 * kSectorSize, true},
        {"one byte past the end", 1, 2 * kSectorSize + 1, false},
        {"a size of 3.75 GiB", 1, 0xF0000000u, false},
        {"empty, at the end", 3, 0, true},
        {"starting past the end", 3, 1, false},
        {"the last sector number", 0xFFFFFFFFu, 5, false},
    };
    for (const Case& c : cases) {
        std::string archive = built;
        archive.replace(9, 4, u32(c.firstSector));
        archive.replace(13, 4, u32(c.size));
        folder_.write("kesto_win/1.aeg", archive);
        // Mounting succeeds in every case: an entry out of range costs that entry, not the
        // archive.
        ASSERT_TRUE(FileLoader::mountArchive("kesto_win\\1.aeg")) << c.what;
        EXPECT_EQ(PackIndex::find("kesto_win\\a.kst") != nullptr, c.served) << c.what;

        largestAsked = 0;
        LoadOptions options = defaultLoadOptions();
        options.allocate = recordingAllocate;
        int result = FileLoader::request(options, "kesto_win\\a.kst");
        EXPECT_EQ(result, c.served ? kLoadPending : kLoadFailed) << c.what;
        // The buffer may not exceed the archive plus the extra bytes the options add, whatever
        // size the directory claims.
        EXPECT_LE(largestAsked, archive.size() + options.extraBytes) << c.what;
        // The answer and the buffer size are all this case needs, so the request is cancelled, not
        // fetched.
        FileLoader::cancel("kesto_win\\a.kst");

        EXPECT_EQ(load("kesto_win\\b.kst"), kLoadDone) << c.what;
        // Plain text comes back because buildPackArchive stores the bytes as given, without
        // scrambling them.
        EXPECT_EQ(loaded_, "second") << c.what;
        FileLoader::unmountAll();
    }
}

TEST_F(PackArchiveTest, PathsLongerThanTheLimitAreLeftOutNotCut)
{
    // With the kesto_win prefix the folder's file has a path of 10 + 250 + 1 + 3 = 264 characters,
    // over the limit. A path cut to fit would still be listed and make the count 2.
    std::string longName(250, 'n');
    // Root: one folder with a long name, one file; the folder holds one file.
    std::string root = counts(1, 1) + u32(4 + 4 + longName.size() + 1 + 8 + 2) + longName + '\0' + u32(1) + u32(4) +
                       std::string("f", 2);
    // The child follows the root directly, at the offset computed above: 4 + 4 + 251 + 8 + 2 =
    // 269.
    std::string child = counts(0, 1) + u32(1) + u32(4) + std::string("abc", 4);
    folder_.write("kesto_win/1.aeg", archiveWithDirectory(root + child));
    ASSERT_TRUE(FileLoader::mountArchive("kesto_win\\1.aeg"));
    EXPECT_EQ(PackIndex::count(), 1u);
    EXPECT_NE(PackIndex::find("kesto_win\\f"), nullptr);
    EXPECT_EQ(load("kesto_win\\f"), kLoadDone);
    EXPECT_EQ(loaded_, "DATA");
}

} // namespace
} // namespace kesto
