#pragma once

#include "core/shared_ptr.h"
#include "script/action_list.h"
#include "script/watched.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kesto {

class DocumentLoader;
class Sprite;
class SpriteContainer;
struct EventDestroyingLayerArgListType;
struct EventLevelDisplayPageArgListType;
struct EventSelectLevelArgListType;
struct EventSetLevelDisplayArgListType;
struct LevelRecord;
struct XmlElement;

namespace screenItems {

// One place of a level display: the level it shows (-1 for a placeholder)
// and the sprites that show it. Null sprites are missing, or were destroyed
// while the display lives; a sprite of another kind than its part needs is
// passed over.
struct LevelSlot {
    std::int32_t levelIndex = 0;
    Watched<Sprite> name;
    Watched<Sprite> display;
    Watched<Sprite> description;
    Watched<Sprite> timeLimit;
    Watched<Sprite> reward;
    Watched<Sprite> fastTime;
    Watched<Sprite> fastReward;
    Watched<Sprite> playerScore;
    Watched<Sprite> playerTime;
    Watched<Sprite> rank;
};

// The states a slot shows, each with the list run on its rank sprite; the
// ranks of a result follow "not played" in rank order.
enum class LevelSlotState : std::size_t {
    kLocked,
    kPlaceholder,
    kNotPlayed,
    kFailed,
    kPassed,
    kExpert,
    kMaster,
    kCount,
};

// The layer item "level_display": a layer's view of the game's levels, a page
// of slots at a time. It follows the page requests addressed to its name (or
// to every display) and selects the level of a slot whose sprite the player
// picked.
class LevelDisplay {
public:
    // Reads the element in the layer and builds the first page; the display
    // deletes itself when its layer goes.
    LevelDisplay(SpriteContainer* layer, const XmlElement* element);
    // Slots made by the caller, every flag off and no lists; the caller owns
    // the display.
    LevelDisplay(std::string name, SpriteContainer* layer, std::vector<LevelSlot> slots);
    ~LevelDisplay();

    LevelDisplay(const LevelDisplay&) = delete;
    LevelDisplay& operator=(const LevelDisplay&) = delete;

    // Gives the slots the levels of the page, from the page start on, runs
    // their state lists and brings the page text and page sprites up to date.
    void buildPage();
    // The level of the slot becomes the current one, the game clock waits
    // unstarted with its limits, and its select list runs in this layer.
    void onSelectLevel(const EventSelectLevelArgListType& args);
    void onLevelDisplayPage(const EventLevelDisplayPageArgListType& args);
    void onSetLevelDisplay(const EventSetLevelDisplayArgListType& args);
    void onDestroyingLayer(const EventDestroyingLayerArgListType& args);

    std::uint32_t slotCount() const { return static_cast<std::uint32_t>(slots.size()); }

    std::string name;
    std::vector<LevelSlot> slots;
    std::array<SharedPtr<ActionList>, static_cast<std::size_t>(LevelSlotState::kCount)> stateLists;
    Watched<Sprite> pageDisplay;
    bool showTotalPages = false;
    bool reversePages = false;
    bool showPageZero = false;
    bool totalPagesUnlocked = false;
    bool showLockedPages = false;
    Watched<Sprite> nextPage;
    Watched<Sprite> previousPage;
    bool disablePageSprites = false;
    // The index of the level in the first slot.
    std::uint32_t pageStart = 0;
    bool usePlaceholders = false;

private:
    void connect();
    bool addresses(const std::string& eventName) const;
    // The slot that shows the sprite as its level's name, picture or figures.
    LevelSlot* slotShowing(const Sprite* sprite);
    // Writes the level into the slot's texts and picture.
    void showLevel(LevelSlot& slot, const LevelRecord& level);
    // A slot that needs a placeholder when the game has none shows nothing.
    void clearSlot(LevelSlot& slot);
    void runStateList(const LevelSlot& slot, LevelSlotState state);
    // The result's figures, then the list of its rank.
    void showResult(LevelSlot& slot, std::int32_t levelIndex);
    void showPageNumber(std::uint32_t highestUnlocked);
    void offerPageSprite(Sprite* sprite, bool pageExists) const;

    SpriteContainer* layer_;
    bool deleteWithLayer_ = false;
    int selectId_ = 0;
    int pageId_ = 0;
    int setId_ = 0;
    int layerId_ = 0;
};

bool createLevelDisplay(const XmlElement* element, SpriteContainer* document, DocumentLoader* loader,
                        void** userData);

} // namespace screenItems
} // namespace kesto
