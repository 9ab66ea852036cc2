#pragma once

#include <string>

namespace kesto::bench {

// A generated game-data document shaped as a shipped game's largest one:
// about 2.1 MB in 34,300 elements and 120,000 attributes (3.5 attributes of
// a few bytes each per element), tab-indented, sprites grouped in layers,
// each sprite with an event holding two actions. The same text every call.
std::string gameDataDocument();

} // namespace kesto::bench
