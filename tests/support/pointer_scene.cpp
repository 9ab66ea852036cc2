/*
 * Builds a small room with a mouse pointer and sprites that log the pointer events they receive.
 * marking() turns event names into an action set, spriteAt() gives that set to a sprite, and
 * click() drives the pointer, after which the test reads the mark log.
 */
#include "tests/support/pointer_scene.h"

#include "core/clock.h"
#include "core/startup_hooks.h"
#include "core/view_layout.h"
#include "platform/compat/testing.h"
#include "scene/input/gesture_recognizers.h"
#include "script/context.h"
#include "tests/support/test_actions.h"
#include "tests/support/xml_documents.h"

#include <vector>

namespace kesto::test {

// Builds the set as XML and parses it: marking("door", {"x"}) gives one entry for gesture "x"
// whose mark is "door x". The names go in unescaped, so they must hold no quotes, ampersands or
// angle brackets.
SharedPtr<ActionSet> marking(const std::string& who, std::initializer_list<const char*> events)
{
    std::string text = "<set>";
    for (const char* event : events)
        text += std::string("<e gesture=\"") + event + "\" cursor_mode=\"any\"><test_mark tag=\"" + who + " " +
                event + "\"/></e>";
    ParsedDocument document(text + "</set>");
    Context context;
    return ActionSet::create(document.get(), &context);
}

PointerScene::PointerScene(PointerHandlerFactory extraHandler)
{
    registerTestActions();
    registerGestureRecognizers();
    connectPointerHooks();
    // Added before the mouse is created below, so that the mouse gets this handler too.
    if (extraHandler)
        pointerHandlerFactories().push_back(extraHandler);
    extraHandler_ = extraHandler;
    viewLayout().letterbox = {0, 100, 0, 100};
    compat::useVirtualTime(1000);
    updateGlobalTime();
    // The global time goes from 1000 to 1016, so one step has already passed when the test starts.
    compat::advanceVirtualTime(16);
    updateGlobalTime();
    room = loadedContainer("room");
    mouse = createPointer("mouse");
    markLog().clear();
}

PointerScene::~PointerScene()
{
    destroyAllPointers();
    disconnectStartupHooks();
    // The factories outlive the scene; the next one must not find this one's.
    std::erase(pointerHandlerFactories(), extraHandler_);
}

TestSprite* PointerScene::spriteAt(const std::string& name, int x, int y, std::initializer_list<const char*> events)
{
    TestSprite* sprite = addSprite(room, name);
    sprite->location = {static_cast<float>(x), static_cast<float>(y)};
    sprite->clickMode = 1;
    // Both rectangles are offsets from the location: a sprite at (50, 40) covers x from 40 to 60
    // and y from 30 to 50.
    sprite->maskRect = {-10, 10, -10, 10};
    sprite->bounds = {-10, 10, -10, 10};
    sprite->drawnTransform = {static_cast<float>(x), static_cast<float>(y), 0.0f, -1.0f, 1.0f};
    sprite->setActionSet(marking(name, events));
    return sprite;
}

void PointerScene::click(Pointer* pointer, int x, int y, int button)
{
    // The move comes first, so that the press and the release happen at the new point.
    pointer->move(x, y);
    pointer->press(button);
    pointer->release(button);
}

} // namespace kesto::test
