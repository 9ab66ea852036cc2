#pragma once

// An open file behind a compat file handle, with its overlapped operations.
// Internal to the compat layer.

#include "platform/compat/kernel_objects.h"

#include <cstdint>
#include <map>

namespace compat::kernel {

// An overlapped operation that has not been reported yet.
struct PendingIo {
    bool done = false;
    DWORD error = ERROR_SUCCESS;
    DWORD bytes = 0;
    // Polls still to be answered "incomplete" after the operation is done
    // (the deferred test mode).
    int incompletePolls = 0;
    std::shared_ptr<EventObject> event;
};

class FileObject : public KernelObject {
public:
    FileObject(int descriptor, bool overlapped) : descriptor(descriptor), overlapped(overlapped) {}
    ~FileObject() override;

    // Closing cancels what is still pending and waits for what is running.
    void onClose() override;

    // Marks an operation done and signals its event.
    void complete(OVERLAPPED* key, DWORD error, DWORD bytes);
    // Cancels the pending operations (of one record, or all with null) and
    // waits for those already running; answers whether any was pending.
    bool cancel(const OVERLAPPED* key);

    const int descriptor;
    const bool overlapped;
    // The file position; used by operations without an OVERLAPPED record and by
    // SetFilePointer. Only the thread that owns the handle touches it.
    std::uint64_t position = 0;

    std::mutex mutex;
    std::condition_variable completed;
    std::map<OVERLAPPED*, PendingIo> pending;
};

// The host read or write of count bytes at the offset, retried until done, the
// end of the file or an error: the error code and the bytes moved.
struct IoOutcome {
    DWORD error = ERROR_SUCCESS;
    DWORD bytes = 0;
};
IoOutcome readAt(int descriptor, void* buffer, DWORD count, std::uint64_t offset);
IoOutcome writeAt(int descriptor, const void* buffer, DWORD count, std::uint64_t offset);
// An overlapped read that starts at or past the end of the file fails with
// ERROR_HANDLE_EOF instead of moving no bytes.
IoOutcome overlappedReadAt(int descriptor, void* buffer, DWORD count, std::uint64_t offset);

} // namespace compat::kernel
