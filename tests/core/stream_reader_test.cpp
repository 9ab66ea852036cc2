/*
 * Checks a reader that streams a file through a ring of fixed size. fill() brings in data chunk by
 * chunk, readable() shows what has arrived and consume() gives the room back; a helper repeats
 * these steps with random amounts so that wraps fall at varied places. Files lie in a temporary
 * folder, and reads can be deferred or made to fail.
 */
#include "core/file_loader.h"
#include "core/stream_reader.h"
#include "platform/compat/testing.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace kesto {
namespace {

std::string randomBytes(std::size_t size, unsigned seed)
{
    // std::mt19937 gives the same sequence for the same seed on every standard library, so a
    // failure can be repeated.
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random());
    return bytes;
}

// Plays the consumer: fills every step and takes a random number of the
// readable bytes, until the reader is at its end or `limit` bytes are taken.
std::string consume(StreamReader& reader, std::mt19937& random, std::size_t limit = SIZE_MAX)
{
    std::string taken;
    // The step limit turns a reader that never reaches its end into a failed comparison instead of
    // an endless loop.
    for (int step = 0; step < 100000 && !reader.atEnd() && taken.size() < limit; ++step) {
        EXPECT_NE(reader.fill(), kLoadFailed);
        std::uint32_t available = 0;
        const unsigned char* bytes = reader.readable(available);
        // The least of what is readable, a random 0 to 8999 and what is left up to the limit. The
        // loop condition keeps the subtraction from going below zero, and a take of 0 is a valid
        // step.
        auto take = static_cast<std::uint32_t>(std::min<std::size_t>(
            {available, random() % 9000, limit - taken.size()}));
        // The bytes are copied before consume(), because later fills may write over the room it
        // gives back.
        taken.append(reinterpret_cast<const char*>(bytes), take);
        reader.consume(take);
    }
    return taken;
}

class StreamReaderTest : public ::testing::Test {
protected:
    StreamReaderTest() { folder_.enter(); }
    test::TempFolder folder_;
    std::mt19937 random_{7};
};

TEST_F(StreamReaderTest, AStreamLargerThanTheRingArrivesWholeAcrossWraps)
{
    compat::setFileIoMode(compat::FileIoMode::Deferred, 1);
    std::string bytes = randomBytes(200 * 1024 + 123, 1);
    folder_.write("kesto_win/streams/music.ogg", bytes);
    StreamReader reader("kesto_win\\streams\\music.ogg");
    ASSERT_FALSE(reader.isEmpty());
    EXPECT_EQ(reader.fileSize(), bytes.size());
    EXPECT_EQ(consume(reader, random_), bytes);
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(reader.readOffset(), bytes.size());
}

TEST_F(StreamReaderTest, ASlowConsumerLetsTheRingFillWithoutLosingBytes)
{
    std::string bytes = randomBytes(150000, 2);
    folder_.write("slow.ogg", bytes);
    StreamReader reader("slow.ogg");
    // Nothing is consumed here, so fill() has to stop storing once the ring is full, although the
    // file has more to give.
    for (int i = 0; i < 40; ++i)
        reader.fill();
    std::uint32_t available = 0;
    reader.readable(available);
    EXPECT_EQ(available, StreamReader::kRingSize) << "the ring is full and nothing was overwritten";
    EXPECT_EQ(consume(reader, random_), bytes);
}

TEST_F(StreamReaderTest, RewindReadsFromTheStartAgain)
{
    std::string bytes = randomBytes(100000, 3);
    folder_.write("loop.ogg", bytes);
    StreamReader reader("loop.ogg");
    // Stops 30,000 bytes before the end, so the rewind happens in the middle of the stream.
    EXPECT_EQ(consume(reader, random_, 70000), bytes.substr(0, 70000));
    reader.rewind();
    EXPECT_EQ(reader.readOffset(), 0u);
    EXPECT_EQ(consume(reader, random_), bytes);

    // A file that fits in the ring is read again from the ring.
    std::string small = randomBytes(30000, 4);
    folder_.write("short.ogg", small);
    StreamReader shortReader("short.ogg");
    EXPECT_EQ(consume(shortReader, random_), small);
    // With the file emptied on disk, the 30,000 bytes expected below can come only from the ring.
    folder_.write("short.ogg", "");
    shortReader.rewind();
    EXPECT_EQ(consume(shortReader, random_), small);
}

TEST_F(StreamReaderTest, MissingFilesAndFailedReadsEndTheStream)
{
    StreamReader missing("none.ogg");
    EXPECT_TRUE(missing.isEmpty());
    EXPECT_EQ(missing.fill(), kLoadFailed);
    // Starts at 1 to show that readable() sets it to 0 for an empty reader.
    std::uint32_t available = 1;
    EXPECT_EQ(missing.readable(available), nullptr);
    EXPECT_EQ(available, 0u);

    std::string bytes = randomBytes(50000, 5);
    folder_.write("broken.ogg", bytes);
    StreamReader reader("broken.ogg");
    EXPECT_EQ(reader.fill(), kLoadDone);
    // The second chunk still arrives after the failure is armed, and the third one fails. The two
    // chunks already in the ring stay readable.
    compat::failNextFileIo(1, true);
    EXPECT_EQ(reader.fill(), kLoadDone);
    EXPECT_EQ(reader.fill(), kLoadFailed) << "the failed chunk ends the stream";
    // The helper expects no fill to fail, so the failure must be returned once and not again by
    // later fills.
    std::string taken = consume(reader, random_);
    EXPECT_EQ(taken, bytes.substr(0, StreamReader::kChunkSize * 2));
    EXPECT_TRUE(reader.atEnd());
}

} // namespace
} // namespace kesto
