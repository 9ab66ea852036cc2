/*
 * Runs a timed change of an item by the transformer attached to a carrier sprite. Both sprites are
 * resolved when the pooled state is created, start picks the rule and notes the time, and step
 * then compares the clock with the rule's time until the output is due. The state carries the
 * chosen match and the evaluated progress name from start to step, so neither is looked up again
 * during the run.
 */
#include "actions/transform_item.h"

#include "actions/timed_action.h"
#include "core/clock.h"
#include "core/xml_element.h"
#include "scene/filters/item_transformer.h"
#include "scene/filters/transformer_attachment.h"
#include "scene/sprites/sprite.h"
#include "script/record_pool.h"

#include <string>

namespace kesto::actions {
namespace {

struct TransformState : LatentAction::State {
    TransformState(SpriteContainer* container, Sprite* carrier, Sprite* processed)
        : State(container, carrier), item(processed)
    {
    }
    // Watched, as the item may be destroyed during the run; start and step test it before use.
    Watched<Sprite> item;
    std::uint32_t startTime = 0;
    TransformMatch match;
    std::string progress;
};

RecordPool<TransformState>& transformStatePool()
{
    static RecordPool<TransformState> pool;
    return pool;
}

std::uint32_t defaultClockNow()
{
    return Clock::get("")->now();
}

// The share of the time gone by, never quite 0 nor 1, so that a display of
// it shows the work under way.
float progressShare(std::uint32_t elapsed, std::uint32_t time)
{
    float share = static_cast<float>(elapsed) / static_cast<float>(time);
    // Written as a negated comparison so that a share that is not a number also ends up at the
    // lower bound. With a time of 1000, an elapsed 250 gives 0.25, 0 gives 0.000001 and 1000 gives
    // 0.999999.
    if (!(share > 0.000001f))
        return 0.000001f;
    return share < 0.999999f ? share : 0.999999f;
}

} // namespace

TransformItem::TransformItem(const XmlElement* element)
    : LatentAction(element), sprite(element->readText("sprite")), item(element->readText("item")),
      startActions(element->readText("start_actions"), false), endActions(element->readText("end_actions"), false),
      progressAttribute(element->readText("progress_attribute"))
{
    int force = 1;
    element->readInt("force_int", force, 1);
    forceInteger = force != 0;
}

std::size_t TransformItem::stateCount()
{
    return transformStatePool().takenCount();
}

LatentAction::State* TransformItem::createState(Context* context)
{
    SpriteContainer* container = nullptr;
    Sprite* carrier = sprite.resolve(*context, &container);
    Sprite* processed = item.resolve(*context);
    // A state is taken from the pool only when both sprites resolve, so a failed start has nothing
    // to give back.
    return carrier && processed ? transformStatePool().take(container, carrier, processed) : nullptr;
}

void TransformItem::freeState(State* state)
{
    transformStatePool().give(static_cast<TransformState*>(state));
}

bool TransformItem::start(Context* context, State* base)
{
    auto& state = *static_cast<TransformState*>(base);
    ItemTransformer* transformer = attachedTransformer(state.sprite->attached);
    // True means complete: the action ends here before the start actions run or the progress
    // attribute is touched.
    if (!transformer || !state.item || !transformer->match(state.match, state.item))
        return true;
    state.progress = progressAttribute.evaluate(*context);
    state.startTime = defaultClockNow();
    runReferencedActionList(startActions, *context, *context);
    return false;
}

bool TransformItem::step(Context* context, State* base)
{
    auto& state = *static_cast<TransformState*>(base);
    // The item went on its own: there is nothing left to change.
    if (!state.item)
        return true;
    // Unsigned subtraction keeps the elapsed time right when the clock wraps: from 0xFFFFFFF0 to
    // 0x10 is 32.
    std::uint32_t elapsed = defaultClockNow() - state.startTime;
    const TransformMatch& match = state.match;
    // The time must be exceeded, not just reached, so a rule with time 0 completes once the clock
    // has moved on from the start.
    if (elapsed > match.time) {
        // When the rule reads and changes the same attribute, clearing is skipped and the output
        // change works on the value already there.
        if (match.destructive && match.attribute != match.outputAttribute)
            state.item->setAttribute(match.attribute, 0.0f);
        state.item->modifyAttribute(match.outputAttribute, match.outputChange, forceInteger);
        if (!state.progress.empty())
            state.sprite->setAttribute(state.progress, 0.0f);
        runReferencedActionList(endActions, *context, *context);
        return true;
    }
    // The test for 0 keeps progressShare from dividing by zero.
    if (match.time != 0 && !state.progress.empty())
        state.sprite->setAttribute(state.progress, progressShare(elapsed, match.time));
    return false;
}

bool TransformItem::refersToTarget(Context*, State* state, SpriteContainer* container)
{
    return spriteIn(static_cast<TransformState*>(state)->item, container);
}

} // namespace kesto::actions
