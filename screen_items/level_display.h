#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kesto {

class Sprite;
class SpriteContainer;
struct EventLevelDisplayPageArgListType;
struct EventSelectLevelArgListType;
struct EventSetLevelDisplayArgListType;

namespace screenItems {

// One place of a level display: the level it shows (-1 for a placeholder)
// and the sprites that show it. Null sprites are missing.
struct LevelSlot {
    std::int32_t levelIndex = 0;
    Sprite* name = nullptr;
    Sprite* display = nullptr;
    Sprite* description = nullptr;
    Sprite* timeLimit = nullptr;
    Sprite* reward = nullptr;
    Sprite* fastTime = nullptr;
    Sprite* fastReward = nullptr;
    Sprite* playerScore = nullptr;
    Sprite* playerTime = nullptr;
    Sprite* rank = nullptr;
};

// A layer's view of the game's levels, a page of slots at a time. It follows
// the page requests addressed to its name (or to every display) and selects
// the level of a slot whose sprite the player picked.
class LevelDisplay {
public:
    LevelDisplay(std::string name, SpriteContainer* layer, std::vector<LevelSlot> slots);
    ~LevelDisplay();

    LevelDisplay(const LevelDisplay&) = delete;
    LevelDisplay& operator=(const LevelDisplay&) = delete;

    // Gives the slots the levels of the page, from the page start on.
    void buildPage();
    // The level of the slot becomes the current one, the game clock waits
    // unstarted with its limits, and its select list runs in this layer.
    void onSelectLevel(const EventSelectLevelArgListType& args);
    void onLevelDisplayPage(const EventLevelDisplayPageArgListType& args);
    void onSetLevelDisplay(const EventSetLevelDisplayArgListType& args);

    std::uint32_t slotCount() const { return static_cast<std::uint32_t>(slots.size()); }

    std::string name;
    std::vector<LevelSlot> slots;
    // The index of the level in the first slot.
    std::uint32_t pageStart = 0;

private:
    bool addresses(const std::string& eventName) const;
    // The slot that shows the sprite as its level's name, picture or figures.
    LevelSlot* slotShowing(const Sprite* sprite);

    SpriteContainer* layer_;
    int selectId_ = 0;
    int pageId_ = 0;
    int setId_ = 0;
};

} // namespace screenItems
} // namespace kesto
