#pragma once

#include "scene/script/layer_ref.h"
#include "scene/script/object_ref.h"
#include "scene/script/sprite_set_ref.h"
#include "script/action.h"
#include "script/conditional_action.h"
#include "script/name_expression.h"

namespace kesto {

struct XmlElement;

// The actions that make, fill, empty, destroy and test sprite sets at run
// time. Sets belong to layers; a set being walked (busy) takes no members
// and loses none.
namespace actions {

// "create_sprite_set": an empty set "name" in the layer, unless the layer
// has a set of that name already.
class CreateSpriteSet : public Action {
public:
    explicit CreateSpriteSet(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    LayerRef layer;
    NameExpression name;
};

// "destroy_sprite_set": the set's layer removes and destroys it; its sprites
// stay.
class DestroySpriteSet : public Action {
public:
    explicit DestroySpriteSet(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    SpriteSetRef spriteSet;
};

// "add_to_sprite_set": appends the sprite, or every entry of "sprite_set"
// when that is written, to "add_to".
class AddToSpriteSet : public Action {
public:
    explicit AddToSpriteSet(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    ObjectRef sprite;
    SpriteSetRef spriteSet;
    SpriteSetRef addTo;
};

// "remove_from_sprite_set": removes every entry of the sprite, or of every
// member of "sprite_set" when that is written, from "remove_from".
class RemoveFromSpriteSet : public Action {
public:
    explicit RemoveFromSpriteSet(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    ObjectRef sprite;
    SpriteSetRef spriteSet;
    SpriteSetRef removeFrom;
};

// "if_sprite_set_has_sprites": with a "sprite" attribute (even an empty
// one), whether the sprite is a member; without, whether the set has any.
// A set that is not there takes the false list.
class IfSpriteSetHasSprites : public ConditionalAction {
public:
    explicit IfSpriteSetHasSprites(const XmlElement* element);

    SpriteSetRef spriteSet;
    ObjectRef sprite;
    bool testMembership;

protected:
    bool test(Context* context) override;
};

} // namespace actions

// Registers the five sprite set action names.
void registerSpriteSetActions();

} // namespace kesto
