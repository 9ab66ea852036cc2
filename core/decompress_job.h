#pragma once

#include "core/thread.h"

#include <cstdint>

namespace kesto {

// Inflates one blob on a thread of its own, so that a tick never waits for
// decompression. The owner starts it, polls isRunning each tick until it
// reports false, then takes the output. The blob must stay in place, and
// neither the blob nor the output may be touched, until then.
class DecompressJob : public Thread {
public:
    // Reads the size and allocates the output as inflateBlob does; the thread
    // is created suspended.
    DecompressJob(const void* blob, std::uint32_t length);
    // Waits for a started thread; frees an output that was not taken.
    ~DecompressJob() override;

    // Waits for the thread, then hands the output over: the 4-aligned bytes
    // are answered, the raw allocation (freed with freeArray) and the size go
    // out. Null when there is no output or it was taken already.
    void* takeOutput(void*& raw, std::uint32_t& size);

    std::uint32_t size() const { return size_; }

protected:
    void run() override;

private:
    const std::uint8_t* blob_;
    std::uint32_t length_;
    std::uint32_t size_ = 0;
    void* raw_ = nullptr;
    void* output_ = nullptr;
};

} // namespace kesto
