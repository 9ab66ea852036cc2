/*
 * Drives file reads through request, fetch and cancel against real files in a temporary folder
 * that the fixture makes current. A request names a path, fetch is then polled with the same path
 * until the answer is no longer pending, and any final answer or a cancel forgets the request. The
 * compat layer decides when a read completes or fails, which lets the tests fix the order of
 * events by counting fetches. Sectors are 2048 bytes throughout.
 */
#include "core/array_allocation.h"
#include "core/file_loader.h"
#include "core/pack_index.h"
#include "platform/compat/testing.h"
#include "platform/compat/win32.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace kesto {
namespace {

// The i / 251 term keeps sectors apart. i * 7 alone repeats every 256 bytes, so all sectors would
// look the same and a read from the wrong one would pass; with it, byte 0 is 0 and byte 2048 is 8.
std::string patternBytes(std::size_t size, int seed = 0)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 251 + static_cast<std::size_t>(seed)) & 0xFF);
    return bytes;
}

class FileLoaderTest : public ::testing::Test {
protected:
    FileLoaderTest() { folder_.enter(); }

    // The index is cleared first because its entries may hold the same archive handle that is
    // closed next. Both happen before folder_ is destroyed, so the archive is no longer open by
    // then.
    ~FileLoaderTest() override
    {
        PackIndex::clear();
        archive_.close();
    }

    // Fetches up to `polls` times while the answer is 3; the bytes of a
    // complete read are kept.
    int fetchWithin(const char* path, int polls = 1)
    {
        // Starting as pending lets the loop run at least once, and a final answer ends it early,
        // so a finished request is not fetched a second time.
        int result = kLoadPending;
        for (int i = 0; i < polls && result == kLoadPending; ++i) {
            void* raw = nullptr;
            void* data = nullptr;
            std::uint32_t size = 0;
            result = FileLoader::fetch(path, &raw, &data, &size);
            // A completed fetch hands the memory to the caller. The bytes are copied out first,
            // and raw is what gets freed, since data may be an aligned position inside it.
            if (result == kLoadDone) {
                fetched_ = std::string(static_cast<const char*>(data), size);
                freeArray(raw);
            }
        }
        return result;
    }

    // Makes every read stay in flight until it has been fetched `polls` times.
    void holdReads(int polls) { compat::setFileIoMode(compat::FileIoMode::Deferred, polls - 1); }

    test::TempFolder folder_;
    std::string fetched_;
    // A member rather than a test local, so the destructor closes it even when an ASSERT leaves
    // the test early.
    FileHandle archive_;
};

TEST_F(FileLoaderTest, APathCanBeRequestedAgainOnlyAfterItsFetch)
{
    folder_.write("kesto_win/a.kls", "alpha");
    EXPECT_EQ(FileLoader::request(defaultLoadOptions(), "kesto_win\\a.kls"), kLoadPending);
    EXPECT_EQ(FileLoader::request(defaultLoadOptions(), "kesto_win\\a.kls"), kLoadFailed);
    EXPECT_EQ(fetchWithin("kesto_win\\a.kls"), kLoadDone);
    EXPECT_EQ(fetched_, "alpha");
    EXPECT_EQ(fetchWithin("kesto_win\\a.kls"), kLoadFailed) << "a fetched request is forgotten";
    EXPECT_EQ(FileLoader::request(defaultLoadOptions(), "kesto_win\\a.kls"), kLoadPending);
    // The repeated request was made only to show that it is accepted; the cancel keeps it from
    // staying outstanding.
    FileLoader::cancel("kesto_win\\a.kls");

    EXPECT_EQ(FileLoader::request(defaultLoadOptions(), "kesto_win\\missing.kls"), kLoadFailed);
    EXPECT_EQ(fetchWithin("never_requested"), kLoadFailed);
    // The file was written in lower case with a forward slash, so this checks that case is
    // ignored.
    EXPECT_TRUE(FileLoader::exists("KESTO_WIN\\A.KLS"));
    EXPECT_FALSE(FileLoader::exists("kesto_win\\missing.kls"));
}

