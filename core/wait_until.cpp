/*
 * Polls a condition between sleeps on the calling thread.
 */
#include "core/wait_until.h"

#include "platform/compat/win32.h"

namespace kesto {

bool waitUntil(const std::function<bool()>& done, std::uint32_t periodMilliseconds, int maxPolls)
{
    int polls = 0;
    // Without a limit the counter is never touched, so it cannot overflow; a limit of 0 returns
    // false without sleeping.
    while (maxPolls == kWaitWithoutLimit || polls++ < maxPolls) {
        Sleep(periodMilliseconds);
        if (done())
            return true;
    }
    return false;
}

} // namespace kesto
