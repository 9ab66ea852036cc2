#pragma once

#include <string>

namespace kesto {

// What the scripts may ask of the machine: the platform services answer, and
// the application fills these in at start-up. Until then no document opens
// and the machine reads as having no multi-touch digitizer.
struct MachineHooks {
    void (*openWithShell)(const std::string& target) = nullptr;
    bool (*isMultiTouchAvailable)() = nullptr;
};

void registerMachineHooks(const MachineHooks& hooks);

namespace Machine {

// Opens a URL or file with the program associated with it.
void openWithShell(const std::string& target);
bool isMultiTouchAvailable();

} // namespace Machine
} // namespace kesto
