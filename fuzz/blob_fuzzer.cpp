// Compressed blobs: whatever the size field claims, the output is allocated
// only as far as the stream could fill it, and a blob that inflates whole
// compresses and inflates back to the same bytes.

#include "core/array_allocation.h"
#include "core/blob.h"
#include "fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "blob_fuzzer: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kesto;
    if (size > fuzz::kMaxInputBytes)
        return -1;
    void* raw = nullptr;
    std::uint32_t outputSize = 0;
    bool complete = false;
    void* output = inflateBlob(data, static_cast<std::uint32_t>(size), outputSize, raw, &complete);
    check(output || outputSize == 0, "no output but a size");
    check(outputSize <= (size + 1) * 1032, "an output beyond what the stream could fill");
    if (complete) {
        std::string again;
        check(compressBlob(output, outputSize, again), "an inflated blob does not compress");
        void* againRaw = nullptr;
        std::uint32_t againSize = 0;
        bool againComplete = false;
        void* againOutput =
            inflateBlob(again.data(), static_cast<std::uint32_t>(again.size()), againSize, againRaw, &againComplete);
        check(againComplete && againSize == outputSize && std::memcmp(againOutput, output, outputSize) == 0,
              "a blob does not inflate to what was compressed");
        freeArray(againRaw);
    }
    freeArray(raw);
    return 0;
}
