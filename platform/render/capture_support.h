#pragma once

#include <string_view>

namespace kesto {

// Machines whose capture path is known to be broken get no capture: an
// adapter described as a "G31 Express Chipset", or a maker named "Apple".
bool captureWorks(std::string_view adapterDescription);

} // namespace kesto
