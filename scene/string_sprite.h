#pragma once

#include "scene/sprite.h"

#include <string>

namespace kesto {

// The sprite kind that shows text. The text it shows after the string-table
// entry is the suffix: a literal, or when that is empty the entry of a key.
class StringSprite : public Sprite {
public:
    using Sprite::Sprite;

    std::u16string suffix;
    std::string suffixKey;
    // The text must be laid out again.
    bool dirty = true;
};

} // namespace kesto
