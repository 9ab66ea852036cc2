#pragma once

namespace kesto {

class Sprite;

namespace App {

// The sprite that receives the typed characters, if any.
Sprite* keyboardFocus();
void setKeyboardFocus(Sprite* sprite);

} // namespace App
} // namespace kesto
