/*
 * Keeps the process-wide table from handle values to shared kernel objects, and builds events and
 * the general handle calls on it. A lookup copies the shared pointer under the table's mutex and
 * then uses the object without that mutex, so a long wait does not hold up other handle calls. A
 * handle closed during a wait leaves the object alive until the waiter drops its copy.
 */
#include "platform/compat/kernel_objects.h"

#include <unordered_map>
#include <utility>

namespace compat::kernel {
namespace {

// Handle values are never 0 or -1 and are not reused, so a stale handle
// cannot reach a newer object.
struct HandleTable {
    std::mutex mutex;
    std::unordered_map<std::uintptr_t, std::shared_ptr<KernelObject>> objects;
    std::uintptr_t next = 0x100;
};

// The table is built on first use, so static initialisers elsewhere can already create handles.
HandleTable& table()
{
    static HandleTable handles;
    return handles;
}

std::uintptr_t key(HANDLE handle)
{
    return reinterpret_cast<std::uintptr_t>(handle);
}

} // namespace

bool KernelObject::wait(DWORD)
{
    return false;
}

void EventObject::set()
{
    std::lock_guard lock(mutex_);
    signalled_ = true;
    changed_.notify_all();
}

void EventObject::reset()
{
    std::lock_guard lock(mutex_);
    signalled_ = false;
}

bool EventObject::wait(DWORD milliseconds)
{
    std::unique_lock lock(mutex_);
    // The predicate is tested before blocking, so an event that is already set succeeds even with
    // a timeout of 0.
    if (!waitUntil(changed_, lock, milliseconds, [this] { return signalled_; }))
        return false;
    // The flag is cleared under the same lock that saw it set. One set() therefore releases a
    // single waiter of an auto-reset event, although notify_all wakes them all.
    if (!manualReset_)
        signalled_ = false;
    return true;
}

HANDLE addHandle(std::shared_ptr<KernelObject> object)
{
    HandleTable& handles = table();
    std::lock_guard lock(handles.mutex);
    std::uintptr_t value = handles.next;
    handles.next += 4;
    handles.objects.emplace(value, std::move(object));
    return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<KernelObject> findHandle(HANDLE handle)
{
    HandleTable& handles = table();
    std::lock_guard lock(handles.mutex);
    auto it = handles.objects.find(key(handle));
    if (it == handles.objects.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return it->second;
}

} // namespace compat::kernel

using namespace compat::kernel;

HANDLE CreateEventW(LPVOID, BOOL manualReset, BOOL initialState, const WCHAR*)
{
    return addHandle(std::make_shared<EventObject>(manualReset != FALSE, initialState != FALSE));
}

BOOL SetEvent(HANDLE event)
{
    auto object = findHandleOf<EventObject>(event);
    if (!object)
        return FALSE;
    object->set();
    return TRUE;
}

BOOL ResetEvent(HANDLE event)
{
    auto object = findHandleOf<EventObject>(event);
    if (!object)
        return FALSE;
    object->reset();
    return TRUE;
}

BOOL CloseHandle(HANDLE handle)
{
    // Declared outside the block so that onClose, and the destructor if this was the last
    // reference, run after the table's mutex is released.
    std::shared_ptr<KernelObject> object;
    {
        HandleTable& handles = table();
        std::lock_guard lock(handles.mutex);
        auto it = handles.objects.find(key(handle));
        if (it == handles.objects.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        object = std::move(it->second);
        handles.objects.erase(it);
    }
    object->onClose();
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds)
{
    std::shared_ptr<KernelObject> object = findHandle(handle);
    if (!object || !object->isWaitable()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    return object->wait(milliseconds) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}
