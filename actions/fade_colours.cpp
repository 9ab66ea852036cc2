// The fades of a sprite's colours: glow, colour and alpha.

#include "actions/fade_actions.h"
#include "actions/timed_action.h"
#include "core/float_convert.h"
#include "core/lerp_unsigned.h"
#include "core/xml_element.h"
#include "scene/containers/color_attribute.h"
#include "scene/sprites/sprite.h"
#include "script/glow_size_attribute.h"
#include "script/record_pool.h"

#include <vector>

namespace kesto::actions {
namespace {

// Each member keeps its own end size because a relative size depends on where it started; the end
// colour is the same for all and stays in the action.
struct GlowMember : TimedMember {
    std::uint32_t startColor = 0;
    float startSize = 0.0f;
    float endSize = 0.0f;
};

struct GlowState : LatentAction::State {
    using State::State;
    std::uint32_t startTime = 0;
    std::uint32_t startColor = 0;
    float startSize = 0.0f;
    float endSize = 0.0f;
    std::vector<GlowMember> members;
};

// One pool serves all glow fades, so a state must go back to the pool it came from; stateCount
// reports the records still out.
RecordPool<GlowState>& glowStatePool()
{
    static RecordPool<GlowState> pool;
    return pool;
}

struct ColorMember : TimedMember {
    std::uint32_t start = 0;
};

struct ColorState : LatentAction::State {
    using State::State;
    std::uint32_t startTime = 0;
    std::uint32_t start = 0;
    std::vector<ColorMember> members;
};

RecordPool<ColorState>& colorStatePool()
{
    static RecordPool<ColorState> pool;
    return pool;
}

// Both ends are stored per member since either may be the computed one: fade_from_alpha puts it at
// the start, fade_alpha at the end.
struct AlphaMember : TimedMember {
    std::uint8_t start = 0;
    std::uint8_t end = 0;
};

struct AlphaState : LatentAction::State {
    using State::State;
    std::uint32_t startTime = 0;
    std::uint8_t start = 0;
    std::uint8_t end = 0;
    std::vector<AlphaMember> members;
};

RecordPool<AlphaState>& alphaStatePool()
{
    static RecordPool<AlphaState> pool;
    return pool;
}

std::uint8_t alphaOf(const Sprite* sprite)
{
    return static_cast<std::uint8_t>(sprite->color >> 24);
}

void setAlpha(Sprite* sprite, std::uint8_t alpha)
{
    // The mask keeps the lower three channels: 0x80112233 with alpha 0xFF becomes 0xFF112233. The
    // byte is widened to unsigned before the shift, since as a promoted int it would run into the
    // sign bit.
    sprite->color = (sprite->color & 0x00FFFFFFu) | (std::uint32_t{alpha} << 24);
}

// start + t x (end - start), truncated toward zero and held to a byte.
std::uint8_t fadeAlphaByte(std::uint8_t start, std::uint8_t end, float t)
{
    // The difference is signed because a fade may go down: from 200 to 50 at t = 0.5 gives 200 -
    // 75 = 125. The clamp matters if the curve yields a t under 0; at t = -0.5 the same fade gives
    // 275, held to 255.
    int value = floatToInt(static_cast<float>(start) + t * static_cast<float>(int{end} - int{start}));
    return static_cast<std::uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
}

} // namespace

// The colour is resolved once, here, against a blank Context, so it does not vary with the context
// the fade later runs in. The infinite inverse leaves a zero duration for step to finish.
FadeGlow::FadeGlow(const XmlElement* element)
    : SpriteFade(element, true, infiniteInverse()), color(readColor(*element, "color", Context{}, 0x00FFFFFFu)),
      size(readGlowSize(*element))
{
}

std::size_t FadeGlow::stateCount()
{
    return glowStatePool().takenCount();
}

LatentAction::State* FadeGlow::createState(Context* context)
{
    return takeState(context, glowStatePool());
}

void FadeGlow::freeState(State* state)
{
    glowStatePool().give(static_cast<GlowState*>(state));
}

bool FadeGlow::start(Context* context, State* base)
{
    auto& state = *static_cast<GlowState*>(base);
    state.startTime = spriteClockNow(state.sprite);
    state.startColor = state.sprite->glowColor;
    state.startSize = state.sprite->glowSize;
    // The size modifier is applied once, to the value found at the start: with a multiplier of 2,
    // a sprite at 0.25 heads for 0.5 and a member at 0.5 for 1.0.
    state.endSize = size.apply(state.startSize);
    enterMembers(members, *context, state.members, [this](GlowMember& member, Sprite* sprite) {
        member.startColor = sprite->glowColor;
        member.startSize = sprite->glowSize;
        member.endSize = size.apply(sprite->glowSize);
    });
    return false;
}

bool FadeGlow::step(Context*, State* base)
{
    auto& state = *static_cast<GlowState*>(base);
    float t = timedProgress(easing, spriteClockNow(state.sprite) - state.startTime, inverseDuration);
    // At the end the exact targets are written instead of a blend, so no rounding is left in
    // colour or size.
    bool done = t >= 1.0f;
    state.sprite->glowColor = done ? color : lerpColor(state.startColor, color, t);
    state.sprite->glowSize = done ? state.endSize : fadeValue(state.startSize, state.endSize, t);
    for (GlowMember& member : state.members) {
        if (!member.sprite)
            continue;
        member.sprite->glowColor = done ? color : lerpColor(member.startColor, color, t);
        member.sprite->glowSize = done ? member.endSize : fadeValue(member.startSize, member.endSize, t);
    }
    return done;
}

bool FadeGlow::refersToTarget(Context*, State* state, SpriteContainer* container)
{
    // Answers for the members only; the main sprite is not examined here.
    return membersIn(static_cast<GlowState*>(state)->members, container);
}

FadeColor::FadeColor(const XmlElement* element)
    : SpriteFade(element, true, -1.0f), color(readColor(*element, "color", Context{}, 0xFFFFFFFFu))
{
}

std::size_t FadeColor::stateCount()
{
    return colorStatePool().takenCount();
}

LatentAction::State* FadeColor::createState(Context* context)
{
    return takeState(context, colorStatePool());
}

void FadeColor::freeState(State* state)
{
    colorStatePool().give(static_cast<ColorState*>(state));
}

bool FadeColor::start(Context* context, State* base)
{
    auto& state = *static_cast<ColorState*>(base);
    // A negative inverse marks a zero duration: the colour is written at once and true reports
    // that no steps are needed. enterMembers serves here just to visit the members, so their start
    // colours stay at zero.
    if (inverseDuration < 0.0f) {
        state.sprite->color = color;
        enterMembers(members, *context, state.members,
                     [this](ColorMember&, Sprite* sprite) { sprite->color = color; });
        return true;
    }
    state.startTime = spriteClockNow(state.sprite);
    state.start = state.sprite->color;
    enterMembers(members, *context, state.members,
                 [](ColorMember& member, Sprite* sprite) { member.start = sprite->color; });
    return false;
}

bool FadeColor::step(Context*, State* base)
{
    auto& state = *static_cast<ColorState*>(base);
    float t = timedProgress(easing, spriteClockNow(state.sprite) - state.startTime, inverseDuration);
    bool done = t >= 1.0f;
    state.sprite->color = done ? color : lerpColor(state.start, color, t);
    for (ColorMember& member : state.members)
        if (member.sprite)
            member.sprite->color = done ? color : lerpColor(member.start, color, t);
    return done;
}

bool FadeColor::refersToTarget(Context*, State* state, SpriteContainer* container)
{
    return membersIn(static_cast<ColorState*>(state)->members, container);
}

FadeAlpha::FadeAlpha(const XmlElement* element, bool from) : SpriteFade(element, true, -1.0f), from(from)
{
    alpha.parse(element->findAttribute("alpha"));
}

std::size_t FadeAlpha::stateCount()
{
    return alphaStatePool().takenCount();
}

LatentAction::State* FadeAlpha::createState(Context* context)
{
    return takeState(context, alphaStatePool());
}

void FadeAlpha::freeState(State* state)
{
    alphaStatePool().give(static_cast<AlphaState*>(state));
}

bool FadeAlpha::start(Context* context, State* base)
{
    auto& state = *static_cast<AlphaState*>(base);
    if (inverseDuration < 0.0f) {
        // With no duration, fading from a value would end on the alpha the sprite already has, so
        // nothing is touched.
        if (from)
            return true;
        setAlpha(state.sprite, alpha.applyByte(alphaOf(state.sprite)));
        enterMembers(members, *context, state.members,
                     [this](AlphaMember&, Sprite* sprite) { setAlpha(sprite, alpha.applyByte(alphaOf(sprite))); });
        return true;
    }
    state.startTime = spriteClockNow(state.sprite);
    auto pairOf = [this](const Sprite* sprite, std::uint8_t& start, std::uint8_t& end) {
        std::uint8_t current = alphaOf(sprite);
        // With an alpha of 0 on a sprite at 200, fade_alpha runs from 200 to 0 and fade_from_alpha
        // from 0 to 200. The current byte has to be read before the first step overwrites it.
        std::uint8_t applied = alpha.applyByte(current);
        start = from ? applied : current;
        end = from ? current : applied;
    };
    pairOf(state.sprite, state.start, state.end);
    enterMembers(members, *context, state.members,
                 [&pairOf](AlphaMember& member, Sprite* sprite) { pairOf(sprite, member.start, member.end); });
    // Fading in from a value shows that value from the first tick.
    if (from)
        step(context, base);
    // The result of that early step is dropped; the fade goes on with its regular steps.
    return false;
}

bool FadeAlpha::step(Context*, State* base)
{
    auto& state = *static_cast<AlphaState*>(base);
    float t = timedProgress(easing, spriteClockNow(state.sprite) - state.startTime, inverseDuration);
    bool done = t >= 1.0f;
    // Only the alpha byte is replaced in the present colour, so changes made to the other channels
    // during the fade survive.
    setAlpha(state.sprite, done ? state.end : fadeAlphaByte(state.start, state.end, t));
    for (AlphaMember& member : state.members)
        if (member.sprite)
            setAlpha(member.sprite, done ? member.end : fadeAlphaByte(member.start, member.end, t));
    return done;
}

bool FadeAlpha::refersToTarget(Context*, State* state, SpriteContainer* container)
{
    return membersIn(static_cast<AlphaState*>(state)->members, container);
}

} // namespace kesto::actions
