#pragma once

#include "scene/script/action_list_ref.h"
#include "scene/script/action_set_ref.h"
#include "scene/script/layer_ref.h"
#include "scene/script/object_ref.h"
#include "scene/script/sprite_set_ref.h"
#include "script/conditional_action.h"
#include "script/name_expression.h"

namespace kesto {

struct XmlElement;

// Conditions on whether something exists, or whether two paths name one
// sprite; each runs its true or its false list.
namespace actions {

// "if_same_sprite", "if_sprite_equals": whether "sprite" and "target" name
// the same sprite (an empty path names the context's). When either names
// none, neither list runs.
class IfSameSprite : public ConditionalAction {
public:
    explicit IfSameSprite(const XmlElement* element);
    int run(Context* context, void** state) override;

    ObjectRef sprite;
    ObjectRef target;

protected:
    bool test(Context* context) override;
};

// "if_exists": tests only the first of these that is not empty, in this
// order: action list, action set, character, layer, sprite, sprite set,
// stream, string key, inventory item, particle system, transformer; else the
// wave (with every attribute empty, an empty wave name, which fails).
class IfExists : public ConditionalAction {
public:
    explicit IfExists(const XmlElement* element);

    ActionListRef actionList;
    ActionSetRef actionSet;
    NameExpression character;
    LayerRef layer;
    ObjectRef sprite;
    SpriteSetRef spriteSet;
    NameExpression stream;
    NameExpression stringKey;
    NameExpression item;
    NameExpression particleSystem;
    NameExpression transformer;
    NameExpression wave;

protected:
    bool test(Context* context) override;
};

// "if_layer_flag": whether the layer exists and has the named layer flag.
class IfLayerFlag : public ConditionalAction {
public:
    explicit IfLayerFlag(const XmlElement* element);

    LayerRef layer;
    NameExpression flag;

protected:
    bool test(Context* context) override;
};

// "if_layer_exists": whether the layer exists (an empty path names the
// context's container).
class IfLayerExists : public ConditionalAction {
public:
    explicit IfLayerExists(const XmlElement* element);

    LayerRef layer;

protected:
    bool test(Context* context) override;
};

} // namespace actions

// Registers "if_exists", "if_layer_exists", "if_layer_flag",
// "if_same_sprite" and "if_sprite_equals".
void registerExistenceConditions();

} // namespace kesto
