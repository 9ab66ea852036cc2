/*
 * Keeps one process-wide list of sprites that another container draws, with at most one entry for
 * a sprite. The entries hold plain pointers, so they have to go when the things they name do:
 * sprites through the destroying event once the hook is connected, containers through
 * forgetDrawnWithContainer.
 */
#include "scene/containers/drawn_with_layer.h"

#include "core/startup_hooks.h"
#include "script/scene_events.h"

#include <algorithm>

namespace kesto {
namespace {

std::vector<DrawnWithLayer>::iterator entryOf(const Sprite* sprite)
{
    std::vector<DrawnWithLayer>& list = drawnWithLayerList();
    return std::find_if(list.begin(), list.end(),
                        [sprite](const DrawnWithLayer& entry) { return entry.sprite == sprite; });
}

void onDrawnSpriteDestroying(const EventDestroyingSpriteArgListType& args)
{
    auto entry = entryOf(args.sprite);
    // A destroyed sprite need not have an entry, and erasing the end iterator is undefined.
    if (entry != drawnWithLayerList().end())
        drawnWithLayerList().erase(entry);
}

} // namespace

std::vector<DrawnWithLayer>& drawnWithLayerList()
{
    static std::vector<DrawnWithLayer> list;
    return list;
}

void setDrawWithLayer(Sprite* sprite, SpriteContainer* own, SpriteContainer* target, bool above)
{
    std::vector<DrawnWithLayer>& list = drawnWithLayerList();
    auto entry = entryOf(sprite);
    if (!target) {
        if (entry != list.end())
            list.erase(entry);
        return;
    }
    DrawnWithLayer binding{sprite, own, target, above};
    // Replacing in place keeps the sprite's position in the list; only a sprite that was erased
    // and entered again moves to the end.
    if (entry != list.end())
        *entry = binding;
    else
        list.push_back(binding);
}

bool isDrawnWithLayer(const Sprite* sprite)
{
    return entryOf(sprite) != drawnWithLayerList().end();
}

void forgetDrawnWithContainer(const SpriteContainer* container)
{
    std::erase_if(drawnWithLayerList(), [container](const DrawnWithLayer& entry) {
        return entry.target == container || entry.own == container;
    });
}

void connectDrawWithLayerHooks()
{
    connectForProcess<EventDestroyingSpriteArgListType>(onDrawnSpriteDestroying);
}

} // namespace kesto
