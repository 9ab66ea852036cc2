/*
 * Keeps one process-wide flag, initially true, in a relaxed atomic that orders no other memory
 * accesses around it.
 */
#include "platform/compat/swr/shortcuts.h"

#include <atomic>

namespace compat::swr {
namespace {

std::atomic<bool> shortcuts{true};

} // namespace

void setShortcuts(bool enabled)
{
    shortcuts.store(enabled, std::memory_order_relaxed);
}

bool shortcutsEnabled()
{
    return shortcuts.load(std::memory_order_relaxed);
}

} // namespace compat::swr
