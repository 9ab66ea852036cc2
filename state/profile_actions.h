#pragma once

#include "scene/script/object_ref.h"
#include "script/action.h"
#include "script/conditional_action.h"
#include "script/name_expression.h"

#include <cstdint>
#include <string>

namespace kesto {

struct XmlElement;

// The actions of the profile screens. A "slot" is read as
// ProfileManager::parseProfileId reads it and resolved each run, so "active"
// and "selected" follow later changes of the choice. What the profile manager
// refuses while its file is read or written changes nothing, and the action
// still ends.
namespace actions {

// "set_profile_name": the string sprite shows the slot's profile name after
// its own entry text with "append", else in its place; an empty name (no
// such profile) shows the entry text alone.
class SetProfileName : public Action {
public:
    explicit SetProfileName(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    ObjectRef string;
    int slot;
    bool append;
};

// "select_profile": the slot's id becomes the selected one.
class SelectProfile : public Action {
public:
    explicit SelectProfile(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    int slot;
};

// "save_profile": writes the profiles file and holds its list until the
// write has ended. A save already under way is waited for; a load under way
// lets the list go on with nothing saved.
class SaveProfile : public Action {
public:
    explicit SaveProfile(const XmlElement*) {}
    int run(Context* context, void** state) override;
    // The slot only marks the first run; it owns nothing.
    void cancel(Context*, void**) override {}
};

// "load_profile": reads the profiles file anew and holds its list until the
// profiles are in, waiting for a load already under way; a save under way
// lets the list go on with nothing loaded.
class LoadProfile : public Action {
public:
    explicit LoadProfile(const XmlElement*) {}
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}
};

// "reset_profile": the slot's profile gets fresh sections.
class ResetProfile : public Action {
public:
    explicit ResetProfile(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    int slot;
};

// The name a player typed or a string-table key gives: "key" when it
// evaluates to a name, else the text the "string" sprite shows; trailing
// spaces and tabs go, unless there is nothing else.
class PlayerNameSource {
public:
    explicit PlayerNameSource(const XmlElement* element);
    std::u16string read(const Context& context) const;

    ObjectRef string;
    NameExpression key;
};

// "rename_profile": the slot's profile takes the name.
class RenameProfile : public Action {
public:
    explicit RenameProfile(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    PlayerNameSource name;
    int slot;
};

// "new_profile": a profile of the name under the slot's id, or the first free
// id with "first_available"; "then_select" makes it the active profile.
class NewProfile : public Action {
public:
    explicit NewProfile(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    PlayerNameSource name;
    int slot;
    bool thenSelect;
    bool firstAvailable;
};

// "delete_profile": the slot's profile goes; with "compress" the ids are
// renumbered from 0.
class DeleteProfile : public Action {
public:
    explicit DeleteProfile(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    int slot;
    bool compress;
};

// "compress_profile_slots": the ids become 0, 1, 2 ... in their order.
class CompressProfileSlots : public Action {
public:
    explicit CompressProfileSlots(const XmlElement*) {}
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}
};

// "activate_profile": the slot's profile becomes the active one.
class ActivateProfile : public Action {
public:
    explicit ActivateProfile(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    int slot;
};

// "if_profile_selected": the true list when "slot", a plain number, is the
// selected id plus 1 (0 tests for the default profile).
class IfProfileSelected : public ConditionalAction {
public:
    explicit IfProfileSelected(const XmlElement* element);

    std::uint32_t slot = 0;

protected:
    bool test(Context* context) override;
};

// "if_profile_active": as "if_profile_selected", for the active id.
class IfProfileActive : public ConditionalAction {
public:
    explicit IfProfileActive(const XmlElement* element);

    std::uint32_t slot = 0;

protected:
    bool test(Context* context) override;
};

// "if_has_profile": with "string", whether a profile has the name the sprite
// shows (with "ignore_selected", one that is not selected); else, for a
// numbered slot, whether a profile has its id; else whether any profile
// besides the default one exists.
class IfHasProfile : public ConditionalAction {
public:
    explicit IfHasProfile(const XmlElement* element);

    ObjectRef string;
    int slot;
    bool ignoreSelected;
    bool ignoreCase;

protected:
    bool test(Context* context) override;
};

} // namespace actions

// The text a string sprite shows; empty when the reference finds none.
std::u16string shownStringText(const ObjectRef& string, const Context& context);

// Registers the profile actions.
void registerProfileActions();

} // namespace kesto
