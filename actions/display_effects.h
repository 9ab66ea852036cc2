#pragma once

namespace kesto {

// Registers the display effects: captures of the display into regions,
// glows, and item transformers on sprites.
void registerDisplayEffectActions();

} // namespace kesto
