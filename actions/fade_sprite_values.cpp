// The fades of a sprite's plain numbers: scale, aspect and named attributes.

#include "actions/fade_actions.h"
#include "actions/timed_action.h"
#include "core/xml_element.h"
#include "scene/sprites/sprite.h"
#include "script/record_pool.h"

#include <string>
#include <vector>

namespace kesto::actions {
namespace {

// The end is stored per member because the modifier applies to each sprite's own scale: under
// "*2", members at 1 and 3 end at 2 and 6.
struct ScaleMember : TimedMember {
    float start = 0.0f;
    float end = 0.0f;
};

struct ScaleState : LatentAction::State {
    using State::State;
    std::uint32_t startTime = 0;
    float start = 0.0f;
    float end = 0.0f;
    std::vector<ScaleMember> members;
};

// The pool is created on first use and shared by all scale fades, so freeState may return only
// records that createState took from it.
RecordPool<ScaleState>& scaleStatePool()
{
    static RecordPool<ScaleState> pool;
    return pool;
}

// Only the start is kept, since the end is the action's absolute aspect, shared by all members.
struct AspectMember : TimedMember {
    float start = 0.0f;
};

struct AspectState : LatentAction::State {
    using State::State;
    std::uint32_t startTime = 0;
    float start = 0.0f;
    std::vector<AspectMember> members;
};

RecordPool<AspectState>& aspectStatePool()
{
    static RecordPool<AspectState> pool;
    return pool;
}

struct AttributeMember : TimedMember {
    float start = 0.0f;
};

struct AttributeState : LatentAction::State {
    using State::State;
    std::uint32_t startTime = 0;
    float start = 0.0f;
    // The evaluated attribute name. It is fixed for the whole fade, so step writes to the
    // attribute that start read even if the context changes in between.
    std::string name;
    std::vector<AttributeMember> members;
};

RecordPool<AttributeState>& attributeStatePool()
{
    static RecordPool<AttributeState> pool;
    return pool;
}

} // namespace

FadeScale::FadeScale(const XmlElement* element) : SpriteFade(element, false, -1.0f)
{
    // Without the attribute the sprite heads for a scale of 1. An attribute that is present but
    // empty is passed on to parse as it is.
    const char* text = element->findAttribute("scale");
    scale.parse(text ? text : "1.0");
}

std::size_t FadeScale::stateCount()
{
    return scaleStatePool().takenCount();
}

LatentAction::State* FadeScale::createState(Context* context)
{
    return takeState(context, scaleStatePool());
}

void FadeScale::freeState(State* state)
{
    scaleStatePool().give(static_cast<ScaleState*>(state));
}

bool FadeScale::start(Context* context, State* base)
{
    auto& state = *static_cast<ScaleState*>(base);
    // All ends are computed before any scale is written. If the main sprite is also in the set, it
    // is still scaled only once: 2 under "*2" ends at 4 and not 8.
    enterMembers(members, *context, state.members, [this](ScaleMember& member, Sprite* sprite) {
        member.start = sprite->scale;
        member.end = scale.apply(sprite->scale);
    });
    state.startTime = spriteClockNow(state.sprite);
    state.start = state.sprite->scale;
    state.end = scale.apply(state.start);
    // Steps are needed only when there is a duration; otherwise the ends are written below and
    // true reports the fade as finished.
    if (inverseDuration >= 0.0f)
        return false;
    state.sprite->scale = state.end;
    for (ScaleMember& member : state.members)
        member.sprite->scale = member.end;
    return true;
}

bool FadeScale::step(Context*, State* base)
{
    auto& state = *static_cast<ScaleState*>(base);
    float t = timedProgress(easing, spriteClockNow(state.sprite) - state.startTime, inverseDuration);
    bool done = t >= 1.0f;
    state.sprite->scale = done ? state.end : fadeValue(state.start, state.end, t);
    for (ScaleMember& member : state.members)
        if (member.sprite)
            member.sprite->scale = done ? member.end : fadeValue(member.start, member.end, t);
    return done;
}

bool FadeScale::refersToTarget(Context*, State* state, SpriteContainer* container)
{
    // Searches the members alone; the main sprite plays no part in this answer.
    return membersIn(static_cast<ScaleState*>(state)->members, container);
}

// With the infinite inverse, start needs no branch for a zero duration and treats it like any
// other; step does the ending.
FadeAspect::FadeAspect(const XmlElement* element) : SpriteFade(element, false, infiniteInverse())
{
    element->readFloat("aspect", aspect, 1.0f);
}

std::size_t FadeAspect::stateCount()
{
    return aspectStatePool().takenCount();
}

LatentAction::State* FadeAspect::createState(Context* context)
{
    return takeState(context, aspectStatePool());
}

void FadeAspect::freeState(State* state)
{
    aspectStatePool().give(static_cast<AspectState*>(state));
}

bool FadeAspect::start(Context* context, State* base)
{
    auto& state = *static_cast<AspectState*>(base);
    enterMembers(members, *context, state.members,
                 [](AspectMember& member, Sprite* sprite) { member.start = sprite->aspect; });
    state.startTime = spriteClockNow(state.sprite);
    state.start = state.sprite->aspect;
    return false;
}

bool FadeAspect::step(Context*, State* base)
{
    auto& state = *static_cast<AspectState*>(base);
    float t = timedProgress(easing, spriteClockNow(state.sprite) - state.startTime, inverseDuration);
    bool done = t >= 1.0f;
    // The last step writes the aspect itself and not a blend, so no rounding error stays behind.
    state.sprite->aspect = done ? aspect : fadeValue(state.start, aspect, t);
    for (AspectMember& member : state.members)
        if (member.sprite)
            member.sprite->aspect = done ? aspect : fadeValue(member.start, aspect, t);
    return done;
}

bool FadeAspect::refersToTarget(Context*, State* state, SpriteContainer* container)
{
    return membersIn(static_cast<AspectState*>(state)->members, container);
}

FadeAttribute::FadeAttribute(const XmlElement* element)
    : SpriteFade(element, false, -1.0f), attribute(element->readText("attribute"))
{
    element->readFloat("value", value, 1.0f);
}

std::size_t FadeAttribute::stateCount()
{
    return attributeStatePool().takenCount();
}

LatentAction::State* FadeAttribute::createState(Context* context)
{
    return takeState(context, attributeStatePool());
}

void FadeAttribute::freeState(State* state)
{
    attributeStatePool().give(static_cast<AttributeState*>(state));
}

bool FadeAttribute::start(Context* context, State* base)
{
    auto& state = *static_cast<AttributeState*>(base);
    // Must come first: both branches below and the later steps use this name.
    state.name = attribute.evaluate(*context);
    // With no duration the value is set directly, and neither the old values nor the clock is
    // read.
    if (inverseDuration < 0.0f) {
        state.sprite->setAttribute(state.name, value);
        enterMembers(members, *context, state.members,
                     [this, &state](AttributeMember&, Sprite* sprite) { sprite->setAttribute(state.name, value); });
        return true;
    }
    // Start values are all read before step makes its first write, so a main sprite that is also a
    // member begins from the same value in both roles.
    enterMembers(members, *context, state.members,
                 [&state](AttributeMember& member, Sprite* sprite) { member.start = sprite->attribute(state.name); });
    state.startTime = spriteClockNow(state.sprite);
    state.start = state.sprite->attribute(state.name);
    return false;
}

bool FadeAttribute::step(Context*, State* base)
{
    auto& state = *static_cast<AttributeState*>(base);
    float t = timedProgress(easing, spriteClockNow(state.sprite) - state.startTime, inverseDuration);
    bool done = t >= 1.0f;
    // Each step sets the attribute on the main sprite and on each member still present, even when
    // the value has not changed, so the announcements grow with both the steps and the members.
    state.sprite->setAttribute(state.name, done ? value : fadeValue(state.start, value, t));
    for (AttributeMember& member : state.members)
        if (member.sprite)
            member.sprite->setAttribute(state.name, done ? value : fadeValue(member.start, value, t));
    return done;
}

bool FadeAttribute::refersToTarget(Context*, State* state, SpriteContainer* container)
{
    return membersIn(static_cast<AttributeState*>(state)->members, container);
}

} // namespace kesto::actions
