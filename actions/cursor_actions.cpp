/*
 * Carries out the script actions on pointers and their cursors. Most runs look up a pointer from
 * the stored text with resolvePointer, change that pointer or its cursor member, and leave things
 * alone when the lookup gives null. An "all" flag bypasses the lookup and calls a function that
 * covers several pointers. Each action finishes in one call and does not touch its state slot. The
 * registration at the end also covers the three conditions, which share the registry with the
 * actions.
 */
#include "actions/cursor_actions.h"

#include "core/bool_attribute.h"
#include "core/xml_element.h"
#include "scene/containers/color_attribute.h"
#include "scene/input/pointer.h"
#include "scene/input/system_cursor.h"
#include "scene/script/scene_object_refs.h"
#include "scene/sprites/sprite.h"
#include "script/action_registry.h"
#include "script/context.h"
#include "script/glow_size_attribute.h"

#include <string>

namespace kesto::actions {

int ShowHideSystemCursor::run(Context*, void**)
{
    // The value says whether scripts want the system cursor, so it is true for the action that
    // hides the drawn ones.
    App::setSystemCursorShown(value);
    return kActionDone;
}

SetTempCursorMode::SetTempCursorMode(const XmlElement* element)
    : mode(element->readText("mode")), pointer(element->readText("pointer"))
{
}

int SetTempCursorMode::run(Context* context, void**)
{
    Pointer* selected = resolvePointer(pointer, *context);
    if (!selected)
        return kActionDone;
    // A given mode wins over the name of the context's sprite. With neither, the pointer keeps the
    // temporary cursor state it had.
    if (!mode.isEmpty())
        selected->cursor.setTempCursor(mode.evaluate(*context));
    else if (context->sprite)
        selected->cursor.setTempCursor(context->sprite->name);
    return kActionDone;
}

// The colour is read once, here, with an empty Context, so it cannot depend on the sprite or
// pointer of a later run. The pointer text, in contrast, is resolved on each run.
SetPointerGlow::SetPointerGlow(const XmlElement* element)
    : pointer(element->readText("pointer")), color(readColor(*element, "color", Context{}, 0)),
      size(readGlowSize(*element))
{
}

int SetPointerGlow::run(Context* context, void**)
{
    Pointer* selected = resolvePointer(pointer, *context);
    if (!selected)
        return kActionDone;
    selected->cursor.glowColour = color;
    // The modifier works on the present size, so repeated runs build on each other: a factor of 2
    // takes a size of 3 to 6, then to 12.
    selected->cursor.glowSize = size.apply(selected->cursor.glowSize);
    return kActionDone;
}

SetPickupCursor::SetPickupCursor(const XmlElement* element)
    : sprite(element->readText("sprite")), cursor(element->readText("cursor"))
{
}

int SetPickupCursor::run(Context* context, void**)
{
    // This action has no "pointer" text to fall back on, so the context must supply the pointer.
    if (!context->pointer)
        return kActionDone;
    Sprite* target = sprite.resolve(*context);
    if (!target)
        return kActionDone;
    // The test is on the attribute's text, not on its evaluated name. Only a missing or empty
    // "cursor" removes the entry, and removal goes by the sprite.
    if (!cursor.isEmpty())
        context->pointer->cursor.setPickupCursor(cursor.evaluate(*context), target);
    else
        context->pointer->cursor.removePickupCursor(target);
    return kActionDone;
}

SetCursorMode::SetCursorMode(const XmlElement* element)
    : mode(element->readText("mode")), sprite(element->readText("sprite")), pointer(element->readText("pointer")),
      all(getBoolAttribute(element, "all", false)), isDefault(getBoolAttribute(element, "default", false))
{
}

int SetCursorMode::run(Context* context, void**)
{
    // The chain below fills either the name or the sprite with its container, in the order mode,
    // sprite, context's sprite. The later branches test modeSprite first, because a sprite is
    // shown through a different call than a named cursor.
    std::string cursorName;
    Sprite* modeSprite = nullptr;
    SpriteContainer* container = nullptr;
    if (!mode.isEmpty())
        cursorName = mode.evaluate(*context);
    else if (!sprite.isEmpty())
        modeSprite = sprite.resolve(*context, &container);
    else if (context->sprite)
        cursorName = context->sprite->name;
    else
        return kActionDone;

    // The two flags choose the targets independently. With neither, only the selected pointer
    // changes; with "all" alone, only the second block runs; with "default" alone, only the last
    // one; with both, the second and the last.
    if (!all && !isDefault) {
        if (Pointer* selected = resolvePointer(pointer, *context)) {
            if (modeSprite)
                selected->cursor.setMode(modeSprite, container);
            else
                selected->cursor.setDefaultCursor(cursorName);
        }
    }
    if (all) {
        if (modeSprite)
            setCursorModeAll(modeSprite, container);
        else
            setDefaultCursorAll(cursorName);
    }
    if (isDefault)
        defaultCursorName() = cursorName;
    return kActionDone;
}

RestoreCursorMode::RestoreCursorMode(const XmlElement* element) : pointer(element->readText("pointer")) {}

int RestoreCursorMode::run(Context* context, void**)
{
    if (Pointer* selected = resolvePointer(pointer, *context))
        selected->cursor.releaseTempCursors();
    return kActionDone;
}

CancelDrag::CancelDrag(const XmlElement* element)
    : all(getBoolAttribute(element, "all", false)), pointer(element->readText("pointer"))
{
}

int CancelDrag::run(Context* context, void**)
{
    // With "all" set, the pointer text is not even evaluated, so it has no influence on the
    // result.
    if (all)
        cancelAllDrags();
    else if (Pointer* selected = resolvePointer(pointer, *context))
        selected->cancelDrag();
    return kActionDone;
}

BlockUnblockPointer::BlockUnblockPointer(const XmlElement* element, bool blocked)
    : blocked(blocked), pointer(element->readText("pointer")), all(getBoolAttribute(element, "all", false))
{
}

int BlockUnblockPointer::run(Context* context, void**)
{
    // The flag is stored per pointer, so unblocking one pointer by name leaves the others as they
    // are.
    if (all)
        setPointersBlocked(blocked);
    else if (Pointer* selected = resolvePointer(pointer, *context))
        selected->blocked = blocked;
    return kActionDone;
}

} // namespace kesto::actions

