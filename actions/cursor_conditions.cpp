// The conditions on the cursor state and the touch hardware.

#include "actions/cursor_actions.h"

#include "core/bool_attribute.h"
#include "core/machine_hooks.h"
#include "core/xml_element.h"
#include "scene/input/pointer.h"
#include "scene/input/system_cursor.h"
#include "scene/script/scene_object_refs.h"
#include "script/context.h"

namespace kesto::actions {

bool IfSystemCursorVisible::test(Context*)
{
    return App::systemCursorRequested();
}

bool IfMultiTouch::test(Context*)
{
    return Machine::isMultiTouchAvailable();
}

IfCursorMode::IfCursorMode(const XmlElement* element)
    : ConditionalAction(element), mode(element->readText("mode")), pointer(element->readText("pointer")),
      preferContext(getBoolAttribute(element, "prefer_context", false))
{
}

Pointer* IfCursorMode::selectedPointer(const Context& context) const
{
    // When "prefer_context" is set but the context has no pointer, the text still decides.
    if (preferContext && context.pointer)
        return context.pointer;
    return resolvePointer(pointer, context);
}

int IfCursorMode::run(Context* context, void** state)
{
    // An empty slot means no list is under way, and only then may a missing pointer end the
    // action. A list already started goes on even if its pointer has gone since. Without this
    // check, test would answer false for a missing pointer, which is not the same as having no
    // answer.
    if (!*state && !selectedPointer(*context))
        return kActionDone;
    return ConditionalAction::run(context, state);
}

bool IfCursorMode::test(Context* context)
{
    Pointer* selected = selectedPointer(*context);
    return selected && selected->cursor.modeName() == mode.evaluate(*context);
}

} // namespace kesto::actions
