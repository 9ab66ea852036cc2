#pragma once

#include <string>

namespace kesto {

// The wave a button without a click sound of its own plays when it is
// released ("set_default_click"); empty for none.
std::string& defaultClickWave();

} // namespace kesto
