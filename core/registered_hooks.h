#pragma once

namespace kesto {

// The one table of a kind of hooks that an upper subsystem fills in at
// start-up and a lower one calls through. Empty (every hook null) until it is
// registered, so callers check a hook before they call it.
template <class Hooks>
Hooks& registeredHooks()
{
    static Hooks hooks;
    return hooks;
}

} // namespace kesto
