/*
 * Shows a run of levels in a fixed set of slots, starting at pageStart, and lets the player turn
 * pages and select a level. The paging events only move pageStart and then call buildPage, which
 * rewrites the slots, the page number and the page sprites from the level list and the active
 * profile. buildPage also records in each slot the level it stands for, or -1; onSelectLevel
 * relies on that to turn a clicked sprite into the profile's current level and a new game clock. A
 * display built from an element is deleted with its layer.
 */
#include "screen_items/level_display.h"

#include "core/bool_attribute.h"
#include "core/event.h"
#include "core/random_stream.h"
#include "core/xml_element.h"
#include "scene/script/action_list_ref.h"
#include "scene/script/number_text.h"
#include "scene/script/object_ref.h"
#include "scene/sprites/marker_sprite.h"
#include "scene/sprites/string_sprite.h"
#include "script/action_runs.h"
#include "script/scene_events.h"
#include "state/flags_section.h"
#include "state/game_clock_actions.h"
#include "state/inventory_section.h"
#include "state/level_events.h"
#include "state/level_record.h"
#include "state/levels_section.h"
#include "state/profile.h"
#include "state/tokens_section.h"

#include <iterator>
#include <limits>
#include <utility>

namespace kesto::screenItems {
namespace {

// The sprite when it is of the kind a part writes; null otherwise.
StringSprite* levelText(Sprite* sprite)
{
    return sprite && sprite->kindId() == StringSprite::registeredKindId() ? static_cast<StringSprite*>(sprite)
                                                                           : nullptr;
}

MarkerSprite* levelMarker(Sprite* sprite)
{
    return sprite && sprite->kindId() == MarkerSprite::registeredKindId() ? static_cast<MarkerSprite*>(sprite)
                                                                           : nullptr;
}

void enableIfPresent(Sprite* sprite, bool enabled)
{
    if (sprite)
        sprite->setEnabled(enabled);
}

std::u16string plainNumber(std::uint32_t value)
{
    std::u16string text;
    appendGroupedNumber(text, value, u"", 0);
    return text;
}

// Minutes before the sprite's own text and two-digit seconds after it, the
// time rounded half up to whole seconds.
void showMinutesAndSeconds(StringSprite* text, std::uint32_t milliseconds)
{
    // The sum is taken in 64 bits so that adding 500 cannot wrap. 89500 ms gives 90 seconds,
    // written as 1 before the sprite's own text and 30 after it; 59499 ms gives 0 and 59.
    std::uint32_t seconds = static_cast<std::uint32_t>((std::uint64_t{milliseconds} + 500) / 1000);
    setPrefixText(text, plainNumber(seconds / 60));
    std::u16string secondsText;
    appendPaddedNumber(secondsText, seconds % 60, 2);
    setSuffixText(text, secondsText);
}

// A time of 0 hides the sprite; any other shows it again with the time.
void showLevelTime(Sprite* sprite, std::uint32_t milliseconds)
{
    StringSprite* text = levelText(sprite);
    if (!text)
        return;
    text->setVisible(milliseconds != 0);
    if (milliseconds != 0)
        showMinutesAndSeconds(text, milliseconds);
}

// A reward of 0 hides the sprite; any other shows it again with the reward.
void showLevelReward(Sprite* sprite, std::uint32_t reward)
{
    StringSprite* text = levelText(sprite);
    if (!text)
        return;
    text->setVisible(reward != 0);
    if (reward != 0) {
        setPrefixText(text, plainNumber(reward));
        setSuffixText(text, u"");
    }
}

// The key shows between empty prefix and suffix.
void showLevelKey(Sprite* sprite, const std::string& key)
{
    if (StringSprite* text = levelText(sprite)) {
        text->setString(key);
        setPrefixText(text, u"");
        setSuffixText(text, u"");
    }
}

// A missing attribute gives null without a lookup. Callers pass kind 0 for sprites that are merely
// shown, enabled or handed to actions, and a real kind for those whose content is written.
Watched<Sprite> resolveLevelSprite(const XmlElement* element, const char* attribute, int kind,
                                   const Context& inLayer)
{
    const char* text = element->findAttribute(attribute);
    return text ? ObjectRef(text, kind).resolveTyped(inLayer) : nullptr;
}

// The attributes of the state lists, in the order of LevelSlotState.
constexpr const char* kStateListAttributes[] = {
    "locked_actions", "placeholder_actions", "not_played_actions", "failed_actions",
    "passed_actions", "expert_actions",      "master_actions",
};
// Checks the number of names only. The order matters as well, since runStateList indexes the lists
// by state and showResult computes a state from a rank.
static_assert(std::size(kStateListAttributes) == static_cast<std::size_t>(LevelSlotState::kCount));

} // namespace

LevelDisplay::LevelDisplay(SpriteContainer* layer, const XmlElement* element)
    : name(element->readText("name")),
      showTotalPages(getBoolAttribute(element, "show_total_pages", false)),
      reversePages(getBoolAttribute(element, "reverse_pages", false)),
      showPageZero(getBoolAttribute(element, "show_page_zero", false)),
      totalPagesUnlocked(getBoolAttribute(element, "total_pages_unlocked", false)),
      showLockedPages(getBoolAttribute(element, "show_locked_pages", false)),
      disablePageSprites(getBoolAttribute(element, "disable_page_sprites", false)),
      usePlaceholders(getBoolAttribute(element, "use_placeholders", false)),
      layer_(layer),
      deleteWithLayer_(true)
{
    const Context inLayer{layer, nullptr, nullptr};
    const int text = StringSprite::registeredKindId();
    const int marker = MarkerSprite::registeredKindId();
    // Each child becomes a slot whatever its element name, and a slot without sprites still takes
    // up a level on the page.
    for (const XmlElement* child = element->firstChild; child; child = child->nextSibling) {
        LevelSlot slot;
        slot.name = resolveLevelSprite(child, "name", text, inLayer);
        slot.display = resolveLevelSprite(child, "display", marker, inLayer);
        slot.description = resolveLevelSprite(child, "description", text, inLayer);
        slot.timeLimit = resolveLevelSprite(child, "time_limit", text, inLayer);
        slot.reward = resolveLevelSprite(child, "reward", text, inLayer);
        slot.fastTime = resolveLevelSprite(child, "fast_time", text, inLayer);
        slot.fastReward = resolveLevelSprite(child, "fast_reward", text, inLayer);
        slot.playerScore = resolveLevelSprite(child, "player_score", text, inLayer);
        slot.playerTime = resolveLevelSprite(child, "player_time", text, inLayer);
        slot.rank = resolveLevelSprite(child, "rank", 0, inLayer);
        slots.push_back(slot);
    }
    for (std::size_t state = 0; state < stateLists.size(); ++state)
        stateLists[state] = ActionListRef(element->readText(kStateListAttributes[state]), false)
                                .resolveUnlessEmpty(inLayer);
    pageDisplay = resolveLevelSprite(element, "page_display", text, inLayer);
    nextPage = resolveLevelSprite(element, "next_page", 0, inLayer);
    previousPage = resolveLevelSprite(element, "previous_page", 0, inLayer);
    // This comes last because buildPage uses the slots, page sprites and state lists resolved
    // above and may run actions at once.
    connect();
    buildPage();
}

// Takes slots already resolved and sets no page sprites, state lists or deleteWithLayer_, so those
// keep their defaults when connect and buildPage read them.
LevelDisplay::LevelDisplay(std::string displayName, SpriteContainer* layer, std::vector<LevelSlot> levelSlots)
    : name(std::move(displayName)), slots(std::move(levelSlots)), layer_(layer)
{
    connect();
    buildPage();
}

LevelDisplay::~LevelDisplay()
{
    Event<EventSelectLevelArgListType>::disconnect(selectId_);
    Event<EventLevelDisplayPageArgListType>::disconnect(pageId_);
    Event<EventSetLevelDisplayArgListType>::disconnect(setId_);
    Event<EventDestroyingLayerArgListType>::disconnect(layerId_);
}

void LevelDisplay::connect()
{
    Event<EventSelectLevelArgListType>::connect(this, &LevelDisplay::onSelectLevel, selectId_);
    Event<EventLevelDisplayPageArgListType>::connect(this, &LevelDisplay::onLevelDisplayPage, pageId_);
    Event<EventSetLevelDisplayArgListType>::connect(this, &LevelDisplay::onSetLevelDisplay, setId_);
    // deleteWithLayer_ must be set before connect is called; without it the display does not react
    // to its layer being destroyed.
    if (deleteWithLayer_)
        Event<EventDestroyingLayerArgListType>::connect(this, &LevelDisplay::onDestroyingLayer, layerId_);
}

// Every slot that needs a placeholder draws one step of the default stream,
// page after page, so the placeholders shown follow the stream's state.
void LevelDisplay::buildPage()
{
    const auto* levels = activeSection<profileSections::Levels>();
    const auto* flags = activeSection<profileSections::Flags>();
    const auto* inventory = activeSection<profileSections::Inventory>();
    const auto* tokens = activeSection<profileSections::Tokens>();
    const std::uint32_t count = levelCount();
    const std::vector<LevelRecord>& placeholders = placeholderLevelList();
    std::uint32_t index = pageStart;
    for (LevelSlot& slot : slots) {
        const std::uint32_t place = index++;
        bool locked = false;
        slot.levelIndex = -1;
        if (place < count) {
            locked = isLevelLocked(place, levels, flags, inventory, tokens);
            // A levelIndex left at -1 marks a slot with no level to select, either past the end of
            // the list or locked while placeholders are in use. With pageStart 6, three slots and
            // 8 levels, places 6 and 7 are levels and place 8 keeps -1.
            if (!(usePlaceholders && locked))
                slot.levelIndex = static_cast<std::int32_t>(place);
        }
        if (slot.levelIndex == -1) {
            // An empty placeholder list has to be caught here, as the remainder below would divide
            // by zero. In that case the stream is not stepped.
            if (placeholders.empty()) {
                clearSlot(slot);
            } else {
                RandomStream* stream = RandomStream::get("");
                stream->step();
                showLevel(slot, placeholders[stream->state() % placeholders.size()]);
            }
            // A locked level shown as a placeholder runs the locked list.
            runStateList(slot, place < count ? LevelSlotState::kLocked : LevelSlotState::kPlaceholder);
            continue;
        }
        // showLevel reads slot.levelIndex to decide whether the sprites are enabled, so the index
        // has to be settled before this call.
        showLevel(slot, levelList()[place]);
        if (locked)
            runStateList(slot, LevelSlotState::kLocked);
        else
            showResult(slot, slot.levelIndex);
    }

    std::uint32_t highestUnlocked = 0;
    // Searches down from the last level, so locked levels below the highest unlocked one do not
    // matter. Testing j before the decrement lets a count of 0 skip the loop; the result is then
    // 0, as it is when no level is unlocked.
    for (std::uint32_t j = count; j-- > 0;) {
        if (!isLevelLocked(j, levels, flags, inventory, tokens)) {
            highestUnlocked = j;
            break;
        }
    }
    showPageNumber(highestUnlocked);
    // Summed in 64 bits because pageStart can be close to the 32-bit limit. With pageStart 0,
    // three slots, 8 levels and level 2 the highest unlocked, pageEnd is 3: showLockedPages offers
    // the next page since 8 > 3, otherwise it is withheld since 2 < 3.
    const std::uint64_t pageEnd = std::uint64_t{pageStart} + slotCount();
    offerPageSprite(nextPage, showLockedPages ? count > pageEnd : highestUnlocked >= pageEnd);
    offerPageSprite(previousPage, pageStart != 0);
}

void LevelDisplay::showLevel(LevelSlot& slot, const LevelRecord& level)
{
    // A placeholder fills the sprites just as a level does but leaves them disabled. Sprites that
    // are missing or of another kind are passed over by the helpers.
    const bool real = slot.levelIndex != -1;
    showLevelKey(slot.name, level.name);
    enableIfPresent(levelText(slot.name), real);
    if (MarkerSprite* marker = levelMarker(slot.display)) {
        marker->setMarked(ObjectRef(level.display).resolveTyped(Context{layer_, nullptr, nullptr}));
        marker->setEnabled(real);
    }
    showLevelKey(slot.description, level.description);
    enableIfPresent(levelText(slot.description), real);
    showLevelTime(slot.timeLimit, level.timeLimit);
    enableIfPresent(levelText(slot.timeLimit), real);
    showLevelReward(slot.reward, level.tiers[kNormalTier].reward);
    enableIfPresent(levelText(slot.reward), real);
    showLevelTime(slot.fastTime, level.fastTime());
    enableIfPresent(levelText(slot.fastTime), real);
    showLevelReward(slot.fastReward, level.tiers[kFastTier].reward);
    enableIfPresent(levelText(slot.fastReward), real);
}

// Names and descriptions are emptied, while times and rewards are hidden; showLevelTime and
// showLevelReward make those visible again at the next value other than 0.
void LevelDisplay::clearSlot(LevelSlot& slot)
{
    for (Sprite* key : {slot.name.get(), slot.description.get()}) {
        showLevelKey(key, "");
        enableIfPresent(levelText(key), false);
    }
    if (MarkerSprite* marker = levelMarker(slot.display)) {
        marker->setMarked(nullptr);
        marker->setEnabled(false);
    }
    for (Sprite* figure : {slot.timeLimit.get(), slot.reward.get(), slot.fastTime.get(), slot.fastReward.get()}) {
        if (StringSprite* text = levelText(figure)) {
            text->setVisible(false);
            text->setEnabled(false);
        }
    }
}

void LevelDisplay::runStateList(const LevelSlot& slot, LevelSlotState state)
{
    const SharedPtr<ActionList>& list = stateLists[static_cast<std::size_t>(state)];
    // The list runs with the rank sprite as its context, so a slot without one runs no state
    // actions.
    if (slot.rank && list)
        runActionList(Context{layer_, slot.rank, nullptr}, nullptr, nullptr, list, nullptr);
}

void LevelDisplay::showResult(LevelSlot& slot, std::int32_t levelIndex)
{
    const auto* levels = activeSection<profileSections::Levels>();
    const LevelResult* result = levels ? levels->findResult(levelIndex) : nullptr;
    const std::int32_t rank = result ? result->rank : kRankNone;
    // A missing section or result also counts as kRankNone, so result is not null past this
    // return.
    if (rank == kRankNone) {
        runStateList(slot, LevelSlotState::kNotPlayed);
        return;
    }
    if (StringSprite* score = levelText(slot.playerScore)) {
        setPrefixText(score, plainNumber(result->score));
        setSuffixText(score, u"");
    }
    if (StringSprite* time = levelText(slot.playerTime))
        showMinutesAndSeconds(time, result->time);
    // The rank is added to kNotPlayed, so rank 1 selects the state right after it, the one fed by
    // failed_actions. The range test keeps the index inside stateLists; a rank outside it still
    // shows score and time but runs no list.
    if (rank >= kRankFail && rank <= kRankMaster)
        runStateList(slot, static_cast<LevelSlotState>(static_cast<std::size_t>(LevelSlotState::kNotPlayed) +
                                                       static_cast<std::size_t>(rank)));
}

// With total_pages_unlocked the total covers the pages up to and including
// the page of the highest unlocked level, the pages the next-page sprite
// offers. Without slots there are no pages to number.
void LevelDisplay::showPageNumber(std::uint32_t highestUnlocked)
{
    StringSprite* text = levelText(pageDisplay);
    const std::uint32_t size = slotCount();
    if (!text || size == 0)
        return;
    // With 8 levels, three slots and pageStart 3, current is 1 and total is (8 + 2) / 3 = 3, so
    // page 2 shows in either direction; at pageStart 0 it is 1, or 3 when reversed. If level 4 is
    // the highest unlocked, totalPagesUnlocked makes the total 4 / 3 + 1 = 2. The values are
    // signed because a reversed page beyond the unlocked total can fall to 0 or below.
    const std::int64_t current = pageStart / size;
    const std::int64_t total = totalPagesUnlocked ? highestUnlocked / size + 1
                                                  : (std::int64_t{levelCount()} + size - 1) / size;
    std::int64_t shown = reversePages ? total - current : current + 1;
    if (showPageZero)
        --shown;
    std::u16string number;
    appendSignedNumber(number, static_cast<double>(shown), u"", 0);
    setPrefixText(text, number);
    // Without this option the suffix is left as it was.
    if (showTotalPages) {
        std::u16string totalText;
        appendSignedNumber(totalText, static_cast<double>(total), u"", 0);
        setSuffixText(text, totalText);
    }
}

void LevelDisplay::offerPageSprite(Sprite* sprite, bool pageExists) const
{
    if (!sprite)
        return;
    if (disablePageSprites)
        sprite->setEnabled(pageExists);
    else
        sprite->setVisible(pageExists);
}

void LevelDisplay::onSelectLevel(const EventSelectLevelArgListType& args)
{
    LevelSlot* slot = slotShowing(args.sprite);
    auto* levels = activeSection<profileSections::Levels>();
    if (!slot || slot->levelIndex == -1 || !levels)
        return;
    // currentLevel is stored first because currentLevelRecord looks the level up through the same
    // section.
    levels->currentLevel = slot->levelIndex;
    const LevelRecord* level = currentLevelRecord(levels);
    if (!level)
        return;
    // The clock is replaced before the level's own actions run, so they already find the new one
    // in place.
    replaceGameClock(static_cast<int>(level->timeLimit), static_cast<int>(level->fastTime()), nullptr, false);
    if (level->selectActions)
        runActionList(Context{layer_, nullptr, nullptr}, nullptr, nullptr, level->selectActions, nullptr);
}

// Forward stops at the last level; back stops at the first. A move past the
// largest start stops there rather than wrapping round to an earlier page.
// Without slots a whole page is no step at all, and the event is ignored.
void LevelDisplay::onLevelDisplayPage(const EventLevelDisplayPageArgListType& args)
{
    if (!addresses(args.name))
        return;
    std::uint32_t amount = args.amount != 0 ? static_cast<std::uint32_t>(args.amount) : slotCount();
    if (amount == 0)
        return;
    if (args.forward) {
        constexpr std::uint32_t kLargest = std::numeric_limits<std::uint32_t>::max();
        std::uint32_t moved = amount > kLargest - pageStart ? kLargest : pageStart + amount;
        // With no levels at all, the move stands.
        std::uint32_t last = levelCount() - 1;
        // With 8 levels, pageStart 6 and a step of 3, moved is 9 and the page starts at 7, which
        // need not be a multiple of the page size. With no levels, last wraps to the largest value
        // and the smaller of the two is moved.
        pageStart = moved < last ? moved : last;
    } else {
        pageStart = pageStart < amount ? 0 : pageStart - amount;
    }
    buildPage();
}

void LevelDisplay::onSetLevelDisplay(const EventSetLevelDisplayArgListType& args)
{
    if (!addresses(args.name))
        return;
    std::int32_t level = args.level;
    if (level == -1) {
        const auto* levels = activeSection<profileSections::Levels>();
        level = levels ? levels->currentLevel : -1;
    }
    // No current level, and any other level below the first, is the first.
    if (level < 0)
        level = 0;
    // A page size written negative counts as none given.
    std::uint32_t pageSize = args.pageSize > 0 ? static_cast<std::uint32_t>(args.pageSize) : slotCount();
    if (pageSize == 0)
        return;
    // Rounds down to the start of the page holding the level: level 7 with a page size of 3 gives
    // 6. The level is not capped to the list here; buildPage treats places past the end as having
    // no level.
    pageStart = static_cast<std::uint32_t>(level) / pageSize * pageSize;
    buildPage();
}

void LevelDisplay::onDestroyingLayer(const EventDestroyingLayerArgListType& args)
{
    if (args.container == layer_)
        delete this;
}

bool LevelDisplay::addresses(const std::string& eventName) const
{
    // An event without a name reaches every display connected to it.
    return eventName.empty() || eventName == name;
}

LevelSlot* LevelDisplay::slotShowing(const Sprite* sprite)
{
    // A slot holds null for a sprite it lacks, so a null argument would match such a slot by
    // accident. The score, time and rank of the player are not among the candidates below, so a
    // click on them selects nothing.
    if (!sprite)
        return nullptr;
    for (LevelSlot& slot : slots) {
        const Sprite* shown[] = {slot.name,   slot.display,  slot.description, slot.timeLimit,
                                 slot.reward, slot.fastTime, slot.fastReward};
        for (const Sprite* candidate : shown)
            if (candidate == sprite)
                return &slot;
    }
    return nullptr;
}

bool createLevelDisplay(const XmlElement* element, SpriteContainer* document, DocumentLoader*, void** userData)
{
    // Creates the display on the first call and keeps it in userData, so later calls with the same
    // userData leave it alone.
    if (!*userData)
        *userData = new LevelDisplay(document, element);
    return false;
}

} // namespace kesto::screenItems
