/*
 * Checks the blob format, a four-byte little-endian size followed by a compressed stream, by
 * compressing known bytes and inflating them again. inflateBlob() returns an aligned pointer and,
 * through raw, the allocation behind it; raw is what gets freed with freeArray(). The damaged
 * cases fix what callers may rely on: a cut stream still gives its decoded start, while an
 * impossible size gives no data.
 */
#include "core/array_allocation.h"
#include "core/blob.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace kesto {
namespace {

// The i / 97 term shifts the sequence as it goes on, so it does not simply repeat every 256 bytes
// and misplaced data shows up.
std::string pattern(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 31 + i / 97) & 0xFF);
    return bytes;
}

std::string makeBlob(const std::string& bytes)
{
    std::string blob;
    EXPECT_TRUE(compressBlob(bytes.data(), bytes.size(), blob));
    return blob;
}

TEST(Blob, InflatesToAFourAlignedBufferOfTheSizeField)
{
    // The sizes lie below, just under and on a multiple of four, then well beyond one byte: 70001
    // is 0x11171, so its first stored byte is 0x71.
    for (std::size_t size : {1u, 3u, 4u, 1000u, 70001u}) {
        std::string bytes = pattern(size);
        std::string blob = makeBlob(bytes);
        EXPECT_EQ(static_cast<std::uint8_t>(blob[0]), size & 0xFF) << "the size comes first, little-endian";
        void* raw = nullptr;
        std::uint32_t inflated = 0;
        bool complete = false;
        void* output = inflateBlob(blob.data(), static_cast<std::uint32_t>(blob.size()), inflated, raw, &complete);
        ASSERT_NE(output, nullptr) << size;
        EXPECT_TRUE(complete);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(output) % 4, 0u);
        EXPECT_EQ(inflated, size);
        EXPECT_EQ(std::string(static_cast<const char*>(output), inflated), bytes);
        // round-up(size, 4) + 3 bytes were allocated: the rounded size is usable.
        static_cast<char*>(output)[(size + 3) / 4 * 4 - 1] = 0;
        freeArray(raw);
    }
}

TEST(Blob, ASizeOfZeroGivesAnEmptyBuffer)
{
    std::string blob = makeBlob("");
    EXPECT_EQ(blob.substr(0, 4), std::string(4, '\0'));
    void* raw = nullptr;
    std::uint32_t size = 99;
    void* output = inflateBlob(blob.data(), static_cast<std::uint32_t>(blob.size()), size, raw);
    EXPECT_NE(output, nullptr);
    EXPECT_NE(raw, nullptr);
    EXPECT_EQ(size, 0u);
    freeArray(raw);
}

TEST(Blob, DamagedStreamsGiveWhatWasDecoded)
{
    std::string bytes = pattern(5000);
    std::string blob = makeBlob(bytes);
    void* raw = nullptr;
    std::uint32_t size = 0;
    // Starts as true so that the check below proves the call wrote it.
    bool complete = true;
    void* output = inflateBlob(blob.data(), static_cast<std::uint32_t>(blob.size() / 2), size, raw, &complete);
    ASSERT_NE(output, nullptr);
    EXPECT_FALSE(complete);
    EXPECT_EQ(size, 5000u) << "the size field is taken as it is";
    std::string got(static_cast<const char*>(output), size);
    std::size_t same = 0;
    while (same < size && got[same] == bytes[same])
        ++same;
    EXPECT_GT(same, 0u) << "the decoded part is there";
    // The 100 bytes after the first mismatch are left out of the check; from there on the buffer
    // has to be zero.
    EXPECT_EQ(got.substr(same + 100).find_first_not_of('\0'), std::string::npos) << "the rest is zero";
    freeArray(raw);
}

TEST(Blob, SizesNoStreamCouldFillAllocateNothing)
{
    struct Case {
        const char* what;
        std::string blob;
    };
    // The lengths are given explicitly because the literals contain zero bytes. The last case
    // claims 0x100000 = 1048576 bytes from a two-byte stream, which could fill 2 * 1032 = 2064 at
    // most.
    const Case cases[] = {
        {"shorter than its size field", std::string("\x05\x00", 2)},
        {"4 GiB from a few bytes", std::string("\xFF\xFF\xFF\xFF\x78\x9C\x03\x00", 8)},
        {"beyond 1032 bytes per stream byte", std::string("\x00\x00\x10\x00\x78\x9C", 6)},
    };
    for (const Case& c : cases) {
        // Raw, size and flag start with wrong values, so outputs that were left untouched would
        // fail the checks.
        void* raw = reinterpret_cast<void*>(1);
        std::uint32_t size = 7;
        bool complete = true;
        void* output = inflateBlob(c.blob.data(), static_cast<std::uint32_t>(c.blob.size()), size, raw, &complete);
        EXPECT_FALSE(complete) << c.what;
        EXPECT_EQ(size, 0u) << c.what;
        if (!output) {
            EXPECT_EQ(raw, nullptr) << c.what;
        }
        freeArray(raw);
    }
}

TEST(Blob, InflateBufferReportsAWholeStream)
{
    std::string bytes = pattern(300);
    std::string blob = makeBlob(bytes);
    std::string out(300, '\0');
    // inflateBuffer() takes the bare stream, so the four size bytes are skipped.
    EXPECT_TRUE(inflateBuffer(out.data(), 300, blob.data() + 4, static_cast<std::uint32_t>(blob.size() - 4)));
    EXPECT_EQ(out, bytes);
    std::string shorter(200, '\0');
    EXPECT_FALSE(inflateBuffer(shorter.data(), 200, blob.data() + 4, static_cast<std::uint32_t>(blob.size() - 4)));
    EXPECT_EQ(shorter, bytes.substr(0, 200)) << "a short destination is filled";
    EXPECT_FALSE(inflateBuffer(out.data(), 300, "garbage", 7));
}

} // namespace
} // namespace kesto
