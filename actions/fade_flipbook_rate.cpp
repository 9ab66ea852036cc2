/*
 * Moves the frame rate of a flipbook sprite, and of the flipbook sprites in its set, from the
 * current rate towards one derived from a modifier. createState accepts only flipbook sprites and
 * start filters the members the same way, which is what lets step cast without checking the type.
 * start records the rates, and step blends from them on the main sprite's clock, then hands the
 * modifier itself to each player at the end.
 */
#include "actions/fade_actions.h"
#include "actions/timed_action.h"
#include "core/xml_element.h"
#include "scene/sprites/flipbook_sprite.h"
#include "script/record_pool.h"

#include <vector>

namespace kesto::actions {
namespace {

struct RateMember : TimedMember {
    float start = 0.0f;
};

struct RateState : LatentAction::State {
    using State::State;
    std::uint32_t startTime = 0;
    float start = 0.0f;
    std::vector<RateMember> members;
};

RecordPool<RateState>& rateStatePool()
{
    static RecordPool<RateState> pool;
    return pool;
}

// The player is used directly: asking the sprite for it would restart a
// moving mode.
FlipbookPlayer& playerOf(Sprite* sprite)
{
    return static_cast<FlipbookSprite*>(sprite)->player;
}

bool isFlipbookSprite(const Sprite* sprite)
{
    // Both the kind id and the C++ type must match. The pointer is dereferenced, so callers rule
    // out null first.
    return sprite->kindId() == FlipbookSprite::registeredKindId() && dynamic_cast<const FlipbookSprite*>(sprite);
}

void fadeRate(FlipbookPlayer& player, const ValueModifier& rate, float start, float t)
{
    // The target is worked out afresh from the player at each step, so the state holds only the
    // starting rate.
    float target = 0.0f;
    player.frameTimeFrom(rate, target);
    player.setRate(fadeValue(start, target, t));
}

} // namespace

FadeFlipbookRate::FadeFlipbookRate(const XmlElement* element) : SpriteFade(element, false, infiniteInverse())
{
    // Replaces the reference that the base constructor read from "sprite" with one read from
    // "flipbook" and given the flipbook kind.
    sprite = ObjectRef(element->readText("flipbook"), FlipbookSprite::registeredKindId());
    rate.parse(element->findAttribute("rate"));
}

std::size_t FadeFlipbookRate::stateCount()
{
    return rateStatePool().takenCount();
}

LatentAction::State* FadeFlipbookRate::createState(Context* context)
{
    SpriteContainer* container = nullptr;
    Sprite* target = sprite.resolveTyped(*context, &container);
    return target && isFlipbookSprite(target) ? rateStatePool().take(container, target) : nullptr;
}

void FadeFlipbookRate::freeState(State* state)
{
    rateStatePool().give(static_cast<RateState*>(state));
}

bool FadeFlipbookRate::start(Context* context, State* base)
{
    auto& state = *static_cast<RateState*>(base);
    state.startTime = spriteClockNow(state.sprite);
    state.start = playerOf(state.sprite).rate;
    // The set is walked by hand because other kinds of sprite have to be left out; when there is
    // no set, the main sprite fades alone.
    SpriteSet* set = members.isEmpty() ? nullptr : members.resolve(*context);
    if (!set)
        return false;
    state.members.reserve(set->entries.size());
    for (const SpriteSet::Entry& entry : set->entries) {
        if (!entry.sprite || !isFlipbookSprite(entry.sprite))
            continue;
        state.members.emplace_back();
        state.members.back().sprite = entry.sprite;
        state.members.back().start = playerOf(entry.sprite).rate;
    }
    return false;
}

bool FadeFlipbookRate::step(Context*, State* base)
{
    auto& state = *static_cast<RateState*>(base);
    float t = timedProgress(easing, spriteClockNow(state.sprite) - state.startTime, inverseDuration);
    bool done = t >= 1.0f;
    if (done)
        playerOf(state.sprite).keepRate(rate);
    else
        fadeRate(playerOf(state.sprite), rate, state.start, t);
    for (RateMember& member : state.members) {
        if (!member.sprite)
            continue;
        if (done)
            playerOf(member.sprite).keepRate(rate);
        else
            fadeRate(playerOf(member.sprite), rate, member.start, t);
    }
    return done;
}

bool FadeFlipbookRate::refersToTarget(Context*, State* state, SpriteContainer* container)
{
    return membersIn(static_cast<RateState*>(state)->members, container);
}

} // namespace kesto::actions
