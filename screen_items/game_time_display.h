#pragma once

#include "core/shared_ptr.h"
#include "script/action_list.h"
#include "script/watched.h"

#include <cstdint>
#include <vector>

namespace kesto {

class DocumentLoader;
class Sprite;
class SpriteContainer;
class Timer;
struct AttachedObject;
struct EventDestroyingLayerArgListType;
struct EventUnfreezeClockArgListType;
struct XmlElement;

namespace screenItems {

// Where a time trigger counts its time from.
enum class TriggerFrom : int {
    kAfterStart = 0,
    kBeforeFast = 1,
    kAfterFast = 2,
    kBeforeLimit = 3,
};

// A list run once each time the game clock's elapsed time crosses a
// threshold; a clock set back below it arms it again.
struct TimeTrigger {
    SharedPtr<ActionList> actions;
    TriggerFrom from = TriggerFrom::kBeforeLimit;
    std::uint32_t time = 0;
    bool fired = false;
};

// The game clock's readings at one moment, in milliseconds.
struct GameClockReading {
    std::uint32_t limit = 0;
    std::uint32_t fast = 0;
    std::uint32_t elapsed = 0;
    // The time left when counting down with a limit, else the elapsed time.
    std::uint32_t shown = 0;
};

GameClockReading readGameClock(const Timer* clock, bool countDown);

// The layer item "game_time_display": the game clock on up to five sprites
// of its layer (minutes and seconds, a clock hand, a flipbook page, a sprite
// moved along a line, a hand on the fast time) and the lists run when the
// clock reaches its limit, its fast time or a listed time, and when it is
// unfrozen. Each display sprite carries a record "game_time_display" whose
// hooks do the work; a sprite that loses it is forgotten. The display lives
// until its layer goes.
class GameTimeDisplay {
public:
    GameTimeDisplay(SpriteContainer* layer, const XmlElement* element);
    ~GameTimeDisplay();

    GameTimeDisplay(const GameTimeDisplay&) = delete;
    GameTimeDisplay& operator=(const GameTimeDisplay&) = delete;

    // The time-triggered lists, once per tick.
    void runTriggers();
    // Updates the display sprite from the clock before it is drawn.
    void showOn(Sprite* sprite);

    SpriteContainer* layer;
    Sprite* digitalSprite = nullptr;
    Sprite* analogSprite = nullptr;
    Sprite* fastTimeSprite = nullptr;
    Sprite* flipbookSprite = nullptr;
    Sprite* linearSprite = nullptr;
    // Positions only: they carry no record, so they are watched instead.
    Watched<Sprite> linearStartSprite;
    Watched<Sprite> linearEndSprite;
    bool countDown = false;
    SharedPtr<ActionList> timeExpiredActions;
    bool timeExpiredFired = false;
    SharedPtr<ActionList> fastTimeExpiredActions;
    bool fastTimeExpiredFired = false;
    std::vector<TimeTrigger> timeTriggers;
    SharedPtr<ActionList> unfreezeActions;

private:
    void attachTo(Sprite* sprite);
    // This display's record on the sprite; null when it has none.
    AttachedObject* recordOn(const Sprite* sprite) const;
    // Forgets every field that refers to the sprite.
    void forget(const Sprite* sprite);
    void runList(const SharedPtr<ActionList>& list);
    void onUnfreeze(const EventUnfreezeClockArgListType& args);
    void onDestroyingLayer(const EventDestroyingLayerArgListType& args);

    int unfreezeConnection_ = 0;
    int layerConnection_ = 0;
};

bool createGameTimeDisplay(const XmlElement* element, SpriteContainer* document, DocumentLoader* loader,
                           void** userData);

} // namespace screenItems
} // namespace kesto
