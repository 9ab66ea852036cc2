#pragma once

#include <cstdint>
#include <string>

namespace kesto {

// What the back ends need to know of the machine. Whoever creates a
// renderer hands it down first (the application, from what it read of the
// machine at start-up).
struct RendererMachine {
    bool isVistaOrLater = false;
    // The computer's maker, UTF-8.
    std::string manufacturer;
    std::uint32_t videoMemoryMB = 0;
};

RendererMachine& rendererMachine();

} // namespace kesto
