/*
 * Shows the running game clock on sprites of one layer and runs action lists when the clock passes
 * set times. The constructor resolves the sprites and lists from the layer's XML element and hangs
 * one record on each display sprite. From then on the record's hooks drive everything: refresh
 * leads to runTriggers, pre-draw to showOn, and detachment to forget. Each pass takes a fresh
 * GameClockReading, so the only state kept between passes is the set of fired flags. The object is
 * made on the heap and deletes itself when its layer is destroyed.
 */
#include "screen_items/game_time_display.h"

#include "core/app_lifetime.h"
#include "core/bool_attribute.h"
#include "core/clock.h"
#include "core/event.h"
#include "core/xml_element.h"
#include "scene/script/action_list_ref.h"
#include "scene/script/number_text.h"
#include "scene/script/object_ref.h"
#include "scene/sprites/attached_object.h"
#include "scene/sprites/flipbook_sprite.h"
#include "scene/sprites/string_sprite.h"
#include "script/action_runs.h"
#include "script/scene_events.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace kesto::screenItems {
namespace {

constexpr float kFullTurn = 2.0f * std::numbers::pi_v<float>;

// A local static is initialised once, on the first call, so all displays share one id and recordOn
// needs the data pointer as well to tell them apart.
int attachmentTypeId()
{
    static const int id = newAttachmentTypeId();
    return id;
}

TriggerFrom parseTriggerFrom(const char* text)
{
    // strcmp may not be given null, so a missing attribute is settled first. Unknown text ends in
    // the same default, the time before the limit.
    if (!text)
        return TriggerFrom::kBeforeLimit;
    if (std::strcmp(text, "after_start") == 0)
        return TriggerFrom::kAfterStart;
    if (std::strcmp(text, "before_fast") == 0)
        return TriggerFrom::kBeforeFast;
    if (std::strcmp(text, "after_fast") == 0)
        return TriggerFrom::kAfterFast;
    return TriggerFrom::kBeforeLimit;
}

TimeTrigger readTrigger(const XmlElement* element, const Context& inLayer)
{
    TimeTrigger trigger;
    // Child elements are taken as an inline list; only an element without children is read for a
    // reference in "action_list".
    trigger.actions = element->firstChild
                          ? makeActionList(element, false)
                          : ActionListRef(element->readText("action_list"), true).resolveUnlessEmpty(inLayer);
    trigger.from = parseTriggerFrom(element->findAttribute("from"));
    element->readMilliseconds("time", trigger.time, 0);
    return trigger;
}

// The elapsed time at which the trigger fires; 0 is none.
std::uint32_t thresholdOf(const TimeTrigger& trigger, const GameClockReading& clock)
{
    // Zero means that nothing fires, so a trigger whose reference time is unset, or whose time
    // reaches back to the start or beyond, is off. With a limit of 60000 and a time of 10000
    // before it the result is 50000; with a time of 60000 it is 0.
    switch (trigger.from) {
    case TriggerFrom::kAfterStart:
        return trigger.time;
    case TriggerFrom::kBeforeFast:
        return clock.fast != 0 && trigger.time < clock.fast ? clock.fast - trigger.time : 0;
    case TriggerFrom::kAfterFast:
        return clock.fast != 0 ? clock.fast + trigger.time : 0;
    case TriggerFrom::kBeforeLimit:
        return clock.limit != 0 && trigger.time < clock.limit ? clock.limit - trigger.time : 0;
    }
    return 0;
}

// Whether a crossing of the threshold fires now: the flag is cleared while
// the time is below it and set when the time first reaches it.
bool crossed(bool& fired, std::uint32_t threshold, std::uint32_t elapsed)
{
    // A threshold of 50000 leaves the flag clear at 49990, fires at 50010 and stays quiet at
    // 50020. If the clock is set back to 40000 the flag clears and the next crossing fires again.
    // A clock already past the threshold at the first check fires at once.
    if (threshold == 0)
        return false;
    if (elapsed < threshold) {
        fired = false;
        return false;
    }
    if (fired)
        return false;
    fired = true;
    return true;
}

// A plain cast would turn -1 into 4294967295; here negative settings become 0, which the callers
// read as not set.
std::uint32_t nonNegative(int value)
{
    return value > 0 ? static_cast<std::uint32_t>(value) : 0;
}

Sprite* resolveSprite(const XmlElement* element, const char* key, int kind, const Context& inLayer)
{
    return ObjectRef(element->readText(key), kind).resolveTyped(inLayer);
}

} // namespace

GameClockReading readGameClock(const Timer* clock, bool countDown)
{
    GameClockReading reading;
    // Without a clock all readings stay 0, which switches off every threshold except that of an
    // after_start trigger, and that one is not reached at 0 either unless its own time is 0, which
    // is off as well.
    if (!clock)
        return reading;
    reading.limit = nonNegative(clock->limit);
    reading.fast = nonNegative(clock->fast);
    reading.elapsed = clock->elapsed();
    reading.shown = reading.elapsed;
    // With a limit of 90000 and 30000 elapsed this shows 60000. Past the limit it stays at 0,
    // since the unsigned subtraction would wrap to a huge number.
    if (countDown && reading.limit != 0)
        reading.shown = reading.elapsed < reading.limit ? reading.limit - reading.elapsed : 0;
    return reading;
}

