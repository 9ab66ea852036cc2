#pragma once

#include "script/action.h"
#include "script/object_ref.h"

namespace kesto {

struct XmlElement;

namespace actions {

// "set_keyboard_focus": the sprite of the path takes the typed characters.
// An empty path takes the focus away; a path that finds nothing leaves no
// sprite with the focus. The sprite that already holds the focus is not
// told again.
class SetKeyboardFocus : public Action {
public:
    explicit SetKeyboardFocus(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

private:
    ObjectRef sprite_;
    bool restrictKeys_;
};

} // namespace actions

// Registers "set_keyboard_focus".
void registerGlobalHandlerActions();

} // namespace kesto