TEST_F(FileLoaderTest, DefaultOptionsAllocateWholeSectorsWithExtraBytesAligned)
{
    folder_.write("f.bin", patternBytes(3000));
    std::uint32_t size = 0;
    LoadOptions options = defaultLoadOptions();
    options.sizeOut = &size;
    options.alignment = 64;
    ASSERT_EQ(FileLoader::request(options, "f.bin"), kLoadPending);
    // The size is already known when request returns, before any fetch.
    EXPECT_EQ(size, 3000u);
    void* raw = nullptr;
    void* data = nullptr;
    std::uint32_t bytes = 0;
    ASSERT_EQ(FileLoader::fetch("f.bin", &raw, &data, &bytes), kLoadDone);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(data) % 64, 0u);
    EXPECT_EQ(std::string(static_cast<char*>(data), bytes), patternBytes(3000));
    // 3000 + 100 extra bytes rounded up to two sectors: the memory is writable.
    static_cast<char*>(data)[4095] = 1;
    freeArray(raw);
}

TEST_F(FileLoaderTest, AFourthReadWaitsAndTheQueueStartsLowestNumbersFirst)
{
    // Two fetches of a started read answer pending and the third completes it. With three reads
    // allowed in flight, a, b and c start while d, e and f queue.
    holdReads(3);
    for (const char* name : {"a", "b", "c", "d", "e", "f"})
        folder_.write(name, name);
    for (const char* name : {"a", "b", "c", "d", "e"})
        ASSERT_EQ(FileLoader::request(defaultLoadOptions(), name), kLoadPending);
    LoadOptions first = defaultLoadOptions();
    first.queueMode = 1;
    ASSERT_EQ(FileLoader::request(first, "f"), kLoadPending);

    EXPECT_EQ(fetchWithin("d", 10), kLoadPending) << "queued reads do not progress";
    // Completing a frees one place, which goes to f although d and e were requested earlier.
    // Completing f then frees the place for d, and d in turn for e, so each check depends on the
    // one before it.
    EXPECT_EQ(fetchWithin("a", 3), kLoadDone);
    EXPECT_EQ(fetchWithin("f", 3), kLoadDone) << "queue mode 1 starts first";
    EXPECT_EQ(fetchWithin("e", 10), kLoadPending);
    EXPECT_EQ(fetchWithin("d", 3), kLoadDone) << "then the lowest request number";
    EXPECT_EQ(fetched_, "d");
    for (const char* name : {"b", "c", "e"})
        EXPECT_EQ(fetchWithin(name, 3), kLoadDone) << name;
}

TEST_F(FileLoaderTest, ForceStartRunsAQueuedReadBeyondTheLimit)
{
    holdReads(2);
    for (const char* name : {"a", "b", "c", "d", "e"}) {
        folder_.write(name, name);
        ASSERT_EQ(FileLoader::request(defaultLoadOptions(), name), kLoadPending);
    }
    EXPECT_EQ(fetchWithin("d", 10), kLoadPending);
    // a, b and c still hold the three places here, so only the flag can get d started.
    FileLoader::setForceStart();
    EXPECT_EQ(fetchWithin("d", 2), kLoadDone) << "started at once although three were in flight";
    EXPECT_EQ(fetchWithin("e", 10), kLoadPending) << "the flag served one fetch";

    // Queue mode 2 starts at once too.
    folder_.write("g", "g");
    LoadOptions now = defaultLoadOptions();
    now.queueMode = 2;
    ASSERT_EQ(FileLoader::request(now, "g"), kLoadPending);
    EXPECT_EQ(fetchWithin("g", 2), kLoadDone);
    // a has to come before e: e is still queued and starts only once one of the three reads in
    // flight is done.
    for (const char* name : {"a", "b", "c", "e"})
        EXPECT_EQ(fetchWithin(name, 4), kLoadDone) << name;
}

