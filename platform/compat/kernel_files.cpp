/*
 * Provides the Win32 file calls on top of POSIX descriptors. CreateFileA puts an open regular file
 * behind a handle; reads and writes share one path that splits by whether the handle was opened
 * for overlapped access. An overlapped operation that does not finish inside the call stays in the
 * file's pending map, keyed by the address of its OVERLAPPED record, until GetOverlappedResult
 * collects it. Completion, cancelling and collecting meet on the file's mutex. Process-wide
 * settings choose when overlapped work completes and can inject failures into reads and writes.
 */
#include "platform/compat/file_io_worker.h"
#include "platform/compat/file_object.h"
#include "platform/compat/paths.h"
#include "platform/compat/testing.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace compat {
namespace {

// incompletePolls counts for Deferred mode only, while failuresLeft is shared by all handles,
// overlapped or not. failAtCompletion makes a difference only on overlapped handles.
struct FileIoSettings {
    FileIoMode mode = FileIoMode::Synchronous;
    int incompletePolls = 0;
    int failuresLeft = 0;
    bool failAtCompletion = false;
};

FileIoSettings& fileIoSettings()
{
    static FileIoSettings settings;
    return settings;
}

} // namespace

void setFileIoMode(FileIoMode mode, int incompletePolls)
{
    fileIoSettings().mode = mode;
    fileIoSettings().incompletePolls = incompletePolls > 0 ? incompletePolls : 0;
}

void failNextFileIo(int count, bool atCompletion)
{
    fileIoSettings().failuresLeft = count;
    fileIoSettings().failAtCompletion = atCompletion;
}

} // namespace compat

