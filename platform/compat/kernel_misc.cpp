/*
 * Serves tick counts, sleeping and pseudo-random numbers, with the clock either real or virtual.
 * In virtual mode Sleep does not block: it moves the virtual tick forward, and GetTickCount
 * returns that tick.
 */
#include "platform/compat/host_null.h"
#include "platform/compat/testing.h"
#include "platform/compat/win32.h"

#include <cerrno>
#include <ctime>

namespace {

struct TimeSource {
    bool isVirtual = false;
    DWORD virtualTick = 0;
};

TimeSource timeSource;
unsigned long randState = 1;

} // namespace

DWORD GetTickCount()
{
    if (timeSource.isVirtual)
        return timeSource.virtualTick;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // The cast keeps the low 32 bits, so the count wraps to 0 after about 49.7 days.
    return static_cast<DWORD>(static_cast<std::uint64_t>(now.tv_sec) * 1000u + now.tv_nsec / 1000000);
}

void Sleep(DWORD milliseconds)
{
    if (timeSource.isVirtual) {
        compat::advanceVirtualTime(milliseconds);
        return;
    }
    timespec span{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
    // An interrupted nanosleep writes the time left into span, so the retry sleeps only the
    // remainder.
    while (nanosleep(&span, &span) != 0 && errno == EINTR) {
    }
}

void compat_srand(unsigned seed)
{
    randState = seed;
}

int compat_rand()
{
    // The mask holds the state to 32 bits where unsigned long is wider. Seed 1 gives 2745024, and
    // shifting that right by 16 returns 41.
    randState = (randState * 214013u + 2531011u) & 0xFFFFFFFFu;
    return static_cast<int>((randState >> 16) & 0x7FFF);
}

namespace compat {

void useVirtualTime(DWORD startTick)
{
    timeSource.isVirtual = true;
    timeSource.virtualTick = startTick;
}

void useRealTime()
{
    timeSource.isVirtual = false;
}

bool isVirtualTime()
{
    return timeSource.isVirtual;
}

void advanceVirtualTime(DWORD milliseconds)
{
    timeSource.virtualTick += milliseconds;
    virtualTimeAdvanced(milliseconds);
}

} // namespace compat
