#pragma once

namespace kesto {

// The scene element. Only what the window needs of it exists so far.
class Sprite {
public:
    virtual ~Sprite() = default;

    // A typed character (UTF-16 unit) for the sprite with keyboard focus;
    // the base does nothing.
    virtual void keyTyped(int character);
};

} // namespace kesto