GameTimeDisplay::GameTimeDisplay(SpriteContainer* owner, const XmlElement* element)
    : layer(owner), countDown(getBoolAttribute(element, "count_down", false))
{
    Context inLayer{layer, nullptr, nullptr};
    // The cast leaves null for a sprite of another class, and showOn relies on that when it casts
    // the digital and flipbook sprites back without a check.
    digitalSprite = dynamic_cast<StringSprite*>(
        resolveSprite(element, "digital", StringSprite::registeredKindId(), inLayer));
    analogSprite = resolveSprite(element, "analog", 0, inLayer);
    fastTimeSprite = resolveSprite(element, "fast_time", 0, inLayer);
    flipbookSprite = dynamic_cast<FlipbookSprite*>(
        resolveSprite(element, "flipbook", FlipbookSprite::registeredKindId(), inLayer));
    linearSprite = resolveSprite(element, "linear_display", 0, inLayer);
    linearStartSprite = resolveSprite(element, "linear_start", 0, inLayer);
    linearEndSprite = resolveSprite(element, "linear_end", 0, inLayer);
    auto list = [element, &inLayer](const char* key) {
        return ActionListRef(element->readText(key), true).resolveUnlessEmpty(inLayer);
    };
    timeExpiredActions = list("time_expired_actions");
    fastTimeExpiredActions = list("fast_time_expired_actions");
    unfreezeActions = list("unfreeze_actions");
    for (const XmlElement* child = element->firstChild; child; child = child->nextSibling)
        timeTriggers.push_back(readTrigger(child, inLayer));
    // One sprite may be named for several forms; attachTo skips nulls and sprites that already
    // carry this display's record.
    for (Sprite* sprite : {digitalSprite, analogSprite, flipbookSprite, linearSprite, fastTimeSprite})
        attachTo(sprite);
    Event<EventUnfreezeClockArgListType>::connect(this, &GameTimeDisplay::onUnfreeze, unfreezeConnection_);
    Event<EventDestroyingLayerArgListType>::connect(this, &GameTimeDisplay::onDestroyingLayer, layerConnection_);
}

GameTimeDisplay::~GameTimeDisplay()
{
    Event<EventUnfreezeClockArgListType>::disconnect(unfreezeConnection_);
    Event<EventDestroyingLayerArgListType>::disconnect(layerConnection_);
    // Each detachment forgets its sprite, so every sprite is asked once even
    // when it shows several forms.
    for (Sprite* sprite : {digitalSprite, analogSprite, flipbookSprite, linearSprite, fastTimeSprite})
        if (AttachedObject* record = recordOn(sprite))
            sprite->detach(record);
}

AttachedObject* GameTimeDisplay::recordOn(const Sprite* sprite) const
{
    if (!sprite)
        return nullptr;
    // Another display may have a record of the same type on this sprite, so the data pointer must
    // match too.
    for (AttachedObject* record : sprite->attached)
        if (record && record->typeId == attachmentTypeId() && record->data == this)
            return record;
    return nullptr;
}

// One record per sprite: the detached hook gives its record back, so a
// record shared by several sprites would be given back more than once. A
// sprite that shows several forms carries one record.
void GameTimeDisplay::attachTo(Sprite* sprite)
{
    if (!sprite || recordOn(sprite))
        return;
    AttachedObject* record = newAttachedObject(attachmentTypeId(), "game_time_display", this);
    // The hooks capture nothing and reach the display through the record's data. Each display
    // sprite's refresh calls runTriggers, and the fired flags keep a list from running again for
    // the second sprite.
    record->setRefreshHook([](Sprite*, const AttachedObject* self) {
        static_cast<GameTimeDisplay*>(self->data)->runTriggers();
    });
    record->setPreDrawHook([](Sprite* host, const AttachedObject* self, bool) {
        static_cast<GameTimeDisplay*>(self->data)->showOn(host);
    });
    record->setDetachedHook([](Sprite* host, const AttachedObject* self) {
        // The fields are cleared before the record is freed, so no later pass uses a sprite that
        // has lost its record.
        static_cast<GameTimeDisplay*>(self->data)->forget(host);
        freeAttachedObject(self);
    });
    sprite->pushAttached(record);
}

void GameTimeDisplay::forget(const Sprite* sprite)
{
    for (Sprite** field : {&digitalSprite, &analogSprite, &fastTimeSprite, &flipbookSprite})
        if (*field == sprite)
            *field = nullptr;
    // The end points serve only to place the linear sprite, so they are dropped along with it.
    if (linearSprite == sprite) {
        linearSprite = nullptr;
        linearStartSprite = nullptr;
        linearEndSprite = nullptr;
    }
}

