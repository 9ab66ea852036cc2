#pragma once

#include "scene/sprites/string_sprite.h"
#include "tests/support/temp_folder.h"

#include <memory>

namespace kesto {
class SpriteContainer;
}

namespace kesto::test {

// A working folder with a string table in English drawn with the test font ("sans" at 16 pixels
// unless an entry says otherwise), loaded; FreeType started; virtual time;
// the sprite kinds registered. Entries: "word" abc, "ten" abcdefghij,
// "name" Name, "pre" [, "post" ], "spaced" "ab cd", "bare" (no font), and
// the group "menu" with the parts a (Play) and b (Quit, 24 pixels).
class StringSpriteScene {
public:
    StringSpriteScene();
    ~StringSpriteScene();

    StringSpriteScene(const StringSpriteScene&) = delete;
    StringSpriteScene& operator=(const StringSpriteScene&) = delete;

    // A string sprite made from the element text, on the default clock.
    static std::unique_ptr<StringSprite> makeSprite(const char* elementText, SpriteContainer* container = nullptr);
    // Advances virtual and global time.
    static void advance(unsigned milliseconds);

private:
    TempFolder folder_;
};

} // namespace kesto::test
