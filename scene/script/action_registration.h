#pragma once

namespace kesto {

// Registers the action names of the script engine. Each action unit exposes
// one registration function that registers its names (and nothing else runs
// at static initialisation); this calls them in one fixed order.
void registerActions();

} // namespace kesto
