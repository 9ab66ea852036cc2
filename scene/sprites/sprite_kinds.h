#pragma once

namespace kesto {

// Registers the sprite kinds in their fixed order, which gives their ids
// (301 upward): "background", "button", "flipbook", "marker", "region",
// "static", "string".
void registerSpriteKinds();

} // namespace kesto
