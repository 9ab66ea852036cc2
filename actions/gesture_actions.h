#pragma once

#include "scene/input/pointer_events.h"
#include "scene/script/layer_ref.h"
#include "scene/script/object_ref.h"
#include "scene/script/sprite_set_ref.h"
#include "script/action.h"
#include "script/name_expression.h"

#include <cstdint>

namespace kesto {

struct XmlElement;

// The actions that hand gestures to action sets as if a pointer had made
// them, start a named handler of a sprite, and keep the pressed pointers'
// gestures from reaching anything.
namespace actions {

// "apply_gesture": offers the gesture to the action set of one target, the
// layer, else every member of the sprite set, else the sprite. The handler
// runs about the object "context" names from the target (the target itself
// when empty), with the run's pointer. Without "cursor_mode" the event
// carries the cursor mode of the run's pointer.
class ApplyGesture : public Action {
public:
    explicit ApplyGesture(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    LayerRef layer;
    ObjectRef sprite;
    SpriteSetRef spriteSet;
    ObjectRef context;
    GesturePattern gesture;
    NameExpression cursorMode;
    std::uint32_t count = 1;
    std::uint32_t duration = 0;

private:
    void deliverToLayer(SpriteContainer* target, const std::string& modeName, const Context& runContext) const;
    void deliverToSprite(Sprite* target, SpriteContainer* container, const std::string& modeName,
                         const Context& runContext) const;
};

// "activate_listener": the sprite's handler entry "name" starts as if its
// gesture had just begun, tracked by the run's pointer. A run without a
// pointer has nowhere to track it and does nothing.
class ActivateListener : public Action {
public:
    explicit ActivateListener(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    ObjectRef sprite;
    NameExpression name;
};

// "suppress_gestures": a pointer holding a button (with "all", every one)
// delivers no more gestures of that press, nor its release; a pointer
// holding none has the suppression cleared.
class SuppressGestures : public Action {
public:
    explicit SuppressGestures(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    NameExpression pointer;
    bool all = false;
};

} // namespace actions

// Registers the gesture actions.
void registerGestureActions();

} // namespace kesto
