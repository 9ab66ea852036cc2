#include "core/async_read.h"

#include "core/file_sectors.h"
#include "core/scoped_lock.h"

#include <memory>
#include <utility>
#include <vector>

namespace kesto {
namespace {

// OVERLAPPED records are kept for reuse. Each read gets a new manual-reset
// event, closed when its record comes back. The list has its own critical
// section, taken inside the file loader's.
struct OverlappedList {
    CRITICAL_SECTION lock;
    std::vector<std::unique_ptr<OVERLAPPED>> records;
    std::vector<OVERLAPPED*> free;

    OverlappedList() { InitializeCriticalSection(&lock); }
    ~OverlappedList() { DeleteCriticalSection(&lock); }
};

OverlappedList& overlappedList()
{
    static OverlappedList list;
    return list;
}

OVERLAPPED* takeOverlapped()
{
    OverlappedList& list = overlappedList();
    OVERLAPPED* record = nullptr;
    {
        ScopedLock lock(list.lock);
        if (list.free.empty()) {
            list.records.push_back(std::make_unique<OVERLAPPED>());
            list.free.push_back(list.records.back().get());
        }
        record = list.free.back();
        list.free.pop_back();
    }
    *record = OVERLAPPED{};
    record->hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ResetEvent(record->hEvent);
    return record;
}

void returnOverlapped(OVERLAPPED* record)
{
    CloseHandle(record->hEvent);
    record->hEvent = nullptr;
    OverlappedList& list = overlappedList();
    ScopedLock lock(list.lock);
    list.free.push_back(record);
}

} // namespace

AsyncRead::AsyncRead(AsyncRead&& other) noexcept
    : bytesTransferred_(other.bytesTransferred_),
      overlapped_(std::exchange(other.overlapped_, nullptr)),
      failed_(other.failed_)
{
}

AsyncRead& AsyncRead::operator=(AsyncRead&& other) noexcept
{
    bytesTransferred_ = other.bytesTransferred_;
    overlapped_ = std::exchange(other.overlapped_, nullptr);
    failed_ = other.failed_;
    return *this;
}

void AsyncRead::release()
{
    returnOverlapped(overlapped_);
    overlapped_ = nullptr;
}

int AsyncRead::start(HANDLE file, std::uint32_t sectorCount, void* buffer, bool advance)
{
    bytesTransferred_ = 0;
    failed_ = false;
    if (sectorCount > kMaxSectorsPerRead)
        return 1;
    overlapped_ = takeOverlapped();
    LONG high = 0;
    DWORD low = SetFilePointer(file, 0, &high, FILE_CURRENT);
    overlapped_->Offset = low;
    overlapped_->OffsetHigh = static_cast<DWORD>(high);
    std::uint64_t position = (std::uint64_t{static_cast<DWORD>(high)} << 32) | low;

    DWORD count = sectorCount * kSectorSize;
    DWORD bytes = 0;
    BOOL done = ReadFile(file, buffer, count, &bytes, overlapped_);
    if (!done && GetLastError() != ERROR_IO_PENDING) {
        release();
        return 1;
    }
    if (advance)
        position += count;
    LONG positionHigh = static_cast<LONG>(position >> 32);
    SetFilePointer(file, static_cast<LONG>(position & 0xFFFFFFFFu), &positionHigh, FILE_BEGIN);
    if (done) {
        bytesTransferred_ = bytes;
        release();
    }
    return 3;
}

bool AsyncRead::poll(HANDLE file, std::uint32_t& bytes)
{
    if (overlapped_) {
        DWORD transferred = 0;
        if (GetOverlappedResult(file, overlapped_, &transferred, FALSE)) {
            bytesTransferred_ = transferred;
        } else if (GetLastError() == ERROR_IO_INCOMPLETE) {
            return false;
        } else {
            // A read the system reports as failed has ended too.
            failed_ = true;
            bytesTransferred_ = 0;
        }
        release();
    }
    bytes = bytesTransferred_;
    return true;
}

void AsyncRead::wait(HANDLE file)
{
    std::uint32_t bytes = 0;
    while (!poll(file, bytes))
        Sleep(10);
}

void AsyncRead::cancel(HANDLE file)
{
    if (overlapped_)
        CancelIoEx(file, overlapped_);
    wait(file);
}

} // namespace kesto
