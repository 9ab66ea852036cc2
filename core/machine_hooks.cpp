/*
 * Forwards each call to the registered hook after testing its pointer; registering again replaces
 * both hooks, so one left null in the new set becomes unset.
 */
#include "core/machine_hooks.h"

#include "core/registered_hooks.h"

namespace kesto {

void registerMachineHooks(const MachineHooks& hooks)
{
    registeredHooks<MachineHooks>() = hooks;
}

namespace Machine {

void openWithShell(const std::string& target)
{
    if (auto open = registeredHooks<MachineHooks>().openWithShell)
        open(target);
}

bool isMultiTouchAvailable()
{
    auto test = registeredHooks<MachineHooks>().isMultiTouchAvailable;
    return test && test();
}

} // namespace Machine
} // namespace kesto
