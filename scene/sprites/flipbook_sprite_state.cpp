/*
 * Saves a flipbook sprite's page source, rate and player state, and restores them by fetching the
 * flipbook again by path and object name. The base state is handled last both ways, with or
 * without a flipbook.
 */
#include "scene/sprites/flipbook_cache.h"
#include "scene/sprites/flipbook_sprite.h"
#include "scene/sprites/sprite_state.h"

#include <string>

namespace kesto {

void FlipbookSprite::saveState(SpriteState& state) const
{
    if (flipbook) {
        state.textMap["page_path"] = flipbook->path;
        state.textMap["page_obj"] = flipbook->object;
        state.floatMap["page_rate"] = player.rate;
        player.saveState(state);
    }
    Sprite::saveState(state);
}

void FlipbookSprite::restoreState(const SpriteState& state)
{
    std::string objectName = SpriteState::lookup(state.textMap, "page_obj", std::string());
    if (!objectName.empty()) {
        SharedPtr<Flipbook> saved =
            getFlipbook(SpriteState::lookup(state.textMap, "page_path", std::string()), objectName);
        // A saved flipbook already shown or already pending is not set again; when it is shown,
        // whatever was pending is dropped.
        if (saved == flipbook)
            pendingFlipbook.reset();
        else if (!(saved == pendingFlipbook))
            setFlipbook(saved, 0, 0);
        player.setRate(SpriteState::lookup(state.floatMap, "page_rate", 0.0f));
        player.restoreState(state);
    }
    Sprite::restoreState(state);
}

} // namespace kesto