namespace compat::kernel {
namespace {

// The status an OVERLAPPED record shows while its operation is in progress.
constexpr ULONG_PTR kStatusPending = 0x103;

// The caller supplies the meaning of ENOENT, because it is a missing file for open but a missing
// parent folder for mkdir. Unlisted errors become ERROR_ACCESS_DENIED.
DWORD errorFromErrno(int error, DWORD notFound)
{
    switch (error) {
    case ENOENT:
        return notFound;
    case ENOTDIR:
    case ENAMETOOLONG:
        return ERROR_PATH_NOT_FOUND;
    case EEXIST:
        return ERROR_ALREADY_EXISTS;
    case ENOSPC:
        return ERROR_DISK_FULL;
    default:
        return ERROR_ACCESS_DENIED;
    }
}

std::uint64_t offsetOf(const OVERLAPPED* overlapped)
{
    // The high half is widened before the shift: OffsetHigh 1 and Offset 0x10 give 0x100000010.
    return (std::uint64_t{overlapped->OffsetHigh} << 32) | overlapped->Offset;
}

bool takeInjectedFailure(bool& atCompletion)
{
    FileIoSettings& settings = compat::fileIoSettings();
    if (settings.failuresLeft <= 0)
        return false;
    --settings.failuresLeft;
    atCompletion = settings.failAtCompletion;
    return true;
}

// Each failure sets the last error here, so callers only have to return their own failure value.
std::optional<std::string> hostPathOf(LPCSTR path)
{
    if (!path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return std::nullopt;
    }
    std::optional<std::string> host = compat::toHostPath(path);
    if (!host)
        SetLastError(ERROR_PATH_NOT_FOUND);
    return host;
}

// The byte count is stored on failure too, so a transfer that broke off halfway still reports how
// far it got. Success leaves the last error untouched.
BOOL answer(const IoOutcome& outcome, LPDWORD bytes)
{
    if (bytes)
        *bytes = outcome.bytes;
    if (outcome.error != ERROR_SUCCESS) {
        SetLastError(outcome.error);
        return FALSE;
    }
    return TRUE;
}

// FALSE with ERROR_IO_PENDING means the operation was started, not that it failed; its result
// comes from GetOverlappedResult.
BOOL answerPending(OVERLAPPED* overlapped)
{
    overlapped->Internal = kStatusPending;
    SetLastError(ERROR_IO_PENDING);
    return FALSE;
}

// Starts a read (readBuffer) or write (writeBuffer) on a handle opened for
// overlapped access, completing it as the file mode says.
BOOL issueOverlapped(const std::shared_ptr<FileObject>& file, OVERLAPPED* overlapped, void* readBuffer,
                     const void* writeBuffer, DWORD count, LPDWORD bytes)
{
    if (!overlapped) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::shared_ptr<EventObject> event;
    if (overlapped->hEvent) {
        event = findHandleOf<EventObject>(overlapped->hEvent);
        if (!event)
            return FALSE;
        // The reset has to precede the start of the work; done later, it could wipe out the signal
        // of an operation that had already finished.
        event->reset();
    }
    std::uint64_t offset = offsetOf(overlapped);
    std::unique_lock lock(file->mutex);
    // The record's address is the map key, so a record cannot be used again until its previous
    // result has been collected.
    if (file->pending.count(overlapped)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }

    const FileIoSettings& settings = compat::fileIoSettings();
    int polls = settings.mode == FileIoMode::Deferred ? settings.incompletePolls : 0;
    bool atCompletion = false;
    if (takeInjectedFailure(atCompletion)) {
        DWORD error = readBuffer ? ERROR_READ_FAULT : ERROR_WRITE_FAULT;
        if (!atCompletion) {
            SetLastError(error);
            return FALSE;
        }
        // The operation appears to start normally. The entry is already done and carries the
        // fault, which GetOverlappedResult reports once the polls are used up.
        file->pending[overlapped] = PendingIo{true, error, 0, polls, event};
        lock.unlock();
        if (event)
            event->set();
        return answerPending(overlapped);
    }

    if (settings.mode == FileIoMode::Asynchronous) {
        // The entry must exist before the job is queued, because complete ignores a key it cannot
        // find. The lock is released first since complete takes the same mutex.
        file->pending[overlapped] = PendingIo{false, ERROR_SUCCESS, 0, 0, event};
        lock.unlock();
        queueIo(IoJob{file, overlapped, readBuffer, writeBuffer, count, offset});
        return answerPending(overlapped);
    }

    IoOutcome outcome = readBuffer ? overlappedReadAt(file->descriptor, readBuffer, count, offset)
                                   : writeAt(file->descriptor, writeBuffer, count, offset);
    // The transfer has already happened; only the report is held back. The event is set now, even
    // though non-waiting calls may still be told the operation is incomplete.
    if (settings.mode == FileIoMode::Deferred) {
        file->pending[overlapped] = PendingIo{true, outcome.error, outcome.bytes, polls, event};
        lock.unlock();
        if (event)
            event->set();
        return answerPending(overlapped);
    }
    lock.unlock();
    // No pending entry is made on this path, so a later GetOverlappedResult reads the outcome from
    // these two fields.
    overlapped->Internal = outcome.error;
    overlapped->InternalHigh = outcome.bytes;
    if (event)
        event->set();
    return answer(outcome, bytes);
}

// A read or write on a handle opened for ordinary access: done inside the
// call, at the record's offset when there is one, else at the file position.
BOOL transferAtOnce(FileObject& file, OVERLAPPED* overlapped, void* readBuffer, const void* writeBuffer,
                    DWORD count, LPDWORD bytes)
{
    bool atCompletion = false;
    // There is no later completion on an ordinary handle, so an injected failure is reported at
    // once whatever atCompletion says.
    if (takeInjectedFailure(atCompletion)) {
        SetLastError(readBuffer ? ERROR_READ_FAULT : ERROR_WRITE_FAULT);
        return FALSE;
    }
    std::uint64_t offset = overlapped ? offsetOf(overlapped) : file.position;
    IoOutcome outcome = readBuffer ? readAt(file.descriptor, readBuffer, count, offset)
                                   : writeAt(file.descriptor, writeBuffer, count, offset);
    // The position also follows transfers that bring their own offset: 20 bytes moved at offset
    // 100 leave it at 120. After an error it advances by the bytes that did get through.
    file.position = offset + outcome.bytes;
    if (overlapped) {
        overlapped->Internal = outcome.error;
        overlapped->InternalHigh = outcome.bytes;
        if (overlapped->hEvent)
            SetEvent(overlapped->hEvent);
    }
    return answer(outcome, bytes);
}

BOOL transfer(HANDLE handle, OVERLAPPED* overlapped, void* readBuffer, const void* writeBuffer, DWORD count,
              LPDWORD bytes)
{
    // Cleared first, so that a bad handle or a pending operation leaves 0 rather than an old
    // value.
    if (bytes)
        *bytes = 0;
    std::shared_ptr<FileObject> file = findHandleOf<FileObject>(handle);
    if (!file)
        return FALSE;
    if (file->overlapped)
        return issueOverlapped(file, overlapped, readBuffer, writeBuffer, count, bytes);
    return transferAtOnce(*file, overlapped, readBuffer, writeBuffer, count, bytes);
}

} // namespace

FileObject::~FileObject()
{
    // Runs when the last shared_ptr goes, so a call that still holds the object keeps the
    // descriptor open after its handle is closed.
    close(descriptor);
}

void FileObject::onClose()
{
    // A null key matches every operation, so closing waits until none on this file is still
    // running.
    cancel(nullptr);
}

void FileObject::complete(OVERLAPPED* key, DWORD error, DWORD bytes)
{
    // Copied out under the lock, because GetOverlappedResult may erase the entry as soon as the
    // mutex is free.
    std::shared_ptr<EventObject> event;
    {
        std::lock_guard lock(mutex);
        auto it = pending.find(key);
        if (it == pending.end())
            return;
        it->second.done = true;
        it->second.error = error;
        it->second.bytes = bytes;
        event = it->second.event;
        completed.notify_all();
    }
    if (event)
        event->set();
}

// Returns whether there was something to cancel. Entries stay in the map afterwards, so the caller
// still collects each result through GetOverlappedResult.
bool FileObject::cancel(const OVERLAPPED* key)
{
    // Called before locking, as complete needs this mutex as well.
    bool any = abortQueuedIo(this, key) > 0;
    std::unique_lock lock(mutex);
    auto matches = [key](const auto& entry) { return !key || entry.first == key; };
    for (auto& entry : pending) {
        if (!matches(entry))
            continue;
        // An operation still in progress counts as cancelled but is not altered here; the wait
        // below lets it finish with its own result.
        if (!entry.second.done) {
            any = true;
        } else if (entry.second.incompletePolls > 0) {
            // Deferred work that is done but still reported as incomplete looks unfinished to the
            // caller, so its result is replaced by an abort with 0 bytes and no polls left. An
            // entry that is done with no polls left is not changed.
            entry.second = PendingIo{true, ERROR_OPERATION_ABORTED, 0, 0, entry.second.event};
            any = true;
        }
    }
    // The predicate walks the map afresh on each wake-up, since entries can come and go while the
    // mutex is released.
    completed.wait(lock, [&] {
        for (const auto& entry : pending)
            if (matches(entry) && !entry.second.done)
                return false;
        return true;
    });
    return any;
}

// Repeats short reads until the count is reached or the file ends. Asking for 100 bytes at offset
// 950 of a 1000-byte file gives 50 bytes and success. pread leaves the descriptor's own offset
// alone; the current position is kept in FileObject.
IoOutcome readAt(int descriptor, void* buffer, DWORD count, std::uint64_t offset)
{
    IoOutcome outcome;
    auto* bytes = static_cast<unsigned char*>(buffer);
    while (outcome.bytes < count) {
        ssize_t got = pread(descriptor, bytes + outcome.bytes, count - outcome.bytes,
                            static_cast<off_t>(offset + outcome.bytes));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            outcome.error = ERROR_READ_FAULT;
            break;
        }
        if (got == 0)
            break;
        outcome.bytes += static_cast<DWORD>(got);
    }
    return outcome;
}

