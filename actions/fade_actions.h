#pragma once

#include "core/easing.h"
#include "scene/script/object_ref.h"
#include "scene/script/sprite_set_ref.h"
#include "script/latent_action.h"
#include "script/name_expression.h"
#include "script/value_modifier.h"

#include <cstddef>
#include <cstdint>

namespace kesto {

struct XmlElement;

// The fades: each changes one property of "sprite" (the context's own when
// empty), and of every member of its sprite set, from the value it has when
// the fade's turn comes to its end value over "duration" seconds of the
// sprite's clock, along the "easing" curve. Relative end values ("+10",
// "*2") apply to each sprite's own value at that moment.
namespace actions {

// The parts every fade reads: its sprite, its members, its inverse duration
// and its curve.
class SpriteFade : public LatentAction {
protected:
    // `acceptsSet`: "set" may stand for "sprite_set". `zeroInverse`: the
    // inverse kept for a zero duration (see readInverseDuration).
    SpriteFade(const XmlElement* element, bool acceptsSet, float zeroInverse);

    // Resolves the sprite into a State of the pool.
    template <class Pool>
    State* takeState(Context* context, Pool& pool);

public:
    ObjectRef sprite;
    SpriteSetRef members;
    float inverseDuration;
    EasingFunction easing;
};

// "fade_scale": to "scale" ("1.0" when absent) applied to the scale.
class FadeScale : public SpriteFade {
public:
    explicit FadeScale(const XmlElement* element);
    static std::size_t stateCount();

    ValueModifier scale;

protected:
    State* createState(Context* context) override;
    void freeState(State* state) override;
    bool start(Context* context, State* state) override;
    bool step(Context* context, State* state) override;
    bool refersToTarget(Context* context, State* state, SpriteContainer* container) override;
};

// "fade_glow": the glow colour to "color" (transparent white when absent),
// the glow size to "size" (hundredths unless it multiplies or divides; "1"
// when absent) applied to the glow size. A zero duration ends at the first
// step.
class FadeGlow : public SpriteFade {
public:
    explicit FadeGlow(const XmlElement* element);
    static std::size_t stateCount();

    std::uint32_t color;
    ValueModifier size;

protected:
    State* createState(Context* context) override;
    void freeState(State* state) override;
    bool start(Context* context, State* state) override;
    bool step(Context* context, State* state) override;
    bool refersToTarget(Context* context, State* state, SpriteContainer* container) override;
};

// "fade_color": the colour to "color" (opaque white when absent), channel
// by channel.
class FadeColor : public SpriteFade {
public:
    explicit FadeColor(const XmlElement* element);
    static std::size_t stateCount();

    std::uint32_t color;

protected:
    State* createState(Context* context) override;
    void freeState(State* state) override;
    bool start(Context* context, State* state) override;
    bool step(Context* context, State* state) override;
    bool refersToTarget(Context* context, State* state, SpriteContainer* container) override;
};

// "fade_attribute": the attribute "attribute" to "value" (1.0 when absent);
// an attribute the sprite lacks starts from 0. Every write is announced.
class FadeAttribute : public SpriteFade {
public:
    explicit FadeAttribute(const XmlElement* element);
    static std::size_t stateCount();

    NameExpression attribute;
    float value = 1.0f;

protected:
    State* createState(Context* context) override;
    void freeState(State* state) override;
    bool start(Context* context, State* state) override;
    bool step(Context* context, State* state) override;
    bool refersToTarget(Context* context, State* state, SpriteContainer* container) override;
};

// "fade_aspect": the aspect to "aspect" (1.0 when absent). A zero duration
// ends at the first step.
class FadeAspect : public SpriteFade {
public:
    explicit FadeAspect(const XmlElement* element);
    static std::size_t stateCount();

    float aspect = 1.0f;

protected:
    State* createState(Context* context) override;
    void freeState(State* state) override;
    bool start(Context* context, State* state) override;
    bool step(Context* context, State* state) override;
    bool refersToTarget(Context* context, State* state, SpriteContainer* container) override;
};

// "fade_alpha" (from = false): the alpha byte to "alpha" applied to it,
// held to 0..255. "fade_from_alpha" (from = true): from that value back to
// the alpha the sprite has, shown from the tick the fade begins; a zero
// duration changes nothing. The colour's other channels stay.
class FadeAlpha : public SpriteFade {
public:
    FadeAlpha(const XmlElement* element, bool from);
    static std::size_t stateCount();

    bool from;
    IntValueModifier alpha;

protected:
    State* createState(Context* context) override;
    void freeState(State* state) override;
    bool start(Context* context, State* state) override;
    bool step(Context* context, State* state) override;
    bool refersToTarget(Context* context, State* state, SpriteContainer* container) override;
};

// "fade_flipbook_rate": the frame rate of the flipbook sprite "flipbook"
// (and of the flipbook sprites among the members) to "rate" applied to its
// flipbook's own rate. At the end the rate is kept as the player's rate
// argument, with the page phase kept. A zero duration ends at the first
// step.
class FadeFlipbookRate : public SpriteFade {
public:
    explicit FadeFlipbookRate(const XmlElement* element);
    static std::size_t stateCount();

    ValueModifier rate;

protected:
    State* createState(Context* context) override;
    void freeState(State* state) override;
    bool start(Context* context, State* state) override;
    bool step(Context* context, State* state) override;
    bool refersToTarget(Context* context, State* state, SpriteContainer* container) override;
};

template <class Pool>
LatentAction::State* SpriteFade::takeState(Context* context, Pool& pool)
{
    SpriteContainer* container = nullptr;
    Sprite* target = sprite.resolve(*context, &container);
    return target ? pool.take(container, target) : nullptr;
}

} // namespace actions

// Registers the fades, "transform_item" and "delay".
void registerFadeActions();

} // namespace kesto