TEST_F(FileLoaderTest, PartialReadsTakeWholeSectorsAndReportTheBytesThere)
{
    struct Case {
        std::size_t fileSize;
        std::uint32_t reported;
    };
    // The read covers bytes 4096 up to 10240, so at most 3 * 2048 = 6144 bytes. A file of 10000
    // bytes has 10000 - 4096 = 5904 of them, one of 5000 has 904, and files ending at or before
    // 4096 complete with 0 bytes instead of failing.
    const Case cases[] = {{20000, 6144}, {10000, 5904}, {5000, 904}, {4096, 0}, {100, 0}};
    for (const Case& c : cases) {
        std::string name = "part" + std::to_string(c.fileSize);
        std::string bytes = patternBytes(c.fileSize);
        folder_.write(name, bytes);
        LoadOptions options = defaultLoadOptions();
        options.firstSector = 2;
        options.sectorCount = 3;
        ASSERT_EQ(FileLoader::request(options, name.c_str()), kLoadPending) << name;
        ASSERT_EQ(fetchWithin(name.c_str()), kLoadDone) << name;
        EXPECT_EQ(fetched_.size(), c.reported) << name;
        // substr throws when its start lies past the end, so the start is capped: for the 100 byte
        // file it is 100, which gives an empty string.
        EXPECT_EQ(fetched_, bytes.substr(std::min<std::size_t>(4096, bytes.size()), c.reported)) << name;
    }
}

TEST_F(FileLoaderTest, FailedReadsEndAsFailedInsteadOfPending)
{
    holdReads(2);
    folder_.write("bad", patternBytes(5000));
    // With true the read starts and fails later, so request still answers pending and the failure
    // shows up in fetch. With false, below, the start itself fails and request reports it.
    compat::failNextFileIo(1, true);
    ASSERT_EQ(FileLoader::request(defaultLoadOptions(), "bad"), kLoadPending);
    EXPECT_EQ(fetchWithin("bad", 10), kLoadFailed);
    // The failure was delivered once and the request forgotten, so this is the answer for an
    // unknown path.
    EXPECT_EQ(fetchWithin("bad"), kLoadFailed);

    compat::failNextFileIo(1, false);
    EXPECT_EQ(FileLoader::request(defaultLoadOptions(), "bad"), kLoadFailed) << "a read that cannot start";
    ASSERT_EQ(FileLoader::request(defaultLoadOptions(), "bad"), kLoadPending) << "nothing is left behind";
    EXPECT_EQ(fetchWithin("bad", 2), kLoadDone);
}

TEST_F(FileLoaderTest, ReadsCompletedByAWorkerArriveWhole)
{
    compat::setFileIoMode(compat::FileIoMode::Asynchronous);
    std::string bytes = patternBytes(100000, 3);
    folder_.write("big.bin", bytes);
    ASSERT_EQ(FileLoader::request(defaultLoadOptions(), "big.bin"), kLoadPending);
    int result = kLoadPending;
    // The worker finishes at a time of its own, so the number of polls cannot be fixed as in the
    // deferred tests.
    while (result == kLoadPending)
        result = fetchWithin("big.bin");
    EXPECT_EQ(result, kLoadDone);
    EXPECT_EQ(fetched_, bytes);

    // A cancel of a read in progress waits for it and forgets it.
    ASSERT_EQ(FileLoader::request(defaultLoadOptions(), "big.bin"), kLoadPending);
    FileLoader::cancel("big.bin");
    EXPECT_EQ(fetchWithin("big.bin"), kLoadFailed);
}

TEST_F(FileLoaderTest, CancelForgetsQueuedAndInFlightRequests)
{
    // a, b and c are in flight and d is queued, so cancelling d and then a covers both states.
    holdReads(5);
    for (const char* name : {"a", "b", "c", "d"}) {
        folder_.write(name, name);
        ASSERT_EQ(FileLoader::request(defaultLoadOptions(), name), kLoadPending);
    }
    FileLoader::cancel("never requested");
    FileLoader::cancel("d");
    EXPECT_EQ(fetchWithin("d"), kLoadFailed);
    FileLoader::cancel("a");
    EXPECT_EQ(fetchWithin("a"), kLoadFailed);
    EXPECT_EQ(FileLoader::request(defaultLoadOptions(), "a"), kLoadPending) << "a cancelled path can be requested";
    for (const char* name : {"a", "b", "c"})
        EXPECT_EQ(fetchWithin(name, 5), kLoadDone) << name;
}

