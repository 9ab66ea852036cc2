/*
 * Streams a file through a ring buffer, with at most one load request outstanding. The constructor
 * asks for the first chunk; after that the owner calls fill repeatedly to collect a finished chunk
 * and request the next, and takes data out with readable followed by consume. produced_ counts the
 * file bytes that have landed, while consumedBase_ is the file offset that ringStart_ stands for
 * on the reader's current lap.
 */
#include "core/stream_reader.h"

#include "core/array_allocation.h"
#include "core/file_loader.h"
#include "core/file_sectors.h"

#include <algorithm>

namespace kesto {

StreamReader::StreamReader(const char* path) : path_(path)
{
    ringRaw_ = allocateArray(kRingSize + 3);
    if (!ringRaw_)
        return;
    auto address = reinterpret_cast<std::uintptr_t>(ringRaw_);
    // Rounds up to a multiple of 4, which is what the three extra bytes are for: an address with
    // remainder 1 moves by 3, one with remainder 0 stays.
    ringStart_ = static_cast<unsigned char*>(ringRaw_) + ((4 - address % 4) % 4);
    ringEnd_ = ringStart_ + kRingSize;
    readPosition_ = ringStart_;
    writePosition_ = ringStart_;
    if (!requestChunk(kChunkSize)) {
        freeArray(ringRaw_);
        ringRaw_ = nullptr;
    }
}

StreamReader::~StreamReader()
{
    // The pending request has the ring as its target, so it is cancelled before the ring is freed.
    if (pendingSize_)
        FileLoader::cancel(path_.c_str());
    freeArray(ringRaw_);
    handleSlot_.close();
}

bool StreamReader::requestChunk(std::uint32_t bytes)
{
    std::uint32_t sectors = sectorsOf(bytes);
    LoadOptions options;
    options.sizeOut = &fileSize_;
    options.firstSector = static_cast<std::int32_t>(produced_ / kSectorSize);
    options.sectorCount = static_cast<std::int32_t>(sectors);
    options.buffer = writePosition_;
    options.handleSlot = &handleSlot_;
    options.queueMode = startAtOnce ? 2 : 0;
    if (FileLoader::request(options, path_.c_str()) != kLoadPending)
        return false;
    pendingSize_ = sectors * kSectorSize;
    return true;
}

std::uint64_t StreamReader::readOffset() const
{
    return consumedBase_ + static_cast<std::uint64_t>(readPosition_ - ringStart_);
}

int StreamReader::fill()
{
    if (isEmpty())
        return kLoadFailed;
    if (pendingSize_) {
        std::uint32_t received = 0;
        int result = FileLoader::fetch(path_.c_str(), nullptr, nullptr, &received);
        if (result == kLoadPending)
            return result;
        pendingSize_ = 0;
        if (result != kLoadDone) {
            // Cutting the size to what has arrived makes later calls to fill report done without a
            // new request, while the bytes already landed stay readable.
            fileSize_ = static_cast<std::uint32_t>(produced_);
            return kLoadFailed;
        }
        received = std::min<std::uint32_t>(received, static_cast<std::uint32_t>(ringEnd_ - writePosition_));
        produced_ += received;
        writePosition_ += received;
        // At the end of the file the writer stays at ringEnd_, so that readable still sees the
        // last bytes as lying before it.
        if (writePosition_ == ringEnd_ && produced_ < fileSize_)
            writePosition_ = ringStart_;
        // Equal positions mean either an empty or a full ring; having just received bytes tells
        // that it is full.
        if (received > 0 && writePosition_ == readPosition_)
            full_ = true;
    }

    if (full_ || produced_ >= fileSize_)
        return kLoadDone;
    std::uint64_t remaining = fileSize_ - produced_;
    std::uint32_t space = 0;
    if (writePosition_ < readPosition_) {
        // A gap smaller than a chunk is used only for the file's last bytes.
        auto gap = static_cast<std::uint32_t>(readPosition_ - writePosition_);
        if (gap >= kChunkSize || gap >= std::uint64_t{sectorsOf(static_cast<std::uint32_t>(remaining))} * kSectorSize)
            space = gap;
    } else {
        // A request fills one contiguous stretch, so it stops at the ring's end even when there is
        // free room at the start.
        space = static_cast<std::uint32_t>(ringEnd_ - writePosition_);
    }
    if (space == 0)
        return kLoadDone;
    auto bytes = static_cast<std::uint32_t>(std::min<std::uint64_t>({space, kChunkSize, remaining}));
    return requestChunk(bytes) ? kLoadDone : kLoadFailed;
}

void StreamReader::rewind()
{
    if (isEmpty() || readOffset() == 0)
        return;
    // A file that fits in the ring never wraps, so its bytes are still in place and a pending
    // request can go on undisturbed.
    if (fileSize_ <= kRingSize) {
        readPosition_ = ringStart_;
        full_ = false;
        return;
    }
    if (pendingSize_) {
        FileLoader::cancel(path_.c_str());
        pendingSize_ = 0;
    }
    readPosition_ = ringStart_;
    writePosition_ = ringStart_;
    consumedBase_ = 0;
    produced_ = 0;
    full_ = false;
}

const unsigned char* StreamReader::readable(std::uint32_t& bytes) const
{
    bytes = 0;
    if (isEmpty())
        return nullptr;
    // When the data wraps, only the part up to the ring's end is offered; the rest follows once
    // consume has moved the reader to the start.
    const unsigned char* limit = full_ || writePosition_ < readPosition_ ? ringEnd_ : writePosition_;
    bytes = static_cast<std::uint32_t>(limit - readPosition_);
    return readPosition_;
}

void StreamReader::consume(std::uint32_t bytes)
{
    std::uint32_t available = 0;
    readable(available);
    bytes = std::min(bytes, available);
    if (bytes == 0)
        return;
    readPosition_ += bytes;
    full_ = false;
    // The reader wraps only if the file continues past this lap. Otherwise it stays at ringEnd_
    // beside the writer, since moving it to the start would offer old bytes again.
    if (readPosition_ == ringEnd_ && consumedBase_ + kRingSize < fileSize_) {
        readPosition_ = ringStart_;
        consumedBase_ += kRingSize;
    }
}

} // namespace kesto
