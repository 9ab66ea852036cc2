/*
 * Checks that a DecompressJob inflates a blob on a worker and hands the result over exactly once.
 * The order is construct, start, optionally poll isRunning(), then takeOutput(), which passes the
 * allocation to the caller to be freed through raw. A job may also be dropped without being taken,
 * and a bad blob yields null, not an error to catch.
 */
#include "core/array_allocation.h"
#include "core/blob.h"
#include "core/decompress_job.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kesto {
namespace {

std::string makeBlob(std::size_t size, int seed)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 13 + static_cast<std::size_t>(seed) + i / 251) & 0xFF);
    std::string blob;
    EXPECT_TRUE(compressBlob(bytes.data(), bytes.size(), blob));
    return blob;
}

// Inflates the same blob on the calling thread, as the reference for what the worker should
// deliver.
std::string inflated(const std::string& blob)
{
    void* raw = nullptr;
    std::uint32_t size = 0;
    void* output = inflateBlob(blob.data(), static_cast<std::uint32_t>(blob.size()), size, raw);
    std::string bytes(static_cast<const char*>(output), size);
    freeArray(raw);
    return bytes;
}

TEST(DecompressJob, WorkersInflateTheirBlobsWhileTheOwnerPolls)
{
    // All blobs are stored before the first job receives a pointer, so growth of the vector cannot
    // move the data under a worker.
    std::vector<std::string> blobs;
    for (int i = 0; i < 4; ++i)
        blobs.push_back(makeBlob(200000 + 1000 * static_cast<std::size_t>(i), i));
    std::vector<std::unique_ptr<DecompressJob>> jobs;
    for (const std::string& blob : blobs) {
        jobs.push_back(std::make_unique<DecompressJob>(blob.data(), static_cast<std::uint32_t>(blob.size())));
        // The new job is already counted by jobs.size(), hence the - 1: the first expects 200000,
        // the second 201000.
        EXPECT_EQ(jobs.back()->size(), 200000 + 1000 * (jobs.size() - 1)) << "read when the job is made";
        EXPECT_TRUE(jobs.back()->start());
    }
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        while (jobs[i]->isRunning()) {
        }
        void* raw = nullptr;
        std::uint32_t size = 0;
        void* output = jobs[i]->takeOutput(raw, size);
        ASSERT_NE(output, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(output) % 4, 0u);
        EXPECT_EQ(std::string(static_cast<const char*>(output), size), inflated(blobs[i]));
        freeArray(raw);
        EXPECT_EQ(jobs[i]->takeOutput(raw, size), nullptr) << "taken once";
    }
}

TEST(DecompressJob, TakingTheOutputWaitsForTheWorker)
{
    std::string blob = makeBlob(500000, 7);
    DecompressJob job(blob.data(), static_cast<std::uint32_t>(blob.size()));
    // No polling here: takeOutput() itself has to wait, or the comparison would see unfinished
    // data.
    job.start();
    void* raw = nullptr;
    std::uint32_t size = 0;
    void* output = job.takeOutput(raw, size);
    EXPECT_EQ(std::string(static_cast<const char*>(output), size), inflated(blob));
    freeArray(raw);
}

TEST(DecompressJob, AJobDestroyedUntakenJoinsAndFreesItsOutput)
{
    std::string blob = makeBlob(300000, 3);
    {
        // The inner scope destroys the job right after its start, probably while the worker is
        // still busy.
        DecompressJob started(blob.data(), static_cast<std::uint32_t>(blob.size()));
        started.start();
    }
    DecompressJob neverStarted(blob.data(), static_cast<std::uint32_t>(blob.size()));
    EXPECT_FALSE(neverStarted.isRunning());
}

TEST(DecompressJob, ADamagedBlobGivesNoOutput)
{
    // The size field claims 0x7FFFFFFF bytes from a two-byte stream. The length of 6 leaves out
    // the literal's closing zero.
    const char blob[] = "\xFF\xFF\xFF\x7F\x78\x9C";
    DecompressJob job(blob, 6);
    job.start();
    void* raw = nullptr;
    std::uint32_t size = 1;
    EXPECT_EQ(job.takeOutput(raw, size), nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(raw, nullptr);
}

} // namespace
} // namespace kesto