namespace kesto {

void registerCursorActions()
{
    using namespace actions;
    // The arguments look swapped but follow the meaning of the flag: false withdraws the wish for
    // the system cursor, true makes it.
    registerAction("show_system_cursor", [](const XmlElement*) -> Action* { return new ShowHideSystemCursor(false); });
    registerAction("hide_system_cursor", [](const XmlElement*) -> Action* { return new ShowHideSystemCursor(true); });
    registerAction("set_temp_cursor_mode",
                   [](const XmlElement* element) -> Action* { return new SetTempCursorMode(element); });
    // Both glow names build the same class, so a change to SetPointerGlow affects both.
    registerAction("set_cursor_glow", [](const XmlElement* element) -> Action* { return new SetPointerGlow(element); });
    registerAction("set_pointer_glow",
                   [](const XmlElement* element) -> Action* { return new SetPointerGlow(element); });
    registerAction("set_pickup_cursor",
                   [](const XmlElement* element) -> Action* { return new SetPickupCursor(element); });
    registerAction("set_cursor_mode", [](const XmlElement* element) -> Action* { return new SetCursorMode(element); });
    registerAction("restore_cursor_mode",
                   [](const XmlElement* element) -> Action* { return new RestoreCursorMode(element); });
    registerAction("cancel_drag", [](const XmlElement* element) -> Action* { return new CancelDrag(element); });
    // The constructor does not look at the element's name, so the direction has to be fixed here
    // by the second argument.
    registerAction("unblock_pointer",
                   [](const XmlElement* element) -> Action* { return new BlockUnblockPointer(element, false); });
    registerAction("block_pointer",
                   [](const XmlElement* element) -> Action* { return new BlockUnblockPointer(element, true); });
    registerAction("if_system_cursor_visible",
                   [](const XmlElement* element) -> Action* { return new IfSystemCursorVisible(element); });
    registerAction("if_multi_touch", [](const XmlElement* element) -> Action* { return new IfMultiTouch(element); });
    registerAction("if_cursor_mode", [](const XmlElement* element) -> Action* { return new IfCursorMode(element); });
}

} // namespace kesto
