#include "scene/sprite.h"

namespace kesto {

void Sprite::keyTyped(int) {}

} // namespace kesto
