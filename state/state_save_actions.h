#pragma once

#include "scene/script/object_ref.h"
#include "scene/script/sprite_set_ref.h"
#include "script/action.h"

#include <string>

namespace kesto {

struct XmlElement;

// The actions that keep parts of the scene in a profile and bring them back:
// sprite states, sprite-set membership and the screen to return to. "slot"
// defaults to the active profile and is resolved each run; a slot without a
// profile changes nothing.
namespace actions {

// "save_state" and "restore_state": the state of the sprite, or of every
// member of "sprite_set" when that is given (the sprite is then ignored).
class SaveRestoreState : public Action {
public:
    SaveRestoreState(const XmlElement* element, bool save);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    bool save;
    int slot;
    ObjectRef sprite;
    SpriteSetRef spriteSet;
};

// "save_sprite_set" and "restore_sprite_set": the members of the set, kept
// by the names of their sprites and containers.
class SaveRestoreSpriteSet : public Action {
public:
    SaveRestoreSpriteSet(const XmlElement* element, bool save);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    bool save;
    int slot;
    SpriteSetRef spriteSet;
};

// "set_current_screen": the string sprite shows the string-table text keyed
// by the profile's saved screen, or by "default_key" while none is saved;
// after its own entry text with "append".
class SetCurrentScreen : public Action {
public:
    explicit SetCurrentScreen(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    ObjectRef string;
    int slot;
    std::string defaultKey;
    bool append;
};

// "save_screen": the profile keeps the name of the bottom screen of the
// stack.
class SaveScreen : public Action {
public:
    explicit SaveScreen(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    int slot;
};

// "restore_screen": asks for the active profile's saved screen as the only
// screen; the change happens when the posted request is dispatched, and a
// name without a layer file changes nothing.
class RestoreScreen : public Action {
public:
    explicit RestoreScreen(const XmlElement*) {}
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}
};

} // namespace actions

// Registers the state and screen save actions.
void registerStateSaveActions();

} // namespace kesto
