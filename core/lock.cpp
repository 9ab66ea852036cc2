/*
 * Builds the lock on a Windows critical section, held behind a pointer so that the header needs no
 * Windows types.
 */
#include "core/lock.h"

#include "platform/compat/win32.h"

namespace kesto {

struct Lock::Section {
    CRITICAL_SECTION section;
};

Lock::Lock() : section_(std::make_unique<Section>())
{
    InitializeCriticalSection(&section_->section);
}

Lock::~Lock()
{
    DeleteCriticalSection(&section_->section);
}

void Lock::lock()
{
    EnterCriticalSection(&section_->section);
}

void Lock::unlock()
{
    LeaveCriticalSection(&section_->section);
}

} // namespace kesto
