/*
 * Moves a sprite, and a set of others with it, in a straight line to another sprite's position or
 * attach point. start measures the offset once and settles the time; step then places each sprite
 * at its own start plus the eased share of that offset. A target that moves meanwhile is therefore
 * not followed. Both return true when the move is over, and the states come from a pool.
 */
#include "actions/move_to.h"

#include "actions/timed_action.h"
#include "core/float_convert.h"
#include "core/xml_element.h"
#include "scene/containers/sprite_container.h"
#include "scene/sprites/flipbook_sprite.h"
#include "script/action_registry.h"
#include "script/record_pool.h"

#include <cmath>
#include <vector>

namespace kesto::actions {
namespace {

// Each member keeps its own start, so the group holds its formation while it shares one offset.
struct MoveMember : TimedMember {
    KestoPoint start;
};

struct MoveState : LatentAction::State {
    using State::State;
    std::uint32_t startTime = 0;
    // One divided by the duration in milliseconds, so 500 ms gives 0.002.
    float inverse = 0.0f;
    KestoPoint start;
    KestoPoint offset;
    std::vector<MoveMember> members;
};

RecordPool<MoveState>& moveStatePool()
{
    static RecordPool<MoveState> pool;
    return pool;
}

// The destination in the target's container: the target's origin, or the
// named attach point of its flipbook's current page. False when the attach
// point is asked for and the target has none of that name.
bool destinationOf(Sprite* target, const NameExpression& attachPoint, const Context& context, KestoPoint& out)
{
    float point[2] = {0.0f, 0.0f};
    if (!attachPoint.isEmpty()) {
        // This check is what makes the static_cast below valid; other kinds of sprite have no
        // attach points to look up.
        if (target->kindId() != FlipbookSprite::registeredKindId())
            return false;
        auto* flipbook = static_cast<FlipbookSprite*>(target);
        // A target without a flipbook gets -3, which the test for a negative index rejects like a
        // name not found.
        int index = flipbook->flipbook ? flipbook->flipbook->findAttachPoint(attachPoint.evaluate(context)) : -3;
        if (index < 0 || !flipbook->getFramePoint(index, point[0], point[1]))
            return false;
    }
    target->localToWorld(point);
    out = KestoPoint{point[0], point[1]};
    return true;
}

void placeAll(MoveState& state, float dx, float dy)
{
    state.sprite->location = KestoPoint{state.start.x + dx, state.start.y + dy};
    for (MoveMember& member : state.members)
        if (member.sprite)
            member.sprite->location = KestoPoint{member.start.x + dx, member.start.y + dy};
}

} // namespace

MoveTo::MoveTo(const XmlElement* element)
    : LatentAction(element), sprite(element->readText("sprite")), target(element->readText("target")),
      attachPoint(element->readText("attach_point")), members(readMembers(*element, true)),
      easing(readTimedEasing(*element))
{
    element->readMilliseconds("duration", duration, 0);
    // Read as a number, so any nonzero value turns it on, not just 1.
    int cross = 0;
    element->readInt("cross_duration", cross, 0);
    crossDuration = cross != 0;
}

std::size_t MoveTo::stateCount()
{
    return moveStatePool().takenCount();
}

LatentAction::State* MoveTo::createState(Context* context)
{
    SpriteContainer* container = nullptr;
    Sprite* moved = sprite.resolve(*context, &container);
    return moved ? moveStatePool().take(container, moved) : nullptr;
}

void MoveTo::freeState(State* state)
{
    moveStatePool().give(static_cast<MoveState*>(state));
}

bool MoveTo::start(Context* context, State* base)
{
    auto& state = *static_cast<MoveState*>(base);
    Sprite* moved = state.sprite;
    state.startTime = spriteClockNow(moved);
    state.start = moved->location;

    SpriteContainer* targetContainer = nullptr;
    Sprite* goal = target.resolve(*context, &targetContainer);
    KestoPoint destination;
    if (!goal || !targetContainer || !state.container || !destinationOf(goal, attachPoint, *context, destination))
        return true;
    // The starts must be recorded before the first placeAll, which places each member relative to
    // its own.
    enterMembers(members, *context, state.members,
                 [](MoveMember& member, Sprite* sprite) { member.start = sprite->location; });

    int given = saturate(duration);
    int wanted = state.container->moveDuration(moved, destination, targetContainer, given, &state.offset);
    // A time of 0 or less means a jump: all sprites are placed at the full offset and no step
    // follows.
    if (wanted <= 0) {
        placeAll(state, state.offset.x, state.offset.y);
        return true;
    }
    double milliseconds = wanted;
    // Scales only when the container returned the given duration unchanged; one that set its own
    // time keeps it. The width test prevents a division by 0.
    if (crossDuration && wanted == given && state.container->width != 0) {
        double distance = std::sqrt(static_cast<double>(state.offset.x) * state.offset.x +
                                    static_cast<double>(state.offset.y) * state.offset.y);
        // A duration of 1000 ms, a width of 800 and a distance of 200 give 1000 * 200 / 800 = 250
        // ms.
        milliseconds = std::trunc(static_cast<double>(static_cast<float>(wanted) * 0.001f) * 1000.0 * distance /
                                  state.container->width);
    }
    // A distance of 0, or one so short that the time truncates to 0 ms, must not reach the
    // division.
    state.inverse = milliseconds > 0.0 ? static_cast<float>(1.0 / milliseconds) : infiniteInverse();
    return false;
}

bool MoveTo::step(Context*, State* base)
{
    auto& state = *static_cast<MoveState*>(base);
    float t = timedProgress(easing, spriteClockNow(state.sprite) - state.startTime, state.inverse);
    // A late step can find t past 1; the plain offset then lands on the destination instead of
    // overshooting it.
    if (t >= 1.0f) {
        placeAll(state, state.offset.x, state.offset.y);
        return true;
    }
    placeAll(state, t * state.offset.x, t * state.offset.y);
    return false;
}

// Looks only at the members of the set; the moved sprite and the target are not checked here.
bool MoveTo::refersToTarget(Context*, State* state, SpriteContainer* container)
{
    return membersIn(static_cast<MoveState*>(state)->members, container);
}

} // namespace kesto::actions

namespace kesto {

void registerMoveToAction()
{
    using namespace actions;
    registerAction("move_to", createFromElement<MoveTo>);
}

} // namespace kesto
