/*
 * Turns a sprite from its current angle to an end angle over time, taking the members of a sprite
 * set along and, unless told not to, moving them on orbits around it. createState takes a pooled
 * record for the resolved sprite, start fills it with start and end angles and offsets, and step
 * derives the angles and positions from that record and the elapsed clock time. Because step works
 * from stored starting values and not from its last result, rounding does not build up. A zero
 * duration is carried out by start itself, which calls step once.
 */
#include "actions/animation_actions.h"
#include "actions/timed_action.h"
#include "core/angles.h"
#include "core/xml_element.h"
#include "scene/sprites/sprite.h"
#include "script/angle_attribute.h"
#include "script/record_pool.h"

#include <string>
#include <vector>

namespace kesto::actions {
namespace {

struct TurnMember : TimedMember {
    float start = 0.0f;
    float end = 0.0f;
    KestoPoint offset;
};

struct TurnState : LatentAction::State {
    using State::State;
    std::uint32_t startTime = 0;
    float start = 0.0f;
    float end = 0.0f;
    std::vector<TurnMember> members;
};

RecordPool<TurnState>& turnStatePool()
{
    static RecordPool<TurnState> pool;
    return pool;
}

TurnMembers turnModeOf(const std::string& text)
{
    // An empty mode means Match, while an unrecognised text falls through to Follow.
    if (text.empty() || text == "match")
        return TurnMembers::Match;
    if (text == "none")
        return TurnMembers::None;
    if (text == "apply")
        return TurnMembers::Apply;
    return TurnMembers::Follow;
}

// A member on its orbit: the main sprite's location and the member's offset
// turned by how far the main sprite has turned.
void placeOnOrbit(const Sprite* main, TurnMember& member, float turned)
{
    // Rotating a copy keeps member.offset as it was at the start. The main sprite's present
    // location is used, so the orbit follows it if it moves. With the main sprite at (100, 50) and
    // an offset of (10, 0), half a turn puts the member at (90, 50).
    KestoPoint offset = member.offset;
    offset.rotate(turned);
    member.sprite->location = KestoPoint{main->location.x + offset.x, main->location.y + offset.y};
}

} // namespace

FadeAngle::FadeAngle(const XmlElement* element)
    : LatentAction(element), sprite(element->readText("sprite")), members(readMembers(*element, false)),
      mode(turnModeOf(element->readText("mode"))), inverseDuration(readInverseDuration(*element, -1.0f)),
      easing(readTimedEasing(*element))
{
    readAngle(*element, angle);
    int flag = 1;
    element->readInt("move", flag, 1);
    move = flag != 0;
    element->readInt("infinite", flag, 0);
    infinite = flag != 0;
}

std::size_t FadeAngle::stateCount()
{
    return turnStatePool().takenCount();
}

float FadeAngle::endAngle(float start) const
{
    float end = angle.apply(start);
    // An absolute end is restated as start plus angleDifference, so that end - start is the turn
    // to make; Match members and orbits rely on that. Relative ends keep their full amount.
    if (angle.operation == kModifierSet || angle.operation == kModifierSetNegated)
        end = start + angleDifference(start, end);
    return end;
}

LatentAction::State* FadeAngle::createState(Context* context)
{
    SpriteContainer* container = nullptr;
    Sprite* turned = sprite.resolve(*context, &container);
    return turned ? turnStatePool().take(container, turned) : nullptr;
}

void FadeAngle::freeState(State* state)
{
    turnStatePool().give(static_cast<TurnState*>(state));
}

bool FadeAngle::start(Context* context, State* base)
{
    auto& state = *static_cast<TurnState*>(base);
    Sprite* main = state.sprite;
    state.startTime = spriteClockNow(main);
    state.start = main->angle;
    state.end = endAngle(state.start);
    enterMembers(members, *context, state.members, [this, main, &state](TurnMember& member, Sprite* turned) {
        switch (mode) {
        case TurnMembers::None:
            member.start = member.end = turned->angle;
            break;
        case TurnMembers::Apply:
            member.start = turned->angle;
            member.end = endAngle(turned->angle);
            break;
        case TurnMembers::Follow:
            member.start = state.start;
            member.end = state.end;
            break;
        case TurnMembers::Match:
            // Match adds the main sprite's turn to the member's own angle: with a main turn from
            // 10 to 40, a member at 90 ends at 120.
            member.start = turned->angle;
            member.end = turned->angle + (state.end - state.start);
            break;
        }
        if (move)
            member.offset = KestoPoint{turned->location.x - main->location.x, turned->location.y - main->location.y};
    });
    // The main sprite is the centre of the turn, not a member of it.
    std::erase_if(state.members, [main](const TurnMember& member) { return member.sprite == main; });
    if (inverseDuration >= 0.0f)
        return false;
    step(context, base);
    return true;
}

bool FadeAngle::step(Context*, State* base)
{
    auto& state = *static_cast<TurnState*>(base);
    Sprite* main = state.sprite;
    // A zero duration ends at once, also with "infinite".
    bool zero = inverseDuration < 0.0f;
    float t = zero ? 1.0f : timedProgress(easing, spriteClockNow(main) - state.startTime, inverseDuration);
    bool done = zero || (t >= 1.0f && !infinite);
    // Angles are normalized only at the end. Until then they run between the raw start and end,
    // since wrapping an end early would change the path between them.
    main->angle = done ? normalizeAngle(state.end) : fadeValue(state.start, state.end, t);
    float turned = done ? state.end - state.start : t * (state.end - state.start);
    for (TurnMember& member : state.members) {
        if (!member.sprite)
            continue;
        member.sprite->angle = done ? normalizeAngle(member.end) : fadeValue(member.start, member.end, t);
        if (move)
            placeOnOrbit(main, member, turned);
    }
    return done;
}

bool FadeAngle::refersToTarget(Context*, State* state, SpriteContainer* container)
{
    return membersIn(static_cast<TurnState*>(state)->members, container);
}

} // namespace kesto::actions
