#pragma once

#include "core/rect.h"
#include "core/shared_ptr.h"
#include "scene/script/action_list_ref.h"
#include "scene/script/layer_ref.h"
#include "scene/script/object_ref.h"
#include "script/action.h"
#include "script/name_expression.h"
#include "script/watched.h"

#include <string>

namespace kesto {

class Flipbook;
class FlipbookSprite;
struct AttachedObject;
struct XmlElement;

// The actions on characters: they add characters and queue their walks,
// teleports, chases, animations and showing and hiding, which each character
// then carries out in its own update; they switch the links of a layer's
// navigation network, hand a character to the particles, and glue a sprite
// to an attach point of a flipbook sprite. A "character" text names the
// character as resolveCharacter does; one that names none leaves the action
// without effect.
namespace actions {

// "walk_to": the character walks over its layer's navigation network to the
// target, then runs "arrived_actions", or "interrupted_actions" when the walk
// ends elsewhere. The action does not wait for the walk.
class WalkTo : public Action {
public:
    explicit WalkTo(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    NameExpression character;
    ObjectRef target;
    ActionListRef arrivedActions;
    ActionListRef interruptedActions;
};

// "enable_navigation_link" (true), "disable_navigation_link" (false): puts
// back or takes out the edges of the named link of the layer's network.
class EnableDisableNavigationLink : public Action {
public:
    EnableDisableNavigationLink(const XmlElement* element, bool enabled);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    bool enabled;
    LayerRef layer;
    NameExpression link;
};

// "character_physics": while "particle" is set, the particles of a coupled
// particle system move the character.
class CharacterPhysics : public Action {
public:
    explicit CharacterPhysics(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    NameExpression character;
    bool particle = false;
};

// "add_character": asks for the character to be created, anchored to
// "sprite" in its container, else standing free in "layer", else in
// nothing; its body is bound under "bind_name".
class AddCharacter : public Action {
public:
    explicit AddCharacter(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    NameExpression character;
    LayerRef layer;
    ObjectRef sprite;
    NameExpression bindName;
};

// "teleport": the character disappears and reappears on the target.
class Teleport : public Action {
public:
    explicit Teleport(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    NameExpression character;
    ObjectRef target;
};

// "show_character" (true), "hide_character" (false).
class ShowHideCharacter : public Action {
public:
    ShowHideCharacter(const XmlElement* element, bool shown);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    bool shown;
    NameExpression character;
};

// "chase_pointer", "chase_cursor": while its list runs, keeps the character
// between "min" and "max" from the run's pointer: a character nearer than
// 0.3 x min or farther than 2 x max runs to a random spot at a distance
// between the two, inside the bounds. Only a pointer inside the bounds is
// chased, and nothing moves while the window has no focus. The list goes on
// at once; the chase ends with the character, or when the run has no
// pointer.
class ChasePointer : public Action {
public:
    explicit ChasePointer(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context* context, void** state) override;

    NameExpression character;
    float min = 0.0f;
    float max = 0.0f;
    IntRect bounds;

private:
    // Whether the character should run from where it stands to a new spot
    // near the pointer.
    bool isOutOfRange(KestoPoint offset) const;
    // A spot at a random distance between min and max from the pointer, in
    // a random direction, kept inside the bounds.
    IntPoint newTarget(IntPoint pointer) const;
};

// "character_anim": the character plays "anim", turned toward "face_sprite"
// when there is one.
class CharacterAnim : public Action {
public:
    explicit CharacterAnim(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    NameExpression character;
    NameExpression anim;
    ObjectRef faceSprite;
};

// "track_point": keeps "sprite" on the attach point "attach_point" of the
// flipbook sprite "target" (on its origin without one), across layers with
// different views, through a record named "name" hung on the sprite. The
// record lets go when the target shows a flipbook without that point, or
// when the sprite, the target or either container goes.
class TrackPoint : public Action {
public:
    // What a tracking sprite carries.
    struct TrackData {
        Watched<SpriteContainer> targetContainer;
        Watched<SpriteContainer> spriteContainer;
        Watched<Sprite> target;
        std::string attachPoint;
        // The attach point's index in the flipbook; -1 the target's origin.
        int pageIndex = -1;
        // The flipbook the index was found in.
        SharedPtr<Flipbook> flipbook;
    };

    explicit TrackPoint(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    // The kind of the records; taken on first use.
    static int attachmentTypeId();

    ObjectRef sprite;
    ObjectRef target;
    NameExpression attachPoint;
    NameExpression name;
};

} // namespace actions

// Registers the character actions.
void registerCharacterActions();

} // namespace kesto