TEST_F(FileLoaderTest, MountedArchivesHideLooseFilesUnlessLooseFirst)
{
    // An archive holding "kesto_win\a.kls" at sector 1.
    std::string archive = patternBytes(2048) + "archived" + std::string(2040, '\0');
    folder_.write("1.aeg", archive);
    folder_.write("kesto_win/a.kls", "loose a");
    folder_.write("kesto_win/b.kls", "loose b");
    archive_ = FileHandle::fromNative(
        CreateFileA("1.aeg", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(archive_.isOpen());
    PackEntry& entry = PackIndex::insert("kesto_win\\a.kls");
    entry.firstSector = 1;
    entry.size = 8;
    entry.archive = archive_;

    ASSERT_EQ(FileLoader::request(defaultLoadOptions(), "kesto_win\\a.kls"), kLoadPending);
    ASSERT_EQ(fetchWithin("kesto_win\\a.kls"), kLoadDone);
    EXPECT_EQ(fetched_, "archived");
    // The loose file exists, but once the index has entries a path missing from it fails unless
    // looseFirst is set.
    EXPECT_EQ(FileLoader::request(defaultLoadOptions(), "kesto_win\\b.kls"), kLoadFailed);
    EXPECT_TRUE(FileLoader::exists("kesto_win\\a.kls"));

    LoadOptions looseFirst = defaultLoadOptions();
    looseFirst.looseFirst = true;
    ASSERT_EQ(FileLoader::request(looseFirst, "kesto_win\\a.kls"), kLoadPending);
    ASSERT_EQ(fetchWithin("kesto_win\\a.kls"), kLoadDone);
    EXPECT_EQ(fetched_, "loose a");
    ASSERT_EQ(FileLoader::request(looseFirst, "kesto_win\\b.kls"), kLoadPending);
    ASSERT_EQ(fetchWithin("kesto_win\\b.kls"), kLoadDone);
    EXPECT_EQ(fetched_, "loose b");
}

TEST_F(FileLoaderTest, ACallerKeepsItsHandleAcrossRequests)
{
    std::string bytes = patternBytes(9000);
    folder_.write("stream.ogg", bytes);
    FileHandle slot;
    std::uint32_t size = 0;
    LoadOptions options;
    // With a slot given, the opened handle is kept there for later requests, and closing it is
    // left to the caller.
    options.handleSlot = &slot;
    options.sizeOut = &size;
    options.firstSector = 0;
    options.sectorCount = 1;
    ASSERT_EQ(FileLoader::request(options, "stream.ogg"), kLoadPending);
    ASSERT_TRUE(slot.isOpen());
    ASSERT_EQ(fetchWithin("stream.ogg"), kLoadDone);
    EXPECT_EQ(fetched_, bytes.substr(0, 2048));

    // Another file takes the name; the kept handle still reads the first one.
    folder_.write("stream.new", "replaced on disk");
    ASSERT_TRUE(MoveFileExA("stream.new", "stream.ogg", MOVEFILE_REPLACE_EXISTING));
    // Sector 4 starts at byte 8192, leaving 9000 - 8192 = 808 bytes of the first file. The
    // replacement is only 16 bytes long, so reopening by name would give another size and no data
    // here.
    options.firstSector = 4;
    ASSERT_EQ(FileLoader::request(options, "stream.ogg"), kLoadPending) << "read through the kept handle";
    FileLoader::cancel("stream.ogg");
    ASSERT_EQ(FileLoader::request(options, "stream.ogg"), kLoadPending) << "cancel left the handle open";
    ASSERT_EQ(fetchWithin("stream.ogg"), kLoadDone);
    EXPECT_EQ(size, 9000u);
    EXPECT_EQ(fetched_, bytes.substr(8192));
    EXPECT_TRUE(slot.close());
}

} // namespace
} // namespace kesto
