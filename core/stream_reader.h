#pragma once

#include "core/file_handle.h"

#include <cstdint>
#include <string>

namespace kesto {

// Reads one file ahead of its consumer (a music stream) through file
// requests, chunk by chunk, into a ring of 64 KB. The consumer takes the bytes
// at the read position in contiguous pieces; fill is called every tick to
// complete the pending chunk and ask for the next one.
class StreamReader {
public:
    static constexpr std::uint32_t kRingSize = 65536;
    // 10922 bytes rounded up to whole sectors.
    static constexpr std::uint32_t kChunkSize = 12288;

    // Keeps the path and requests the first chunk. When that request fails the
    // reader stays empty.
    explicit StreamReader(const char* path);
    ~StreamReader();

    StreamReader(const StreamReader&) = delete;
    StreamReader& operator=(const StreamReader&) = delete;

    // Completes the pending chunk when its read is done and requests the next
    // one while the ring has room and the file has more. 3 while the pending
    // chunk is still being read; 1 when the reader is empty or a read failed
    // (the stream then ends after the bytes already read); else 4.
    int fill();
    // Goes back to the start of the file: when the whole file fits in the
    // ring its bytes are read again from there, otherwise the ring is emptied
    // and the next fill reads from offset 0.
    void rewind();

    // The bytes the consumer can take in one piece at the read position.
    const unsigned char* readable(std::uint32_t& bytes) const;
    // Takes bytes (at most the readable ones) and moves the read position on,
    // back to the ring's start at its end while the file has more.
    void consume(std::uint32_t bytes);

    bool isEmpty() const { return ringRaw_ == nullptr; }
    std::uint32_t fileSize() const { return fileSize_; }
    // The file offset of the next byte the consumer takes.
    std::uint64_t readOffset() const;
    // Every byte of the file has been taken.
    bool atEnd() const { return !isEmpty() && readOffset() >= fileSize_; }

    // While set, chunk requests start at once, beyond the limit of reads in flight.
    bool startAtOnce = false;

private:
    bool requestChunk(std::uint32_t bytes);

    std::string path_;
    FileHandle handleSlot_;
    std::uint32_t fileSize_ = 0;
    void* ringRaw_ = nullptr;
    unsigned char* ringStart_ = nullptr;
    unsigned char* ringEnd_ = nullptr;
    unsigned char* readPosition_ = nullptr;
    unsigned char* writePosition_ = nullptr;
    // Whole sectors of the chunk being read; 0 when none is.
    std::uint32_t pendingSize_ = 0;
    // The write position has caught up with the read position.
    bool full_ = false;
    // The file offset of the ring's start on the read position's lap.
    std::uint64_t consumedBase_ = 0;
    // The file offset just past the bytes buffered (of the write position).
    std::uint64_t produced_ = 0;
};

} // namespace kesto
