/*
 * Allocates the output on the constructing thread and leaves only the decoding to the worker; join
 * comes before the output is freed or handed over.
 */
#include "core/decompress_job.h"

#include "core/array_allocation.h"
#include "core/blob.h"

namespace kesto {

DecompressJob::DecompressJob(const void* blob, std::uint32_t length)
    : blob_(static_cast<const std::uint8_t*>(blob)), length_(length)
{
    output_ = allocateBlobOutput(blob, length, size_, raw_);
}

DecompressJob::~DecompressJob()
{
    // run may still be writing to the output, so the thread must end before the memory goes.
    join();
    freeArray(raw_);
}

void DecompressJob::run()
{
    if (output_ && length_ >= 4)
        inflateBuffer(output_, size_, blob_ + 4, length_ - 4);
}

void* DecompressJob::takeOutput(void*& raw, std::uint32_t& size)
{
    join();
    raw = raw_;
    size = size_;
    void* output = output_;
    raw_ = nullptr;
    output_ = nullptr;
    size_ = 0;
    return output;
}

} // namespace kesto
