#pragma once

namespace kesto {

// Registers the sprite kinds in their fixed order, which gives their ids
// (301 upward): "background", "button", "flipbook", "marker", "region",
// "static", "string". Only the kinds that exist register.
void registerSpriteKinds();

} // namespace kesto