// Reports the end of the file as an error only when nothing at all was read: 50 of 100 bytes is
// still success, and so is a request for 0 bytes.
IoOutcome overlappedReadAt(int descriptor, void* buffer, DWORD count, std::uint64_t offset)
{
    IoOutcome outcome = readAt(descriptor, buffer, count, offset);
    if (outcome.error == ERROR_SUCCESS && outcome.bytes == 0 && count > 0)
        outcome.error = ERROR_HANDLE_EOF;
    return outcome;
}

IoOutcome writeAt(int descriptor, const void* buffer, DWORD count, std::uint64_t offset)
{
    IoOutcome outcome;
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    while (outcome.bytes < count) {
        ssize_t put = pwrite(descriptor, bytes + outcome.bytes, count - outcome.bytes,
                             static_cast<off_t>(offset + outcome.bytes));
        if (put < 0 && errno == EINTR)
            continue;
        // A return of 0 is treated as a fault too, as retrying it could loop forever. Bytes
        // written before the error stay counted.
        if (put <= 0) {
            outcome.error = put < 0 && errno == ENOSPC ? ERROR_DISK_FULL : ERROR_WRITE_FAULT;
            break;
        }
        outcome.bytes += static_cast<DWORD>(put);
    }
    return outcome;
}

} // namespace compat::kernel

