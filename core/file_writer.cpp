#include "core/output_buffer.h"

namespace kesto {

int OutputBuffer::writeToFile(const char* path)
{
    if (file_ != INVALID_HANDLE_VALUE)
        return 0;
    targetPath_ = path;
    temporaryPath_ = targetPath_ + ".tmp";
    file_ = CreateFileA(temporaryPath_.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OVERLAPPED | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file_ == INVALID_HANDLE_VALUE) {
        writeResult_ = 1;
        return 1;
    }
    if (size() == 0)
        return finishWrite(true);
    locked_ = true;
    return pollWrite();
}

int OutputBuffer::pollWrite()
{
    if (file_ == INVALID_HANDLE_VALUE)
        return writeResult_;
    if (!event_) {
        event_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        overlapped_ = OVERLAPPED{};
        overlapped_.hEvent = event_;
        writeBlock_ = 0;
        writeOffset_ = 0;
    } else {
        DWORD written = 0;
        if (!GetOverlappedResult(file_, &overlapped_, &written, FALSE)) {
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
        ResetEvent(event_);
        overlapped_.Offset = static_cast<DWORD>(writeOffset_);
        overlapped_.OffsetHigh = static_cast<DWORD>(writeOffset_ >> 32);
        DWORD bytes = blockBytes(writeBlock_);
        DWORD written = 0;
        if (!WriteFile(file_, blocks_[writeBlock_].get(), bytes, &written, &overlapped_)) {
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
    if (event_)
        CloseHandle(event_);
    event_ = nullptr;
    written = written && FlushFileBuffers(file_);
    CloseHandle(file_);
    file_ = INVALID_HANDLE_VALUE;
    if (written)
        written = MoveFileExA(temporaryPath_.c_str(), targetPath_.c_str(), MOVEFILE_REPLACE_EXISTING);
    if (!written)
        DeleteFileA(temporaryPath_.c_str());
    writeResult_ = written ? 2 : 1;
    return writeResult_;
}

} // namespace kesto
