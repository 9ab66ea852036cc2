#pragma once

#include "actions/scene_condition.h"
#include "scene/script/layer_ref.h"
#include "scene/script/object_ref.h"
#include "scene/script/sprite_set_ref.h"
#include "script/name_expression.h"

#include <string>

namespace kesto {

struct XmlElement;

// The conditions on screens, layers and sprites. Angles are written in
// degrees and kept in radians; a test of angles holds when the difference is
// strictly inside the range, so a range of 0 never holds. A condition whose
// layer, set or sprite is not there runs neither list.
namespace actions {

// "if_layer_cached": a screen of exactly the name "layer" is loading ahead.
class IfLayerCached : public SceneCondition {
public:
    explicit IfLayerCached(const XmlElement* element);

    NameExpression layer;

protected:
    TestOutcome evaluate(Context* context) override;
};

// "if_same_angle": every sprite of the set lies within "range" of the first
// sprite's angle. An empty set has nothing to compare.
class IfSameAngle : public SceneCondition {
public:
    explicit IfSameAngle(const XmlElement* element);

    SpriteSetRef spriteSet;
    float range;

protected:
    TestOutcome evaluate(Context* context) override;
};

// "if_has_locked_layer": a layer (a locked one or a loading screen) is held
// above the stack.
class IfHasLockedLayer : public SceneCondition {
public:
    using SceneCondition::SceneCondition;

protected:
    TestOutcome evaluate(Context* context) override;
};

// "if_visible": a layer is shown, or a sprite visible; of a set, with "all"
// every member (so an empty set holds), else at least one.
class IfVisible : public SceneCondition {
public:
    explicit IfVisible(const XmlElement* element);

    LayerRef layer;
    ObjectRef sprite;
    SpriteSetRef spriteSet;
    bool all;

protected:
    TestOutcome evaluate(Context* context) override;
};

// "if_sprite_over": the location of "sprite", taken into the space of
// "target", hits "target" in the target's click mode.
class IfSpriteOver : public SceneCondition {
public:
    explicit IfSpriteOver(const XmlElement* element);

    ObjectRef sprite;
    ObjectRef target;

protected:
    TestOutcome evaluate(Context* context) override;
};

// "if_sprite_angle": the sprite, or every member of the set (an empty set
// holds), is turned within "range" of "angle".
class IfSpriteAngle : public SceneCondition {
public:
    explicit IfSpriteAngle(const XmlElement* element);

    ObjectRef sprite;
    SpriteSetRef spriteSet;
    float angle;
    float range;

protected:
    TestOutcome evaluate(Context* context) override;
};

// "if_pointer_over": a pointer hovers the sprite, or a sprite whose
// surrogate it is.
class IfPointerOver : public SceneCondition {
public:
    explicit IfPointerOver(const XmlElement* element);

    ObjectRef sprite;

protected:
    TestOutcome evaluate(Context* context) override;
};

// "if_name_matches": the name of the layer or sprite matches the wildcard
// "pattern".
class IfNameMatches : public SceneCondition {
public:
    explicit IfNameMatches(const XmlElement* element);

    LayerRef layer;
    ObjectRef sprite;
    std::string pattern;

protected:
    TestOutcome evaluate(Context* context) override;
};

// "if_enabled": a layer with at least one enabled sprite, an enabled sprite,
// or a set with at least one enabled member (an empty set does not hold).
class IfEnabled : public SceneCondition {
public:
    explicit IfEnabled(const XmlElement* element);

    LayerRef layer;
    ObjectRef sprite;
    SpriteSetRef spriteSet;

protected:
    TestOutcome evaluate(Context* context) override;
};

} // namespace actions

// Registers the conditions on screens, layers and sprites.
void registerSpriteConditions();

} // namespace kesto
