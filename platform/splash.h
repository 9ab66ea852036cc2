#pragma once

namespace kesto {

// Shows the start-up splash until the game data has loaded.
void startSplash();

} // namespace kesto
