#pragma once

// The thread that completes overlapped operations in the asynchronous file
// mode, one after another in the order they were issued. Internal to the
// compat layer.

#include "platform/compat/file_object.h"

namespace compat::kernel {

struct IoJob {
    std::shared_ptr<FileObject> file;
    OVERLAPPED* key = nullptr;
    void* readBuffer = nullptr;
    const void* writeBuffer = nullptr;
    DWORD count = 0;
    std::uint64_t offset = 0;
};

// Queues a job; the worker completes it on the file later.
void queueIo(IoJob job);
// Takes the file's queued jobs (only those of the record, unless it is null)
// out of the queue and completes them as aborted; answers how many.
int abortQueuedIo(const FileObject* file, const OVERLAPPED* key);

} // namespace compat::kernel
