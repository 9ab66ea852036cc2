/*
 * Fills output buffers and writes them to disk, checking that the target file changes only when a
 * write has fully succeeded. writeToFile starts the write and pollWrite carries it on; both answer
 * 0 while it runs, 1 when it failed and 2 when it is done. Data goes to a .tmp file beside the
 * target first, so a failed or abandoned write leaves the old content in place and no .tmp behind.
 */
#include "core/output_buffer.h"
#include "platform/compat/testing.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace kesto {
namespace {

class FileWriterTest : public ::testing::Test {
protected:
    FileWriterTest() { folder_.enter(); }

    void fill(OutputBuffer& buffer, const std::string& bytes)
    {
        for (char byte : bytes)
            buffer.put(static_cast<std::uint8_t>(byte));
    }

    test::TempFolder folder_;
};

std::string manyBytes(std::size_t size)
{
    std::string bytes(size, '\0');
    // i / 16384 shifts the letters by one more in each block, so misplaced blocks show: byte 0 is
    // 'a', byte 16384 is 'a' + 4 + 1 = 'f'.
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>('a' + i % 26 + i / 16384);
    return bytes;
}

TEST_F(FileWriterTest, AnEmptyBufferWritesAnEmptyFileAtOnce)
{
    folder_.write("config.kgc", "old settings");
    OutputBuffer buffer;
    // With no blocks to wait for, the call itself finishes and the old settings are replaced by an
    // empty file.
    EXPECT_EQ(buffer.writeToFile("config.kgc"), 2);
    EXPECT_TRUE(folder_.exists("config.kgc"));
    EXPECT_EQ(folder_.read("config.kgc"), "");
    EXPECT_EQ(buffer.pollWrite(), 2);
}

TEST_F(FileWriterTest, BlocksAreWrittenOneByOneAndReplaceTheFileAtTheEnd)
{
    compat::setFileIoMode(compat::FileIoMode::Deferred, 1);
    folder_.write("profiles.kvs", "the old profiles");
    std::string bytes = manyBytes(40000);
    OutputBuffer buffer;
    fill(buffer, bytes);
    EXPECT_EQ(buffer.size(), 40000u);

    int polls = 0;
    int result = buffer.writeToFile("profiles.kvs");
    EXPECT_TRUE(buffer.isLocked());
    // A locked buffer ignores put; otherwise the file would end in '!' and differ from bytes
    // below.
    buffer.put('!');
    // 40000 bytes make blocks of 16384, 16384 and 7232. Each needs two polls, hence 6; the limit
    // of 100 only stops a write that never ends.
    while (result == 0 && polls < 100) {
        EXPECT_EQ(folder_.read("profiles.kvs"), "the old profiles") << "replaced only once complete";
        result = buffer.pollWrite();
        ++polls;
    }
    EXPECT_EQ(result, 2);
    EXPECT_EQ(polls, 6) << "three blocks, each reported incomplete once";
    EXPECT_EQ(folder_.read("profiles.kvs"), bytes);
    EXPECT_FALSE(folder_.exists("profiles.kvs.tmp"));
    EXPECT_EQ(buffer.pollWrite(), 2);

    buffer.clear();
    EXPECT_FALSE(buffer.isLocked());
    EXPECT_EQ(buffer.size(), 0u);
}

TEST_F(FileWriterTest, BlocksHoldSixteenKilobytesEach)
{
    OutputBuffer buffer;
    // One byte more than a block holds, so the second block carries a single byte.
    fill(buffer, manyBytes(16385));
    EXPECT_EQ(buffer.size(), 16385u);
    EXPECT_EQ(buffer.writeToFile("out.bin"), 2) << "written inside the call in the synchronous mode";
    EXPECT_EQ(folder_.read("out.bin"), manyBytes(16385));
}

TEST_F(FileWriterTest, AFailedWriteKeepsTheOldFile)
{
    folder_.write("config.kgc", "keep me");
    compat::setFileIoMode(compat::FileIoMode::Deferred, 0);
    OutputBuffer buffer;
    fill(buffer, manyBytes(20000));
    // The first block starts normally and fails on completion, so writeToFile answers 0 and the
    // poll reports 1. With false, below, the block cannot start and writeToFile answers 1 itself.
    compat::failNextFileIo(1, true);
    EXPECT_EQ(buffer.writeToFile("config.kgc"), 0);
    EXPECT_EQ(buffer.pollWrite(), 1);
    EXPECT_EQ(buffer.pollWrite(), 1) << "the end of a write is final";
    EXPECT_EQ(folder_.read("config.kgc"), "keep me");
    EXPECT_FALSE(folder_.exists("config.kgc.tmp"));

    compat::failNextFileIo(1, false);
    OutputBuffer second;
    fill(second, "x");
    EXPECT_EQ(second.writeToFile("config.kgc"), 1);
    EXPECT_EQ(folder_.read("config.kgc"), "keep me");

    OutputBuffer nowhere;
    EXPECT_EQ(nowhere.writeToFile("no_such_folder\\config.kgc"), 1);
}

TEST_F(FileWriterTest, ClearingDuringAWriteEndsItAndKeepsTheOldFile)
{
    compat::setFileIoMode(compat::FileIoMode::Asynchronous);
    folder_.write("config.kgc", "old");
    OutputBuffer buffer;
    fill(buffer, manyBytes(100000));
    // 100000 bytes need seven blocks and nothing polls in between, so clear() meets an unfinished
    // write.
    buffer.writeToFile("config.kgc");
    buffer.clear();
    EXPECT_EQ(folder_.read("config.kgc"), "old");
    EXPECT_FALSE(folder_.exists("config.kgc.tmp"));
}

} // namespace
} // namespace kesto
