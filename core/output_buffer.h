#pragma once

#include "core/file_handle.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kesto {

// A growable byte buffer of 16384-byte blocks that are never moved, written to
// disk block by block with an overlapped write. Writes replace a file only
// once all of it is on disk: the bytes go to a temporary file beside it,
// which is flushed and then renamed over the old one.
class OutputBuffer {
public:
    static constexpr std::size_t kBlockSize = 16384;

    OutputBuffer();
    // Ends a write still in progress (the old file stays) and frees the blocks.
    ~OutputBuffer();

    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;

    // Appends a byte; ignored once the buffer is locked for writing.
    void put(std::uint8_t byte);
    // Appends one 16-bit unit as UTF-8 in one to three bytes; each unit of a
    // surrogate pair is encoded on its own.
    void putUtf8(char16_t unit);
    // Ends a write in progress and frees every block; the buffer is empty and
    // unlocked again.
    void clear();

    // Starts writing the buffer to the path and locks it. 1 when the file
    // cannot be created; 2 when the buffer is empty (an empty file is written)
    // or the write finished at once; 0 while it is in progress.
    int writeToFile(const char* path);
    // Continues the write: 0 while it is in progress; 2 once the file has been
    // replaced; 1 when the write failed (the old file is kept). A result other
    // than 0 is final.
    int pollWrite();

    std::size_t size() const;
    bool isLocked() const { return locked_; }

    // The blocks in order, each holding kBlockSize bytes except the last.
    std::size_t blockCount() const { return blocks_.empty() ? 0 : currentBlock_ + 1; }
    std::uint8_t* block(std::size_t index) { return blocks_[index].get(); }
    const std::uint8_t* block(std::size_t index) const { return blocks_[index].get(); }
    // The bytes used in the block.
    std::uint32_t blockBytes(std::size_t index) const;
    // Every block's bytes in order, as one text.
    std::string joined() const;

private:
    // The system's record of the block being written.
    struct BlockWrite;

    // Ends a write in progress; the old file stays.
    void abandonWrite();
    int finishWrite(bool written);

    std::vector<std::unique_ptr<std::uint8_t[]>> blocks_;
    std::size_t currentBlock_ = 0;
    std::size_t usedBytes_ = 0;
    bool locked_ = false;

    // The write to disk.
    FileHandle file_;
    // From the first block written until the write ends.
    std::unique_ptr<BlockWrite> blockWrite_;
    std::size_t writeBlock_ = 0;
    std::uint64_t writeOffset_ = 0;
    std::string targetPath_;
    std::string temporaryPath_;
    int writeResult_ = 2;
};

} // namespace kesto
