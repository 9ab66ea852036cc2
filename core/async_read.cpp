/*
 * Runs overlapped file reads without blocking the caller. start takes a pooled record, issues the
 * read at the handle's current position and sets the position itself; poll later collects the
 * result and gives the record back. A held record means a read in progress, so the buffer and the
 * file handle must stay valid until poll reports the end. wait and cancel both finish through
 * poll.
 */
#include "core/async_read.h"

#include "core/file_sectors.h"
#include "core/scoped_lock.h"
#include "core/wait_until.h"
#include "platform/compat/win32.h"

#include <memory>
#include <utility>
#include <vector>

namespace kesto {

struct ReadRecord {
    OVERLAPPED overlapped;
};

namespace {

// Read records are kept for reuse. Each read gets a new manual-reset event,
// closed when its record comes back. The list has its own lock, taken inside
// the file loader's.
struct RecordList {
    Lock lock;
    std::vector<std::unique_ptr<ReadRecord>> records;
    std::vector<ReadRecord*> free;
};

RecordList& recordList()
{
    static RecordList list;
    return list;
}

ReadRecord* takeReadRecord()
{
    RecordList& list = recordList();
    ReadRecord* record = nullptr;
    {
        ScopedLock lock(list.lock);
        if (list.free.empty()) {
            // Each record is allocated on its own, so its address stays fixed when the vector
            // grows while the system is still using it.
            list.records.push_back(std::make_unique<ReadRecord>());
            list.free.push_back(list.records.back().get());
        }
        record = list.free.back();
        list.free.pop_back();
    }
    record->overlapped = OVERLAPPED{};
    record->overlapped.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ResetEvent(record->overlapped.hEvent);
    return record;
}

void returnRecord(ReadRecord* record)
{
    CloseHandle(record->overlapped.hEvent);
    record->overlapped.hEvent = nullptr;
    RecordList& list = recordList();
    ScopedLock lock(list.lock);
    list.free.push_back(record);
}

} // namespace

// The system writes to the record during the read, so a move passes only the pointer; the source
// then counts as ended.
AsyncRead::AsyncRead(AsyncRead&& other) noexcept
    : bytesTransferred_(other.bytesTransferred_),
      record_(std::exchange(other.record_, nullptr)),
      failed_(other.failed_)
{
}

AsyncRead& AsyncRead::operator=(AsyncRead&& other) noexcept
{
    bytesTransferred_ = other.bytesTransferred_;
    record_ = std::exchange(other.record_, nullptr);
    failed_ = other.failed_;
    return *this;
}

void AsyncRead::release()
{
    returnRecord(record_);
    record_ = nullptr;
}

int AsyncRead::start(FileHandle file, std::uint32_t sectorCount, void* buffer, bool advance)
{
    bytesTransferred_ = 0;
    failed_ = false;
    if (sectorCount > kMaxSectorsPerRead)
        return 1;
    record_ = takeReadRecord();
    LONG high = 0;
    DWORD low = SetFilePointer(file.native(), 0, &high, FILE_CURRENT);
    record_->overlapped.Offset = low;
    record_->overlapped.OffsetHigh = static_cast<DWORD>(high);
    std::uint64_t position = (std::uint64_t{static_cast<DWORD>(high)} << 32) | low;

    DWORD count = sectorCount * kSectorSize;
    DWORD bytes = 0;
    BOOL done = ReadFile(file.native(), buffer, count, &bytes, &record_->overlapped);
    if (!done && GetLastError() != ERROR_IO_PENDING) {
        release();
        return 1;
    }
    // Moves by the bytes asked for, not those read: 3 sectors from 4096 lead to 10240.
    if (advance)
        position += count;
    // Set in both cases because the read took its offset from the record; without advance this
    // puts the starting position back.
    LONG positionHigh = static_cast<LONG>(position >> 32);
    SetFilePointer(file.native(), static_cast<LONG>(position & 0xFFFFFFFFu), &positionHigh, FILE_BEGIN);
    // A read that finished at once gives its record back here; its byte count is kept for the next
    // poll.
    if (done) {
        bytesTransferred_ = bytes;
        release();
    }
    return 3;
}

bool AsyncRead::poll(FileHandle file, std::uint32_t& bytes)
{
    if (record_) {
        DWORD transferred = 0;
        if (GetOverlappedResult(file.native(), &record_->overlapped, &transferred, FALSE)) {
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

void AsyncRead::wait(FileHandle file)
{
    std::uint32_t bytes = 0;
    auto ended = [&] { return poll(file, bytes); };
    if (!ended())
        waitUntil(ended, 10);
}

void AsyncRead::cancel(FileHandle file)
{
    // Cancelling is only a request, so the wait must follow before the buffer can be reused; the
    // read may still complete normally.
    if (record_)
        CancelIoEx(file.native(), &record_->overlapped);
    wait(file);
}

} // namespace kesto
