/*
 * Plays a sprite's flipbook once, forward or in reverse, and holds the action's run until the
 * player leaves that mode. createState finds the sprite and evaluates the texts into a pooled
 * record, start switches the flipbook if one is named and sets the mode, step watches the player,
 * and freeState gives the record back. The casts in start and step rely on the kind check in
 * createState.
 */
#include "actions/animation_actions.h"
#include "actions/timed_action.h"
#include "core/xml_element.h"
#include "scene/sprites/flipbook_cache.h"
#include "scene/sprites/flipbook_sprite.h"
#include "script/record_pool.h"

#include <string>

namespace kesto::actions {
namespace {

// Holds the texts as evaluated when the run was created, so start needs no context of its own.
struct PlayState : LatentAction::State {
    PlayState(SpriteContainer* container, Sprite* shown, std::string folder, std::string name)
        : State(container, shown), path(std::move(folder)), object(std::move(name))
    {
    }
    std::string path;
    std::string object;
};

RecordPool<PlayState>& playStatePool()
{
    static RecordPool<PlayState> pool;
    return pool;
}

} // namespace

PlayFlipbook::PlayFlipbook(const XmlElement* element)
    : LatentAction(element), flipbook(element->readText("flipbook"), FlipbookSprite::registeredKindId()),
      easing(readTimedEasing(*element)), path(element->readText("path")), object(element->readText("object"))
{
    // An absent "reverse" or 0 plays forward; any other integer, negative ones included, plays in
    // reverse.
    int flag = 0;
    element->readInt("reverse", flag, 0);
    reverse = flag != 0;
}

std::size_t PlayFlipbook::stateCount()
{
    return playStatePool().takenCount();
}

LatentAction::State* PlayFlipbook::createState(Context* context)
{
    SpriteContainer* container = nullptr;
    Sprite* shown = flipbook.resolveTyped(*context, &container);
    // Null makes no run. A sprite of another kind must be refused here, because the later
    // static_casts to FlipbookSprite do not check.
    if (!shown || shown->kindId() != FlipbookSprite::registeredKindId() || !dynamic_cast<FlipbookSprite*>(shown))
        return nullptr;
    return playStatePool().take(container, shown, path.evaluate(*context), object.evaluate(*context));
}

void PlayFlipbook::freeState(State* state)
{
    playStatePool().give(static_cast<PlayState*>(state));
}

bool PlayFlipbook::start(Context*, State* base)
{
    auto& state = *static_cast<PlayState*>(base);
    auto* shown = static_cast<FlipbookSprite*>(state.sprite.get());
    // With no object the sprite keeps its present flipbook and the path is ignored. An object
    // without a path is looked up under "objects".
    if (!state.object.empty())
        shown->setFlipbook(getFlipbook(state.path.empty() ? "objects" : state.path, state.object), 0, 0);
    shown->setMode(false, easing, reverse ? kPlayModeReverse : kPlayModePlay);
    return false;
}

bool PlayFlipbook::step(Context*, State* base)
{
    // The player is read directly: asking the sprite for it would restart a
    // moving mode. While the flipbook loads, the mode waits as the pending
    // one and the player still shows the one before.
    const auto* shown = static_cast<const FlipbookSprite*>(base->sprite.get());
    if (shown->pendingMode != 0)
        return false;
    // Any mode other than the requested one ends the wait, so a mode set by another action
    // meanwhile ends it too.
    return shown->player.mode != (reverse ? kPlayModeReverse : kPlayModePlay);
}

bool PlayFlipbook::refersToTarget(Context*, State*, SpriteContainer*)
{
    return false;
}

} // namespace kesto::actions
