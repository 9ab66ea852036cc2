#pragma once

#include "scene/script/layer_ref.h"
#include "script/action.h"
#include "script/name_expression.h"

namespace kesto {

struct XmlElement;

namespace actions {

// "load_screen": inserts the screen into the stack at once, under the
// "insert_below" layer when that is on the stack, and holds the list until
// the screen has loaded.
class LoadScreen : public Action {
public:
    explicit LoadScreen(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void** state) override { *state = nullptr; }
    // The layer it waits for, so that the wait ends when that layer goes.
    bool refersTo(Context*, void** state, SpriteContainer* container) override { return *state == container; }

private:
    NameExpression screen_;
    LayerRef insertBelow_;
};

// "add_screen": inserts the screen on top of the stack and loads it within
// the run, holding the tick.
class AddScreen : public Action {
public:
    explicit AddScreen(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

private:
    NameExpression screen_;
};

} // namespace actions

// Registers "load_screen" and "add_screen".
void registerScreenLoadActions();

} // namespace kesto
