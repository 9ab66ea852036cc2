// Blobs are read from disk: every truncation and seeded random mutations of
// valid blobs must inflate or fail without reading or writing outside their
// buffers (the sanitizer build checks each access; the input sits in an
// allocation of exactly its size) and without allocating beyond what the
// stream could fill.

#include "core/array_allocation.h"
#include "core/blob.h"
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
    std::vector<std::string> blobs;
    for (const std::string& bytes : {std::string(), std::string("a"), std::string(5000, 'z'),
                                     std::string("<picture width=\"4\" height=\"4\"/>") + std::string(64, '\x7F')}) {
        std::string blob;
        EXPECT_TRUE(compressBlob(bytes.data(), bytes.size(), blob));
        blobs.push_back(blob);
    }
    return blobs;
}

bool inflateAndCheck(const std::string& bytes)
{
    auto input = std::make_unique<char[]>(bytes.size());
    std::memcpy(input.get(), bytes.data(), bytes.size());
    void* raw = nullptr;
    std::uint32_t size = 0;
    bool complete = false;
    void* output = inflateBlob(input.get(), static_cast<std::uint32_t>(bytes.size()), size, raw, &complete);
    if (output) {
        EXPECT_LE(size, (bytes.size() + 1) * 1032);
    } else {
        EXPECT_EQ(size, 0u);
    }
    freeArray(raw);
    return complete;
}

TEST(BlobFuzz, EveryTruncationFailsCleanly)
{
    for (const std::string& blob : corpus()) {
        EXPECT_TRUE(inflateAndCheck(blob));
        for (std::size_t length = 0; length < blob.size(); ++length)
            EXPECT_FALSE(inflateAndCheck(blob.substr(0, length))) << length;
    }
}

TEST(BlobFuzz, RandomMutationsNeverReachOutside)
{
    std::mt19937 random(20240613);
    for (const std::string& blob : corpus()) {
        for (int round = 0; round < 2000; ++round) {
            std::string bytes = blob;
            int edits = 1 + static_cast<int>(random() % 3);
            for (int e = 0; e < edits; ++e)
                bytes[random() % bytes.size()] = static_cast<char>(random() % 256);
            inflateAndCheck(bytes);
        }
    }
}

// Sizes far beyond what the stream holds, in the size field and wherever
// else a 32-bit field could be read.
TEST(BlobFuzz, ExtremeFieldsNeverAllocateBeyondTheStream)
{
    for (const std::string& blob : corpus())
        test::forEachExtremeField(blob, [](const std::string& bytes) { inflateAndCheck(bytes); });
}

} // namespace
} // namespace kesto
