#pragma once

#include "core/file_handle.h"

#include <cstdint>

namespace kesto {

// The system's record of one read in progress, kept for reuse.
struct ReadRecord;

// One read of whole 2048-byte sectors, started at the handle's file position
// and polled for completion; it never waits unless asked to.
class AsyncRead {
public:
    AsyncRead() = default;
    AsyncRead(AsyncRead&& other) noexcept;
    AsyncRead& operator=(AsyncRead&& other) noexcept;
    AsyncRead(const AsyncRead&) = delete;
    AsyncRead& operator=(const AsyncRead&) = delete;

    // Starts the read into the buffer; with `advance` the file position moves
    // past the sectors, else it stays. 3 when the read started (or already
    // finished), 1 when it could not be started.
    int start(FileHandle file, std::uint32_t sectorCount, void* buffer, bool advance);
    // True once the read has ended, with the bytes it moved (0 when it failed).
    bool poll(FileHandle file, std::uint32_t& bytes);
    // Asks every 10 ms until the read has ended.
    void wait(FileHandle file);
    // Cancels the read if it is still in progress and waits for its end.
    void cancel(FileHandle file);

    bool failed() const { return failed_; }

private:
    void release();

    std::uint32_t bytesTransferred_ = 0;
    // Held while the read is in progress.
    ReadRecord* record_ = nullptr;
    bool failed_ = false;
};

} // namespace kesto
