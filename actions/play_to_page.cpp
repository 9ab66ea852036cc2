/*
 * Runs a flipbook from its current page to a chosen one and waits until the player leaves the
 * play-to-page mode. The constructor reads the page choice, easing and flags; createState takes a
 * pooled record for the sprite, start works out the target page and sets the player going, and
 * step polls the player's mode. No data is kept between ticks beyond the base record.
 */
#include "actions/flipbook_actions.h"
#include "actions/timed_action.h"
#include "core/xml_element.h"
#include "scene/sprites/flipbook_sprite.h"
#include "script/record_pool.h"

#include <string>

namespace kesto::actions {
namespace {

// The base State is enough here: container and sprite are all that start and step need.
RecordPool<LatentAction::State>& pageRunPool()
{
    static RecordPool<LatentAction::State> pool;
    return pool;
}

// The direction toward a named page: the three that wrap by their word,
// anything else the direct way.
std::uint32_t readDirection(const std::string& word)
{
    std::uint32_t mode = parsePlayMode(word);
    bool wraps = mode == kPlayModeLoop || mode == kPlayModeLoopReverse || mode == kPlayModeLoopPingpong;
    return wraps ? mode : kPlayModePingpong;
}

FlipbookPlayer& pagePlayerOf(LatentAction::State* state)
{
    return static_cast<FlipbookSprite*>(state->sprite.get())->player;
}

} // namespace

PlayToPage::PlayToPage(const XmlElement* element)
    : LatentAction(element), flipbook(element->readText("flipbook"), FlipbookSprite::registeredKindId()),
      choice(element), easing(readTimedEasing(*element)), mode(readDirection(element->readText("mode")))
{
    // One variable serves both flags, since readInt is given 0 as the default each time; any
    // nonzero integer turns a flag on.
    std::int32_t flag = 0;
    element->readInt("every", flag, 0);
    every = flag != 0;
    element->readInt("wrap", flag, 0);
    wrap = flag != 0;
}

std::size_t PlayToPage::stateCount()
{
    return pageRunPool().takenCount();
}

LatentAction::State* PlayToPage::createState(Context* context)
{
    SpriteContainer* container = nullptr;
    FlipbookSprite* shown = findFlipbookSprite(flipbook, *context, &container);
    // A book of no pages or a single page has nowhere to travel, so no run is made.
    if (!shown || shown->player.frameCount < 2)
        return nullptr;
    return pageRunPool().take(container, shown);
}

void PlayToPage::freeState(State* state)
{
    pageRunPool().give(state);
}

bool PlayToPage::start(Context* context, State* state)
{
    FlipbookPlayer& player = pagePlayerOf(state);
    // The "mode" attribute counts only for a page chosen by name; a percent or page number takes
    // kPlayModePingpong whatever the attribute says.
    std::uint32_t direction = choice.name.isEmpty() ? kPlayModePingpong : mode;
    // The target is computed from the player's present page, before playToPage changes the player.
    player.playToPage(choice.target(*context, player, wrap), easing, every, direction);
    return false;
}

bool PlayToPage::step(Context*, State* state)
{
    return pagePlayerOf(state).mode != kPlayModePlayToPage;
}

bool PlayToPage::refersToTarget(Context*, State*, SpriteContainer*)
{
    return false;
}

} // namespace kesto::actions
