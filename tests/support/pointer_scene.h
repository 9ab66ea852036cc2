#pragma once

#include "scene/input/action_set.h"
#include "scene/input/pointer.h"
#include "scene/input/pointer_handler.h"
#include "tests/support/test_scene.h"

#include <initializer_list>
#include <string>

namespace kesto::test {

inline constexpr int kLeftButton = 1;

// A set whose entries mark "<who> <event>" for each of the events, in every
// cursor mode.
SharedPtr<ActionSet> marking(const std::string& who, std::initializer_list<const char*> events);

// A loaded 100 x 100 room on the stack under a mouse pointer, the pointer
// hooks connected and the global time running (trackers start entries at it,
// and it must not be 0).
class PointerScene : public SceneTest {
protected:
    // The factory, when given, adds a handler to every pointer, the mouse too.
    explicit PointerScene(PointerHandlerFactory extraHandler = nullptr);
    ~PointerScene() override;

    // A sprite of the room hit within 10 pixels of the point, marking the
    // given pointer events.
    TestSprite* spriteAt(const std::string& name, int x, int y, std::initializer_list<const char*> events);
    // Moves the pointer there, then presses and releases the button.
    static void click(Pointer* pointer, int x, int y, int button = kLeftButton);

    SpriteContainer* room = nullptr;
    Pointer* mouse = nullptr;

private:
    PointerHandlerFactory extraHandler_ = nullptr;
};

} // namespace kesto::test
