#pragma once

#include "core/lock.h"

namespace kesto {

// Holds a lock from construction until unlock or destruction, so that every
// return path leaves it.
class ScopedLock {
public:
    explicit ScopedLock(Lock& lock) : lock_(&lock) { lock_->lock(); }
    ~ScopedLock() { unlock(); }

    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

    void unlock()
    {
        if (lock_)
            lock_->unlock();
        lock_ = nullptr;
    }

private:
    Lock* lock_;
};

} // namespace kesto
