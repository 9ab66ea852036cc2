// The chase of the run's pointer by a character.

#include "actions/character_actions.h"

#include "core/app_lifetime.h"
#include "core/float_convert.h"
#include "core/random_stream.h"
#include "core/xml_element.h"
#include "scene/characters/character.h"
#include "scene/input/pointer.h"
#include "scene/script/scene_object_refs.h"
#include "script/context.h"
#include "script/record_pool.h"

namespace kesto::actions {
namespace {

// The run's character, watched: a character destroyed while its chase runs
// ends the chase rather than being moved.
struct ChaseRun {
    explicit ChaseRun(Character* chaser) : character(chaser) {}
    // Held as the container base type; the cast back to Character in run relies on the constructor
    // accepting nothing but a Character.
    Watched<SpriteContainer> character;
};

RecordPool<ChaseRun>& chaseRuns()
{
    static RecordPool<ChaseRun> pool;
    return pool;
}

// Gives the record back to the pool and clears the slot, so that a later run starts a new chase
// instead of using a returned record.
int endChase(void** state)
{
    chaseRuns().give(static_cast<ChaseRun*>(*state));
    *state = nullptr;
    return kActionDone;
}

bool isOutside(IntPoint point, const IntRect& bounds)
{
    // The edges count as inside: with right at 640, x = 640 is inside and 641 is not.
    return point.x < bounds.left || point.x > bounds.right || point.y < bounds.top || point.y > bounds.bottom;
}

} // namespace

ChasePointer::ChasePointer(const XmlElement* element) : character(element->readText("character"))
{
    element->readFloat("min", min, 0.0f);
    element->readFloat("max", max, 0.0f);
    readIntRect(*element, bounds);
}

int ChasePointer::run(Context* context, void** state)
{
    // The first call only takes a record and detaches; the character is first moved by a later
    // call.
    if (!*state) {
        Character* chaser = resolveCharacter(character, *context);
        if (!chaser)
            return kActionDone;
        *state = chaseRuns().take(chaser);
        return kActionDetach;
    }
    auto* chase = static_cast<ChaseRun*>(*state);
    // Tested before the focus, so a chase whose character is gone ends even while the window is in
    // the background. A missing pointer, in contrast, ends it only once the focus is back.
    if (!chase->character)
        return endChase(state);
    if (!App::hasFocus())
        return kActionSuspend;
    if (!context->pointer)
        return endChase(state);
    IntPoint pointer = context->pointer->cursor.lastRaw;
    if (isOutside(pointer, bounds))
        return kActionSuspend;
    auto* chaser = static_cast<Character*>(chase->character.get());
    KestoPoint location = chaser->getLocation();
    KestoPoint offset{location.x - static_cast<float>(pointer.x), location.y - static_cast<float>(pointer.y)};
    if (isOutOfRange(offset))
        chaser->chase(toFloat(newTarget(pointer)));
    return kActionSuspend;
}

void ChasePointer::cancel(Context*, void** state)
{
    endChase(state);
}

bool ChasePointer::isOutOfRange(KestoPoint offset) const
{
    // Squared lengths: farther than 2 x max, or nearer than 0.3 x min.
    float squared = offset.x * offset.x + offset.y * offset.y;
    // With min 100 and max 200 the character runs when farther than 400 or nearer than 30. New
    // spots lie between 100 and 200 away, well within those limits, so small pointer moves do not
    // set it off again.
    return squared > 4.0f * max * max || squared < 0.09f * min * min;
}

IntPoint ChasePointer::newTarget(IntPoint pointer) const
{
    RandomStream* stream = RandomStream::get("");
    // The distance is drawn before the angle; swapping the draws would change the spots a given
    // seed produces.
    float distance = min + stream->nextFloat() * (max - min);
    float angle = stream->nextFloat() * 6.2831855f;
    KestoPoint step{0.0f, distance};
    step.rotate(angle);
    // Added in 64 bits and then saturated, so a pointer near the integer limits cannot overflow.
    IntPoint target{saturate(std::int64_t{pointer.x} + floatToInt(step.x)),
                    saturate(std::int64_t{pointer.y} + floatToInt(step.y))};
    // Clamping can bring the spot nearer to the pointer than min.
    clampPointToRect(target, bounds);
    return target;
}

} // namespace kesto::actions
