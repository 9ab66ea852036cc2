/*
 * Writes the buffer's blocks one at a time to a temporary file and renames that over the target at
 * the end. writeToFile creates the file and makes the first pollWrite call; the caller then
 * repeats pollWrite until it answers something other than 0. An open file_ is what marks a write
 * as in progress. Once the file is open, each way out leads through finishWrite, which closes it
 * and stores the result that later polls return.
 */
#include "core/output_buffer.h"

#include "platform/compat/win32.h"

namespace kesto {

struct OutputBuffer::BlockWrite {
    HANDLE event = nullptr;
    OVERLAPPED overlapped{};
};

OutputBuffer::OutputBuffer() = default;

OutputBuffer::~OutputBuffer()
{
    clear();
}

void OutputBuffer::abandonWrite()
{
    if (!file_.isOpen())
        return;
    // The system may still be reading the blocks: end the write first.
    DWORD written = 0;
    // TRUE makes the call wait until the cancelled write has really ended; only then may the
    // OVERLAPPED and the blocks be freed.
    if (blockWrite_ && CancelIoEx(file_.native(), &blockWrite_->overlapped))
        GetOverlappedResult(file_.native(), &blockWrite_->overlapped, &written, TRUE);
    finishWrite(false);
}

int OutputBuffer::writeToFile(const char* path)
{
    if (file_.isOpen())
        return 0;
    targetPath_ = path;
    temporaryPath_ = targetPath_ + ".tmp";
    file_ = FileHandle::fromNative(CreateFileA(temporaryPath_.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                               CREATE_ALWAYS,
                                               FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OVERLAPPED | FILE_FLAG_SEQUENTIAL_SCAN,
                                               nullptr));
    if (!file_.isOpen()) {
        writeResult_ = 1;
        return 1;
    }
    // With no blocks allocated, pollWrite's loop would still index block 0, so an empty buffer
    // goes straight to the flush and rename.
    if (size() == 0)
        return finishWrite(true);
    locked_ = true;
    return pollWrite();
}

int OutputBuffer::pollWrite()
{
    if (!file_.isOpen())
        return writeResult_;
    if (!blockWrite_) {
        blockWrite_ = std::make_unique<BlockWrite>();
        blockWrite_->event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        blockWrite_->overlapped.hEvent = blockWrite_->event;
        writeBlock_ = 0;
        writeOffset_ = 0;
    } else {
        DWORD written = 0;
        if (!GetOverlappedResult(file_.native(), &blockWrite_->overlapped, &written, FALSE)) {
            if (GetLastError() == ERROR_IO_INCOMPLETE)
                return 0;
            return finishWrite(false);
        }
        if (written != blockBytes(writeBlock_))
            return finishWrite(false);
        writeOffset_ += written;
        ++writeBlock_;
    }

    for (; writeBlock_ <= currentBlock_; ++writeBlock_) {
        OVERLAPPED& overlapped = blockWrite_->overlapped;
        ResetEvent(blockWrite_->event);
        // An overlapped write takes its position from here, not from the handle: after two full
        // blocks the third starts at 32768.
        overlapped.Offset = static_cast<DWORD>(writeOffset_);
        overlapped.OffsetHigh = static_cast<DWORD>(writeOffset_ >> 32);
        DWORD bytes = blockBytes(writeBlock_);
        DWORD written = 0;
        // A block that completes at once lets the loop go on; a pending one leaves writeBlock_
        // unchanged, so the next poll checks that same block.
        if (!WriteFile(file_.native(), blocks_[writeBlock_].get(), bytes, &written, &overlapped)) {
            if (GetLastError() == ERROR_IO_PENDING)
                return 0;
            return finishWrite(false);
        }
        if (written != bytes)
            return finishWrite(false);
        writeOffset_ += written;
    }
    return finishWrite(true);
}

int OutputBuffer::finishWrite(bool written)
{
    if (blockWrite_ && blockWrite_->event)
        CloseHandle(blockWrite_->event);
    blockWrite_.reset();
    written = written && FlushFileBuffers(file_.native());
    // The file was opened without delete sharing, so the rename or delete below would fail while
    // this handle is open.
    file_.close();
    if (written)
        written = MoveFileExA(temporaryPath_.c_str(), targetPath_.c_str(), MOVEFILE_REPLACE_EXISTING);
    if (!written)
        DeleteFileA(temporaryPath_.c_str());
    writeResult_ = written ? 2 : 1;
    return writeResult_;
}

} // namespace kesto
