#include "scene/layer_stack.h"

#include "core/event.h"
#include "scene/scene_events.h"
#include "scene/sprite_container.h"

#include <algorithm>
#include <vector>

namespace kesto {
namespace {

std::vector<SpriteContainer*>& stack()
{
    static std::vector<SpriteContainer*> containers;
    return containers;
}

std::vector<SpriteContainer*>& cacheList()
{
    static std::vector<SpriteContainer*> containers;
    return containers;
}

void destroyList(std::vector<SpriteContainer*>& list)
{
    while (!list.empty()) {
        SpriteContainer* top = list.back();
        list.pop_back();
        LayerStack::destroy(top);
    }
}

} // namespace

void LayerStack::insert(SpriteContainer* container, SpriteContainer* before)
{
    auto& list = stack();
    auto at = before ? std::find(list.begin(), list.end(), before) : list.end();
    list.insert(at, container);
}

void LayerStack::remove(SpriteContainer* container)
{
    auto& list = stack();
    auto found = std::find(list.begin(), list.end(), container);
    if (found == list.end())
        return;
    list.erase(found);
    destroy(container);
}

void LayerStack::destroy(SpriteContainer* container)
{
    fireEvent<EventDestroyingLayerArgListType>(container);
    container->unload();
    delete container;
}

void LayerStack::addToCache(SpriteContainer* container)
{
    cacheList().push_back(container);
}

bool LayerStack::contains(const SpriteContainer* container)
{
    const auto& list = stack();
    return std::find(list.begin(), list.end(), container) != list.end();
}

void LayerStack::updateAll()
{
    std::vector<SpriteContainer*> copy = stack();
    for (SpriteContainer* container : copy)
        if (contains(container))
            container->update();
}

void LayerStack::drawAll()
{
    for (SpriteContainer* container : stack())
        container->draw();
}

void LayerStack::shutdown()
{
    resetScreenState();
    destroyAll();
}

void LayerStack::destroyAll()
{
    destroyList(stack());
    destroyList(cacheList());
}

void resetScreenState()
{
    fireEvent<EventLayerTransitionArgListType>();
}

} // namespace kesto
