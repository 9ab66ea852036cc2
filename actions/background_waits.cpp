// The background actions that keep their list waiting across ticks: the
// switch and the frame source until they have loaded, the wait for a mode,
// and the fade of the rate.

#include "actions/background_actions.h"
#include "core/clock.h"
#include "core/xml_element.h"
#include "scene/containers/sprite_container.h"
#include "scene/sprites/background_sprite.h"
#include "script/context.h"
#include "script/record_pool.h"

#include <limits>
#include <optional>
#include <string>

namespace kesto::actions {
namespace {

// What a rate fade needs between ticks. The container is a plain pointer that the record does not
// own; refersTo() tells whether a running fade uses a given container.
struct FadeRecord {
    SpriteContainer* container;
    std::uint32_t startTime;
    float startRate;
};

RecordPool<FadeRecord>& fadePool()
{
    static RecordPool<FadeRecord> pool;
    return pool;
}

// The time of the container's own clock, so fades on different layers may run on different clocks.
// A container without a clock reads as time 0.
std::uint32_t clockNow(const SpriteContainer* container)
{
    return container->clock ? container->clock->now() : 0;
}

// For the actions whose slot holds the container itself. The rate fade must not use it, because
// its slot holds a FadeRecord.
SpriteContainer* storedContainer(void* const* state)
{
    return static_cast<SpriteContainer*>(*state);
}

// Ends a run that keeps its container in the slot.
int finish(void** state)
{
    *state = nullptr;
    return kActionDone;
}

} // namespace

SetBackground::SetBackground(const XmlElement* element)
    : layer(element->readText("layer")), name(element->readText("name"))
{
    mode = parsePlayWord(element->readText("mode"));
    // A word that parses to no mode becomes play, so the run always has a mode to switch to after
    // loading. SetBackgroundMode has no such fallback and passes 0 on.
    if (mode == 0)
        mode = kPlayModePlay;
    element->readEasing(easing, easeLinear);
    std::int32_t hold = 0;
    element->readInt("hold_frame", hold, 0);
    holdFrame = hold != 0;
}

// The first run starts the switch in the still mode that belongs to the wanted one; later runs
// advance the loading and then set the wanted mode. A null slot marks the first run.
int SetBackground::run(Context* context, void** state)
{
    if (!*state) {
        SpriteContainer* container = layer.resolve(*context);
        BackgroundSprite* background = container ? container->backgroundSprite() : nullptr;
        if (!background)
            return kActionDone;
        std::uint32_t still = FlipbookPlayer::holdModeFor(mode);
        background->setBackground(name.evaluate(*context), still, easing, holdFrame);
        // When the wanted mode is already the still one and no frames are loading, there is
        // nothing left to switch or wait for, so the slot stays null.
        if (mode == still && !background->isLoadingFrames())
            return kActionDone;
        *state = container;
        return kActionSuspend;
    }
    SpriteContainer* container = storedContainer(state);
    // Looked up again on each tick, since the container may have lost its background during the
    // wait; the run then ends without setting a mode.
    BackgroundSprite* background = container->backgroundSprite();
    if (!background)
        return finish(state);
    // A true result means that loading is still going on. The play mode is set only after it, so
    // the animation does not start on frames that are not there yet.
    if (background->loadStep())
        return kActionSuspend;
    if (!holdFrame)
        container->setBackgroundMode(mode, easing);
    return finish(state);
}

// The slot holds the container while the run waits and null otherwise, so comparing the pointers
// is enough.
bool SetBackground::refersTo(Context*, void** state, SpriteContainer* container)
{
    return *state == container;
}

FadeBackgroundRate::FadeBackgroundRate(const XmlElement* element) : layer(element->readText("layer"))
{
    rate.parse(element->findAttribute("rate"));
    std::uint32_t duration = 0;
    element->readMilliseconds("duration", duration, 0);
    // Progress per millisecond: 2000 ms gives 0.0005, so a linear curve stands at 0.25 after 500
    // ms.
    inverseDuration = duration != 0 ? 1.0f / static_cast<float>(duration) : std::numeric_limits<float>::infinity();
    element->readEasing(easing, easeLinear);
}

// The first run only records the container, the time and the current rate; the rate first moves on
// the next run. The fade ends when the curve reaches 1 or the background is gone.
int FadeBackgroundRate::run(Context* context, void** state)
{
    if (!*state) {
        SpriteContainer* container = layer.resolve(*context);
        BackgroundSprite* background = container ? container->backgroundSprite() : nullptr;
        if (!background)
            return kActionDone;
        *state = fadePool().take(FadeRecord{container, clockNow(container), background->player.rate});
        return kActionSuspend;
    }
    auto* record = static_cast<FadeRecord*>(*state);
    BackgroundSprite* background = record->container->backgroundSprite();
    float t = easing(clockNow(record->container) - record->startTime, inverseDuration);
    // An infinite inverse (no duration) times no elapsed time is NaN: that
    // fade ends too.
    if (!background || !(t < 1.0f)) {
        // The modifier itself is applied at the end, not the last interpolated rate, so no
        // rounding error from the steps remains.
        if (background)
            record->container->setBackgroundRate(rate);
        // Ending and cancelling need the same cleanup: the record goes back to the pool and the
        // slot becomes null. The record must not be read after this.
        cancel(context, state);
        return kActionDone;
    }
    // The target is worked out from the modifier again on each tick, while the start stays fixed:
    // from 10 toward 30 at t = 0.25 gives 15.
    float target = 0.0f;
    background->player.frameTimeFrom(rate, target);
    background->player.setRate(record->startRate + (target - record->startRate) * t);
    return kActionSuspend;
}

void FadeBackgroundRate::cancel(Context*, void** state)
{
    fadePool().give(static_cast<FadeRecord*>(*state));
    *state = nullptr;
}

bool FadeBackgroundRate::refersTo(Context*, void** state, SpriteContainer* container)
{
    // The slot holds a record here, not a container, so it must be checked for null and then
    // followed to reach the pointer.
    return *state && static_cast<FadeRecord*>(*state)->container == container;
}

std::size_t backgroundFadeRecordCount()
{
    return fadePool().takenCount();
}

WaitBackgroundMode::WaitBackgroundMode(const XmlElement* element)
    : layer(element->readText("layer")), modes(parsePlayModes(element->readText("mode"))),
      name(element->readText("name"))
{
    // The reader's result tells whether a page was given. Testing the number would not do, because
    // page 0 is a page one can wait for.
    anyPage = !element->readUnsigned("page", page, 0);
}

// The first run stores the container and goes straight on to the test, so a condition that already
// holds ends the wait in the same tick.
int WaitBackgroundMode::run(Context* context, void** state)
{
    if (!*state) {
        SpriteContainer* container = layer.resolve(*context);
        if (!container || !container->backgroundSprite())
            return kActionDone;
        *state = container;
    }
    BackgroundSprite* background = storedContainer(state)->backgroundSprite();
    if (!background)
        return finish(state);
    // An absent name sets no condition. A given one is evaluated on every tick, so the wait
    // follows a name whose value changes meanwhile.
    std::optional<std::string> pageName;
    if (!name.isEmpty())
        pageName = name.evaluate(*context);
    if (!background->player.isInModeAndPage(modes, pageName, anyPage ? std::nullopt : std::optional(page)))
        return kActionSuspend;
    return finish(state);
}

bool WaitBackgroundMode::refersTo(Context*, void** state, SpriteContainer* container)
{
    return *state == container;
}

SetBackgroundFrame::SetBackgroundFrame(const XmlElement* element)
    : layer(element->readText("layer")), name(element->readText("name"))
{
    // Without the attribute the frame is kNoPage, which stands for the last frame of the
    // background.
    element->readUnsigned("frame", frame, BackgroundSprite::kNoPage);
}

int SetBackgroundFrame::run(Context* context, void** state)
{
    if (!*state) {
        SpriteContainer* container = layer.resolve(*context);
        BackgroundSprite* background = container ? container->backgroundSprite() : nullptr;
        if (!background)
            return kActionDone;
        // The source is set on the first run only; repeating it while waiting would start the
        // request over. The code below then runs in the same call, so a frame that needs no
        // loading ends the action at once.
        background->setFrameSource(frame, name.evaluate(*context));
        *state = container;
    }
    BackgroundSprite* background = storedContainer(state)->backgroundSprite();
    if (background && background->loadStep())
        return kActionSuspend;
    return finish(state);
}

bool SetBackgroundFrame::refersTo(Context*, void** state, SpriteContainer* container)
{
    return *state == container;
}

} // namespace kesto::actions
