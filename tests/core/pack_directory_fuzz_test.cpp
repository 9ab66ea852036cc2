// The archive directory is read from disk: every truncation and seeded random
// mutations of directories the archive builder wrote must be read or rejected
// without reading outside the bytes (each sits in an allocation of exactly its
// size, which the sanitizer build checks) and without an endless walk.

#include "core/pack_builder.h"
#include "core/pack_directory.h"
#include "tests/support/document_fuzz.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace kesto {
namespace {

std::vector<std::string> corpus()
{
    const std::vector<std::vector<PackFile>> trees = {
        {{"gamedata.kls", "<g/>"}},
        {{"a\\b\\c.kls", "1"}, {"a\\d.kel", "22"}, {"e.ogg", std::string(3000, 'e')}, {"a\\b\\f.dds", ""}},
        {{"x\\1", "1"}, {"x\\2", "2"}, {"y\\z\\3", "3"}, {"y\\4", "4"}, {"5", "5"}},
    };
    std::vector<std::string> directories;
    for (const auto& files : trees) {
        std::string archive;
        std::string error;
        EXPECT_TRUE(buildPackArchive(files, archive, error)) << error;
        std::uint32_t size = packDirectorySize(reinterpret_cast<const std::uint8_t*>(archive.data()), archive.size());
        directories.push_back(archive.substr(0, size));
    }
    return directories;
}

// Reads the bytes from a buffer of exactly their size; checks what was listed.
bool readAndCheck(const std::string& bytes)
{
    auto buffer = std::make_unique<std::uint8_t[]>(bytes.size());
    std::memcpy(buffer.get(), bytes.data(), bytes.size());
    std::vector<PackDirectoryEntry> entries;
    bool read = readPackDirectory(buffer.get(), bytes.size(), "kesto_win\\", entries);
    if (!read) {
        EXPECT_TRUE(entries.empty());
    }
    // Every entry needs at least nine bytes of the directory.
    EXPECT_LE(entries.size(), bytes.size() / 9);
    for (const PackDirectoryEntry& entry : entries) {
        EXPECT_LE(entry.path.size(), kMaxPackPath);
        EXPECT_EQ(entry.path.compare(0, 10, "kesto_win\\"), 0);
    }
    return read;
}

TEST(PackDirectoryFuzz, EveryTruncationIsRejected)
{
    for (const std::string& directory : corpus()) {
        EXPECT_TRUE(readAndCheck(directory));
        for (std::size_t length = 0; length < directory.size(); ++length)
            EXPECT_FALSE(readAndCheck(directory.substr(0, length))) << length;
    }
}

TEST(PackDirectoryFuzz, RandomMutationsNeverReadOutside)
{
    std::mt19937 random(20240612);
    const char interesting[] = {'\0', '\x01', '\x02', '\x05', '\x10', '\x7F', '\x80', '\xFF', '\\'};
    int read = 0;
    for (const std::string& directory : corpus()) {
        for (int round = 0; round < 4000; ++round) {
            std::string bytes = directory;
            int edits = 1 + static_cast<int>(random() % 4);
            for (int e = 0; e < edits; ++e) {
                std::size_t at = random() % bytes.size();
                bytes[at] = random() % 2 ? interesting[random() % sizeof interesting] : static_cast<char>(random() % 256);
            }
            read += readAndCheck(bytes);
        }
    }
    EXPECT_GT(read, 0) << "some mutations keep a directory readable";
}

TEST(PackDirectoryFuzz, ExtremeFieldsNeverReadOutside)
{
    for (const std::string& directory : corpus())
        test::forEachExtremeField(directory, [](const std::string& bytes) { readAndCheck(bytes); });
}

} // namespace
} // namespace kesto