void GameTimeDisplay::runTriggers()
{
    GameClockReading clock = readGameClock(App::gameClock(), countDown);
    if (fastTimeExpiredActions && crossed(fastTimeExpiredFired, clock.fast, clock.elapsed))
        runList(fastTimeExpiredActions);
    if (timeExpiredActions && crossed(timeExpiredFired, clock.limit, clock.elapsed))
        runList(timeExpiredActions);
    // The threshold is worked out anew on each pass, so a changed limit or fast time moves the
    // trigger.
    for (TimeTrigger& trigger : timeTriggers)
        if (trigger.actions && crossed(trigger.fired, thresholdOf(trigger, clock), clock.elapsed))
            runList(trigger.actions);
}

void GameTimeDisplay::showOn(Sprite* sprite)
{
    GameClockReading clock = readGameClock(App::gameClock(), countDown);
    // These are separate tests rather than a chain, because one sprite may show several forms. If
    // it is both the analog and the fast time hand, the fast time angle is written last and stays.
    if (sprite == digitalSprite) {
        auto* text = static_cast<StringSprite*>(sprite);
        // A reading of 125000 gives 125 whole seconds, hence 2 for the minutes and 5 for the
        // seconds. Part seconds are dropped.
        std::uint32_t seconds = clock.shown / 1000;
        std::u16string minutes;
        appendGroupedNumber(minutes, seconds / 60, u",", 3);
        setPrefixText(text, minutes);
        std::u16string secondsText;
        appendPaddedNumber(secondsText, seconds % 60, 2);
        setSuffixText(text, secondsText);
    }
    // The float factor comes first, so no integer division takes place: 15000 of 60000 gives a
    // quarter turn. The cap holds the hand at a full turn once the elapsed time passes the limit.
    if (sprite == analogSprite)
        sprite->angle = clock.limit != 0 ? kFullTurn * std::min(clock.shown, clock.limit) / clock.limit : 0.0f;
    if (sprite == flipbookSprite) {
        FlipbookPlayer& player = static_cast<FlipbookSprite*>(sprite)->player;
        std::uint32_t page = 0;
        if (clock.limit != 0 && player.frameCount != 0) {
            auto share = static_cast<double>(clock.shown) / clock.limit;
            // With 10 frames, 45000 of 60000 gives 7.5 and so page 7. At the full limit the
            // product is 10, which the cap brings back to the last page, 9.
            page = static_cast<std::uint32_t>(std::min(share * player.frameCount, player.frameCount - 1.0));
        }
        // The page is set only when it differs or the player is in another mode, not before every
        // draw.
        if (player.mode != kPlayModePage || player.current != page)
            player.showPage(page);
    }
    if (sprite == linearSprite && linearStartSprite && linearEndSprite) {
        float share = static_cast<float>(clock.shown) / static_cast<float>(clock.limit);
        // Without a limit the division gives NaN at time 0, which becomes 0, and infinity later,
        // which the clamp makes 1. The NaN test must come first because clamp would let NaN
        // through.
        share = std::isnan(share) ? 0.0f : std::clamp(share, 0.0f, 1.0f);
        const KestoPoint& start = linearStartSprite.get()->location;
        const KestoPoint& end = linearEndSprite->location;
        sprite->location = KestoPoint{start.x + (end.x - start.x) * share, start.y + (end.y - start.y) * share};
    }
    if (sprite == fastTimeSprite)
        sprite->angle = clock.fast != 0 && clock.limit != 0
                            ? kFullTurn * static_cast<float>(clock.fast) / static_cast<float>(clock.limit)
                            : 0.0f;
}

void GameTimeDisplay::runList(const SharedPtr<ActionList>& list)
{
    // The lists run about the first display sprite still present, in this order; the fast time
    // sprite is not a candidate, so the sprite may be null.
    Sprite* about = digitalSprite    ? digitalSprite
                    : analogSprite   ? analogSprite
                    : flipbookSprite ? flipbookSprite
                                     : linearSprite;
    runActionList(Context{layer, about, nullptr}, nullptr, nullptr, list, nullptr);
}

void GameTimeDisplay::onUnfreeze(const EventUnfreezeClockArgListType&)
{
    if (unfreezeActions)
        runList(unfreezeActions);
}

void GameTimeDisplay::onDestroyingLayer(const EventDestroyingLayerArgListType& args)
{
    // The destructor disconnects both events and detaches the records, so nothing may touch the
    // object after this.
    if (args.container == layer)
        delete this;
}

bool createGameTimeDisplay(const XmlElement* element, SpriteContainer* document, DocumentLoader*,
                           void** userData)
{
    // The slot marks the display as made, so a repeated call with the same slot adds no second
    // one.
    if (!*userData)
        *userData = new GameTimeDisplay(document, element);
    return false;
}

} // namespace kesto::screenItems
