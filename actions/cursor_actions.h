#pragma once

#include "scene/script/object_ref.h"
#include "script/action.h"
#include "script/conditional_action.h"
#include "script/name_expression.h"
#include "script/value_modifier.h"

#include <cstdint>

namespace kesto {

class Pointer;
struct XmlElement;

// The actions that choose which cursor each pointer shows, switch between the
// drawn cursors and the system cursor, give pointers a glow, cancel drags and
// block pointers, and the conditions on the cursor state and the touch
// hardware. A "pointer" text selects a pointer as resolvePointer does: the
// context's own when empty; no pointer leaves the action without effect.
namespace actions {

// "hide_system_cursor" (true), "show_system_cursor" (false): the scripts' wish
// for the system cursor. While it is set, the system cursor shows and no
// pointer draws its own cursor image.
class ShowHideSystemCursor : public Action {
public:
    explicit ShowHideSystemCursor(bool value) : value(value) {}
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    bool value;
};

// "set_temp_cursor_mode": the cursor "mode" (or, with no mode, the one named
// like the context's sprite) shows in front of the pointer's mode cursor
// until "restore_cursor_mode".
class SetTempCursorMode : public Action {
public:
    explicit SetTempCursorMode(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    NameExpression mode;
    NameExpression pointer;
};

// "set_pointer_glow", "set_cursor_glow": replaces the pointer's glow colour
// and applies "size" to its glow size. Set and sum operands of "size" are
// percentages; factors and divisors are used as written.
class SetPointerGlow : public Action {
public:
    explicit SetPointerGlow(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    NameExpression pointer;
    std::uint32_t color;
    ValueModifier size;
};

// "set_pickup_cursor": pressing the sprite makes the context's pointer carry
// the cursor "cursor"; with no cursor, the sprite's pickup cursor goes. Runs
// without a pointer of their own (a timer's, say) do nothing.
class SetPickupCursor : public Action {
public:
    explicit SetPickupCursor(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    ObjectRef sprite;
    NameExpression cursor;
};

// "set_cursor_mode": the pointer's mode cursor becomes the cursor "mode", or
// a copy of "sprite", or with neither the cursor named like the context's
// sprite. With "all" every active pointer takes it; with "default" the name
// is what pointers created later start with, and alone it changes no pointer.
class SetCursorMode : public Action {
public:
    explicit SetCursorMode(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    NameExpression mode;
    ObjectRef sprite;
    NameExpression pointer;
    bool all;
    bool isDefault;
};

// "restore_cursor_mode": the pointer's temporary cursors go, so its mode
// cursor shows again.
class RestoreCursorMode : public Action {
public:
    explicit RestoreCursorMode(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    NameExpression pointer;
};

// "cancel_drag": the pointer's drag under way (with "all", every active
// pointer's) ends.
class CancelDrag : public Action {
public:
    explicit CancelDrag(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    bool all;
    NameExpression pointer;
};

// "block_pointer" (true), "unblock_pointer" (false): a blocked pointer picks
// no sprite and delivers no gesture. "all" reaches every pointer of the list,
// inactive ones included.
class BlockUnblockPointer : public Action {
public:
    BlockUnblockPointer(const XmlElement* element, bool blocked);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    bool blocked;
    NameExpression pointer;
    bool all;
};

// "if_system_cursor_visible": true after "hide_system_cursor", that is while
// the scripts want the system cursor.
class IfSystemCursorVisible : public ConditionalAction {
public:
    using ConditionalAction::ConditionalAction;

protected:
    bool test(Context* context) override;
};

// "if_multi_touch": whether the machine has the touch functions and a ready
// multi-touch digitizer.
class IfMultiTouch : public ConditionalAction {
public:
    using ConditionalAction::ConditionalAction;

protected:
    bool test(Context* context) override;
};

// "if_cursor_mode": whether the pointer's cursor-mode name (a pending one
// first) is "mode". With "prefer_context" the context's pointer, when there
// is one, is taken over the "pointer" text. No pointer runs neither list.
class IfCursorMode : public ConditionalAction {
public:
    explicit IfCursorMode(const XmlElement* element);
    int run(Context* context, void** state) override;

    NameExpression mode;
    NameExpression pointer;
    bool preferContext;

protected:
    bool test(Context* context) override;

private:
    Pointer* selectedPointer(const Context& context) const;
};

} // namespace actions

// Registers the cursor and pointer actions and conditions.
void registerCursorActions();

} // namespace kesto
