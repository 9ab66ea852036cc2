/*
 * Forwards display requests through one registered set of function pointers, testing the pointer
 * at each call, so a hook that is not set falls back to a default answer.
 */
#include "core/display_hooks.h"

#include "core/registered_hooks.h"

namespace kesto {

void registerDisplayHooks(const DisplayHooks& hooks)
{
    // Replaces the whole set: a pointer left null here clears one registered earlier.
    registeredHooks<DisplayHooks>() = hooks;
}

namespace Display {

void setFullscreen(bool on)
{
    if (auto set = registeredHooks<DisplayHooks>().setFullscreen)
        set(on);
}

bool isFullscreen()
{
    auto test = registeredHooks<DisplayHooks>().isFullscreen;
    return test && test();
}

void windowedSize(int& width, int& height)
{
    width = 0;
    height = 0;
    if (auto read = registeredHooks<DisplayHooks>().windowedSize)
        read(width, height);
}

bool isLandscape()
{
    auto test = registeredHooks<DisplayHooks>().isLandscape;
    return !test || test();
}

} // namespace Display
} // namespace kesto
