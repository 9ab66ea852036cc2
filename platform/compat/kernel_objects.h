#pragma once

// The objects behind the compat layer's kernel handles, and the handle table.
// Internal to the compat layer.

#include "platform/compat/win32.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace compat::kernel {

// Anything a handle can stand for.
class KernelObject {
public:
    virtual ~KernelObject() = default;
    // Whether WaitForSingleObject accepts the object.
    virtual bool isWaitable() const { return false; }
    // Waits until the object is signalled; false when the time ran out.
    virtual bool wait(DWORD milliseconds);
    // Runs when the handle is closed, before the table lets go of the object.
    virtual void onClose() {}
};

class EventObject : public KernelObject {
public:
    EventObject(bool manualReset, bool signalled) : manualReset_(manualReset), signalled_(signalled) {}

    void set();
    void reset();
    bool isWaitable() const override { return true; }
    // A successful wait resets an auto-reset event.
    bool wait(DWORD milliseconds) override;

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool manualReset_;
    bool signalled_;
};

// Waits on the condition for at most the given milliseconds (INFINITE: no limit).
template <class Predicate>
bool waitUntil(std::condition_variable& condition, std::unique_lock<std::mutex>& lock, DWORD milliseconds,
               Predicate done)
{
    if (milliseconds == INFINITE) {
        condition.wait(lock, done);
        return true;
    }
    return condition.wait_for(lock, std::chrono::milliseconds(milliseconds), done);
}

HANDLE addHandle(std::shared_ptr<KernelObject> object);
// The object of a live handle, or null with ERROR_INVALID_HANDLE.
std::shared_ptr<KernelObject> findHandle(HANDLE handle);

template <class T>
std::shared_ptr<T> findHandleOf(HANDLE handle)
{
    std::shared_ptr<T> object = std::dynamic_pointer_cast<T>(findHandle(handle));
    if (!object)
        SetLastError(ERROR_INVALID_HANDLE);
    return object;
}

} // namespace compat::kernel
