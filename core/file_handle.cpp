/*
 * Wraps a Win32 file handle, with INVALID_HANDLE_VALUE standing for no file.
 */
#include "core/file_handle.h"

#include "platform/compat/win32.h"

namespace kesto {

FileHandle::FileHandle() : native_(INVALID_HANDLE_VALUE) {}

FileHandle FileHandle::fromNative(void* native)
{
    FileHandle handle;
    handle.native_ = native;
    return handle;
}

bool FileHandle::isOpen() const
{
    return native_ != INVALID_HANDLE_VALUE;
}

bool FileHandle::close()
{
    if (!isOpen())
        return false;
    bool closed = CloseHandle(native_) != 0;
    // Cleared even when the system refuses, so a second close through this object does nothing.
    // Other copies keep the old value.
    native_ = INVALID_HANDLE_VALUE;
    return closed;
}

} // namespace kesto
