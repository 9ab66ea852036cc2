/*
 * Packs files held in memory with buildPackArchive and reads the directory back with
 * readPackDirectory, so writer and reader are checked against each other. Bad paths must be
 * refused with a reason and without touching the output.
 */
#include "core/pack_builder.h"
#include "core/pack_directory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto {
namespace {

TEST(PackBuilder, TheDirectoryReadsBackWithEveryFileAtItsSector)
{
    const std::vector<PackFile> files = {{"b.kls", "<b/>"}, {"a\\c.dds", std::string(2049, 'c')}, {"a\\d.kel", ""}};
    std::string archive;
    std::string error;
    ASSERT_TRUE(buildPackArchive(files, archive, error)) << error;
    std::vector<PackDirectoryEntry> entries;
    ASSERT_TRUE(readPackDirectory(reinterpret_cast<const std::uint8_t*>(archive.data()), archive.size(), "p\\", entries));
    ASSERT_EQ(entries.size(), 3u);
    // Entries come back with the folder's files before the root's own, not in the order given, and
    // with the prefix passed to the reader put in front.
    EXPECT_EQ(entries[0].path, "p\\a\\c.dds");
    EXPECT_EQ(entries[1].path, "p\\a\\d.kel");
    EXPECT_EQ(entries[2].path, "p\\b.kls");
    for (const PackDirectoryEntry& entry : entries) {
        const PackFile* file = nullptr;
        for (const PackFile& candidate : files)
            if ("p\\" + candidate.path == entry.path)
                file = &candidate;
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(archive.substr(std::size_t{entry.firstSector} * 2048, entry.size), file->bytes) << entry.path;
    }
    // The empty a\d.kel between them takes no sector, so b.kls follows the 2049-byte file
    // directly.
    EXPECT_EQ(entries[2].firstSector, entries[0].firstSector + 2) << "a 2049-byte file takes two sectors";
}

TEST(PackBuilder, PathsThatCannotBeStoredAreRefused)
{
    struct Case {
        std::vector<PackFile> files;
        const char* reason;
    };
    // The explicit length 3 keeps the NUL inside the name; as a plain literal the path would end
    // after a.
    const Case cases[] = {
        {{{"", "x"}}, "empty name"},
        {{{"a\\\\b", "x"}}, "empty name"},
        {{{"a\\", "x"}}, "empty name"},
        {{{std::string("a\0b", 3), "x"}}, "NUL"},
        {{{"a\\b", "1"}, {"a\\b", "2"}}, "given twice"},
    };
    for (const Case& c : cases) {
        std::string archive = "untouched";
        std::string error;
        EXPECT_FALSE(buildPackArchive(c.files, archive, error)) << c.reason;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(archive, "untouched");
    }
    std::string archive;
    std::string error;
    EXPECT_TRUE(buildPackArchive({}, archive, error)) << "an empty archive is an archive";
    // The directory alone, padded to one full sector.
    EXPECT_EQ(archive.size(), 2048u);
}

} // namespace
} // namespace kesto