using namespace compat::kernel;

HANDLE CreateFileA(LPCSTR path, DWORD access, DWORD, LPVOID, DWORD disposition, DWORD flagsAndAttributes, HANDLE)
{
    std::optional<std::string> host = hostPathOf(path);
    if (!host)
        return INVALID_HANDLE_VALUE;
    bool reading = (access & GENERIC_READ) != 0;
    bool writing = (access & GENERIC_WRITE) != 0;
    int flags = O_CLOEXEC | (reading && writing ? O_RDWR : writing ? O_WRONLY : O_RDONLY);
    if (disposition == CREATE_ALWAYS) {
        flags |= O_CREAT | O_TRUNC;
    } else if (disposition != OPEN_EXISTING || (!reading && !writing)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    struct stat before {};
    // Has to be asked before the open, because O_CREAT would make the file exist either way.
    bool existed = stat(host->c_str(), &before) == 0;
    // Only regular files open. Opened without blocking, a FIFO cannot hold the
    // open up waiting for a writer, and it is refused before any read could
    // wait on it; folders and devices are refused alike.
    int descriptor = -1;
    do {
        descriptor = open(host->c_str(), flags | O_NONBLOCK, 0644);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) {
        SetLastError(errorFromErrno(errno, ERROR_FILE_NOT_FOUND));
        return INVALID_HANDLE_VALUE;
    }
    struct stat opened {};
    // The type is checked on the descriptor, so it applies to the very file that was opened.
    // Blocking mode is then restored for the reads and writes to come.
    if (fstat(descriptor, &opened) != 0 || !S_ISREG(opened.st_mode) ||
        fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK) != 0) {
        close(descriptor);
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    auto file = std::make_shared<FileObject>(descriptor, (flagsAndAttributes & FILE_FLAG_OVERLAPPED) != 0);
    // The last error is set on success too: replacing an existing file gives a valid handle
    // together with ERROR_ALREADY_EXISTS, so callers must judge by the handle.
    SetLastError(existed && disposition == CREATE_ALWAYS ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return addHandle(std::move(file));
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead, OVERLAPPED* overlapped)
{
    return transfer(file, overlapped, buffer, nullptr, bytesToRead, bytesRead);
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten, OVERLAPPED* overlapped)
{
    return transfer(file, overlapped, nullptr, buffer, bytesToWrite, bytesWritten);
}

BOOL GetOverlappedResult(HANDLE handle, OVERLAPPED* overlapped, LPDWORD bytesTransferred, BOOL wait)
{
    std::shared_ptr<FileObject> file = findHandleOf<FileObject>(handle);
    if (!file || !overlapped) {
        if (file)
            SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::unique_lock lock(file->mutex);
    auto it = file->pending.find(overlapped);
    if (it != file->pending.end()) {
        PendingIo& io = it->second;
        // A waiting call ignores incompletePolls and takes the result as soon as the operation is
        // done.
        if (wait) {
            file->completed.wait(lock, [&io] { return io.done; });
        } else if (!io.done || io.incompletePolls > 0) {
            // Only finished work uses up polls: with a count of 2, two calls answer
            // ERROR_IO_INCOMPLETE and the third collects the result.
            if (io.done)
                --io.incompletePolls;
            SetLastError(ERROR_IO_INCOMPLETE);
            return FALSE;
        }
        // The outcome moves into the record before the entry goes, so asking again gives the same
        // answer and the record is free for a new operation.
        overlapped->Internal = io.error;
        overlapped->InternalHigh = io.bytes;
        file->pending.erase(it);
    }
    return answer(IoOutcome{static_cast<DWORD>(overlapped->Internal), static_cast<DWORD>(overlapped->InternalHigh)},
                  bytesTransferred);
}

BOOL CancelIoEx(HANDLE handle, OVERLAPPED* overlapped)
{
    std::shared_ptr<FileObject> file = findHandleOf<FileObject>(handle);
    if (!file)
        return FALSE;
    // A null record cancels everything on the handle. ERROR_NOT_FOUND means that no matching
    // operation was still open.
    if (!file->cancel(overlapped)) {
        SetLastError(ERROR_NOT_FOUND);
        return FALSE;
    }
    return TRUE;
}

DWORD GetFileSize(HANDLE handle, LPDWORD sizeHigh)
{
    std::shared_ptr<FileObject> file = findHandleOf<FileObject>(handle);
    struct stat info {};
    if (!file || fstat(file->descriptor, &info) != 0) {
        if (file)
            SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_FILE_SIZE;
    }
    auto size = static_cast<std::uint64_t>(info.st_size);
    if (sizeHigh)
        *sizeHigh = static_cast<DWORD>(size >> 32);
    // The low half of a valid size can equal INVALID_FILE_SIZE, as with 0x1FFFFFFFF bytes, so a
    // caller needs the cleared last error to tell the two apart.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(size);
}

DWORD SetFilePointer(HANDLE handle, LONG distance, PLONG distanceHigh, DWORD method)
{
    std::shared_ptr<FileObject> file = findHandleOf<FileObject>(handle);
    if (!file)
        return INVALID_SET_FILE_POINTER;
    // Alone, distance is a signed 32-bit move. With distanceHigh it is the unsigned low half of a
    // 64-bit one: high -1 and low 0xFFFFFFF0 make -16.
    std::int64_t move = distance;
    if (distanceHigh)
        move = static_cast<std::int64_t>((std::uint64_t{static_cast<std::uint32_t>(*distanceHigh)} << 32) |
                                         static_cast<std::uint32_t>(distance));
    std::int64_t base = 0;
    if (method == FILE_CURRENT) {
        base = static_cast<std::int64_t>(file->position);
    } else if (method == FILE_END) {
        struct stat info {};
        if (fstat(file->descriptor, &info) != 0) {
            SetLastError(ERROR_ACCESS_DENIED);
            return INVALID_SET_FILE_POINTER;
        }
        base = info.st_size;
    } else if (method != FILE_BEGIN) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    // A target before the start is refused and the position stays as it was: base 10 with move -11
    // would give -1. The upper limit is tested without adding, since signed overflow is undefined.
    if ((move < 0 && base + move < 0) || (move > 0 && base > INT64_MAX - move)) {
        SetLastError(ERROR_NEGATIVE_SEEK);
        return INVALID_SET_FILE_POINTER;
    }
    // Only the stored position changes, and it may lie beyond the end: a read there returns 0
    // bytes, while a write extends the file.
    file->position = static_cast<std::uint64_t>(base + move);
    if (distanceHigh)
        *distanceHigh = static_cast<LONG>(file->position >> 32);
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(file->position);
}

BOOL FlushFileBuffers(HANDLE handle)
{
    std::shared_ptr<FileObject> file = findHandleOf<FileObject>(handle);
    if (!file)
        return FALSE;
    // Covers the data already passed to pwrite; operations still queued are not waited for.
    if (fsync(file->descriptor) != 0) {
        SetLastError(ERROR_WRITE_FAULT);
        return FALSE;
    }
    return TRUE;
}

BOOL CreateDirectoryA(LPCSTR path, LPVOID)
{
    std::optional<std::string> host = hostPathOf(path);
    if (!host)
        return FALSE;
    if (mkdir(host->c_str(), 0777) != 0) {
        // For mkdir, ENOENT means that a parent folder is missing, hence the path error.
        SetLastError(errorFromErrno(errno, ERROR_PATH_NOT_FOUND));
        return FALSE;
    }
    return TRUE;
}

BOOL MoveFileExA(LPCSTR from, LPCSTR to, DWORD flags)
{
    std::optional<std::string> source = hostPathOf(from);
    // The target is converted only if the source succeeded, so the last error belongs to the first
    // path that failed.
    std::optional<std::string> target = source ? hostPathOf(to) : std::nullopt;
    if (!target)
        return FALSE;
    struct stat info {};
    // rename replaces an existing file without asking, so the refusal has to come from this check.
    if (!(flags & MOVEFILE_REPLACE_EXISTING) && stat(target->c_str(), &info) == 0) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return FALSE;
    }
    if (rename(source->c_str(), target->c_str()) != 0) {
        SetLastError(errorFromErrno(errno, ERROR_FILE_NOT_FOUND));
        return FALSE;
    }
    return TRUE;
}

BOOL DeleteFileA(LPCSTR path)
{
    std::optional<std::string> host = hostPathOf(path);
    if (!host)
        return FALSE;
    if (unlink(host->c_str()) != 0) {
        // Unlinking a folder fails with an errno outside the table, so it ends as
        // ERROR_ACCESS_DENIED.
        SetLastError(errorFromErrno(errno, ERROR_FILE_NOT_FOUND));
        return FALSE;
    }
    return TRUE;
}
