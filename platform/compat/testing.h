#pragma once

// Options of the compat layer for headless runs and tests.

#include "platform/compat/win32.h"

#include <string>

namespace compat {

// Virtual time: GetTickCount answers startTick plus the virtual milliseconds,
// and Sleep advances the virtual clock instead of waiting.
void useVirtualTime(DWORD startTick);
void useRealTime();
bool isVirtualTime();
void advanceVirtualTime(DWORD milliseconds);

// How overlapped reads and writes on handles opened with FILE_FLAG_OVERLAPPED
// complete. Synchronous (the default): at once, inside the call. Asynchronous:
// later, on a worker thread. Deferred: the data moves inside the call, but the
// call answers ERROR_IO_PENDING and the first incompletePolls results asked
// without waiting answer ERROR_IO_INCOMPLETE, so both polling paths can be
// driven step by step.
enum class FileIoMode { Synchronous, Asynchronous, Deferred };
void setFileIoMode(FileIoMode mode, int incompletePolls = 0);

// Makes the next count reads or writes fail (ERROR_READ_FAULT or
// ERROR_WRITE_FAULT): in the call itself, or, for overlapped operations with
// atCompletion set, when their result is asked for.
void failNextFileIo(int count, bool atCompletion);

// SHGetFolderPathW answers this host folder for both the roaming and the local
// application data; an empty text goes back to the XDG folders.
void useUserFolders(const std::string& hostFolder);

} // namespace compat
