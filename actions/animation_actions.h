#pragma once

#include "core/easing.h"
#include "scene/script/layer_ref.h"
#include "scene/script/object_ref.h"
#include "scene/script/sprite_set_ref.h"
#include "script/action.h"
#include "script/latent_action.h"
#include "script/name_expression.h"
#include "script/value_modifier.h"

#include <cstddef>
#include <cstdint>

namespace kesto {

class SpriteContainer;
struct XmlElement;

namespace actions {

// How the members of a turn go along with the main sprite.
enum class TurnMembers : int {
    None = 0,   // they do not turn
    Apply = 1,  // the angle is applied to each one's own angle
    Follow = 2, // each takes the main sprite's angles
    Match = 3,  // each turns by as much as the main sprite
};

// "fade_angle": turns "sprite" (the context's own when empty) to "angle"
// (degrees, applied to its angle; a set angle turns the short way) over
// "duration" seconds. The members of "sprite_set" turn as "mode" says
// ("match" when empty), and with "move" (on when absent) they orbit the
// main sprite where it is on each step. With "infinite" the turn goes on
// along its curve past the end until it is stopped. Angles are brought into
// [0, 2 pi) only at the end.
class FadeAngle : public LatentAction {
public:
    explicit FadeAngle(const XmlElement* element);
    static std::size_t stateCount();

    ObjectRef sprite;
    SpriteSetRef members;
    ValueModifier angle;
    bool move = true;
    TurnMembers mode = TurnMembers::Match;
    float inverseDuration = -1.0f;
    bool infinite = false;
    EasingFunction easing;

protected:
    State* createState(Context* context) override;
    void freeState(State* state) override;
    bool start(Context* context, State* state) override;
    bool step(Context* context, State* state) override;
    bool refersToTarget(Context* context, State* state, SpriteContainer* container) override;

private:
    // The angle applied to a start angle; a set angle turns the short way.
    float endAngle(float start) const;
};

// "play_flipbook": plays the flipbook sprite "flipbook" once, forward or
// with "reverse" backward, first giving it the flipbook "object" of "path"
// ("objects" when empty) when "object" is not empty. Complete when the play
// has ended; a flipbook still loading is waited for first.
class PlayFlipbook : public LatentAction {
public:
    explicit PlayFlipbook(const XmlElement* element);
    static std::size_t stateCount();

    ObjectRef flipbook;
    bool reverse = false;
    EasingFunction easing;
    NameExpression path;
    NameExpression object;

protected:
    State* createState(Context* context) override;
    void freeState(State* state) override;
    bool start(Context* context, State* state) override;
    bool step(Context* context, State* state) override;
    bool refersToTarget(Context* context, State* state, SpriteContainer* container) override;
};

// What the three fades of a layer's colours share: the layer "layer" (the
// context's own when empty) fades the colour that `Colour` names to "color"
// over "duration" seconds of "clock" (the layer's clock when the attribute
// is absent), holding the list until the fade is done. A zero duration is
// done on the second run.
class LayerColourFade : public Action {
public:
    LayerColourFade(const XmlElement* element, std::uint32_t SpriteContainer::*colour, std::uint32_t defaultColor);
    int run(Context* context, void** state) override;
    void cancel(Context* context, void** state) override;
    bool refersTo(Context* context, void** state, SpriteContainer* container) override;

    // States of the three fades taken and not yet given back.
    static std::size_t stateCount();

    std::uint32_t SpriteContainer::*colour;
    std::uint32_t color;
    float inverseDuration;
    EasingFunction easing;
    LayerRef layer;
    NameExpression clock;
    bool hasClock = false;
};

// "fade_layer_foreground": the colour drawn over the sprites (opaque black
// when absent).
class FadeLayerForeground : public LayerColourFade {
public:
    explicit FadeLayerForeground(const XmlElement* element);
};

// "fade_layer_color": the tint of every sprite (opaque white when absent).
class FadeLayerColor : public LayerColourFade {
public:
    explicit FadeLayerColor(const XmlElement* element);
};

// "fade_layer_background": the colour behind the sprites (opaque black when
// absent).
class FadeLayerBackground : public LayerColourFade {
public:
    explicit FadeLayerBackground(const XmlElement* element);
};

// "snap_to_cursor": puts "sprite" (the context's own when empty) where the
// context's pointer is; nothing without a pointer.
class SnapToCursor : public Action {
public:
    explicit SnapToCursor(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    ObjectRef sprite;
};

} // namespace actions

// Registers "fade_angle", "play_flipbook", the three layer fades and
// "snap_to_cursor".
void registerAnimationActions();

} // namespace kesto
