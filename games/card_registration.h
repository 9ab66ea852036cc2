#pragma once

namespace kesto {

// Connects the shutdown clean-up of the card game's record tables.
void connectCardGameHooks();

} // namespace kesto
