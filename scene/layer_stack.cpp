/*
 * Holds the scene's containers in process-wide lists and runs the update and draw passes over the
 * stack. A container ends in destroy(), which announces it while it is still whole, then unloads
 * and deletes it. The functions here that remove one take it out of its list first, so code
 * reached from the event or the unload no longer finds it there.
 */
#include "scene/layer_stack.h"

#include "core/event.h"
#include "core/startup_hooks.h"
#include "scene/region_sprite.h"
#include "scene/scene_events.h"
#include "scene/sprite_container.h"

#include <algorithm>

namespace kesto {
namespace {

using ContainerList = std::vector<SpriteContainer*>;

SpriteContainer* namedIn(const ContainerList& list, std::string_view name)
{
    for (SpriteContainer* container : list)
        if (container->name == name)
            return container;
    return nullptr;
}

void destroyList(ContainerList& list)
{
    // The list is read afresh in each round because destroying a container can run code that
    // changes it. The last one goes first, so the stack is taken down from the top.
    while (!list.empty()) {
        SpriteContainer* container = list.back();
        list.pop_back();
        LayerStack::destroy(container);
    }
}

void onDestroyingSprite(const EventDestroyingSpriteArgListType& args)
{
    DisplayCaptureRequest& capture = LayerStack::state().displayCapture;
    // Only the target is dropped; the request keeps its container until the draw pass ends or that
    // container is destroyed.
    if (capture.target && static_cast<Sprite*>(capture.target) == args.sprite)
        capture.target = nullptr;
}

} // namespace

LayerStack::State& LayerStack::state()
{
    static State lists;
    return lists;
}

SpriteContainer* LayerStack::bottom()
{
    const ContainerList& stack = state().stack;
    return stack.empty() ? nullptr : stack.front();
}

SpriteContainer* LayerStack::top()
{
    const ContainerList& stack = state().stack;
    return stack.empty() ? nullptr : stack.back();
}

SpriteContainer* LayerStack::below(const SpriteContainer* container)
{
    const ContainerList& stack = state().stack;
    auto at = std::find(stack.begin(), stack.end(), container);
    // The bottom container and one that is not on the stack both give null; the test also keeps
    // the step back from leaving the vector.
    return at == stack.end() || at == stack.begin() ? nullptr : *(at - 1);
}

SpriteContainer* LayerStack::findByName(std::string_view name)
{
    State& lists = state();
    if (lists.topmostLayer && lists.topmostLayer->name == name)
        return lists.topmostLayer;
    if (SpriteContainer* cached = namedIn(lists.cacheList, name))
        return cached;
    return namedIn(lists.stack, name);
}

void LayerStack::setLevelLayer(SpriteContainer* container)
{
    state().levelLayer = container;
}

void LayerStack::insert(SpriteContainer* container, SpriteContainer* before)
{
    ContainerList& stack = state().stack;
    // A `before` that is not found gives end(), the same as null, so both cases put the container
    // on top. With A and B on the stack, inserting C before B gives A, C, B. The container must
    // not be on the stack already, or destroyAll() would delete it twice.
    auto at = before ? std::find(stack.begin(), stack.end(), before) : stack.end();
    stack.insert(at, container);
}

void LayerStack::remove(SpriteContainer* container)
{
    ContainerList& stack = state().stack;
    auto found = std::find(stack.begin(), stack.end(), container);
    if (found == stack.end())
        return;
    stack.erase(found);
    destroy(container);
}

void LayerStack::addToCache(SpriteContainer* container)
{
    state().cacheList.push_back(container);
}

bool LayerStack::contains(const SpriteContainer* container)
{
    const ContainerList& stack = state().stack;
    return std::find(stack.begin(), stack.end(), container) != stack.end();
}

void LayerStack::destroy(SpriteContainer* container)
{
    fireEvent<EventDestroyingLayerArgListType>(container);
    container->unload();
    if (state().displayCapture.container == container)
        state().displayCapture = DisplayCaptureRequest{};
    delete container;
}

void LayerStack::removeTopmost()
{
    SpriteContainer* topmost = state().topmostLayer;
    state().topmostLayer = nullptr;
    if (topmost)
        destroy(topmost);
}

void LayerStack::updateAll()
{
    // A container's update may change the stack; a copy keeps the walk valid
    // and skips containers removed on the way.
    ContainerList copy = state().stack;
    // contains() compares pointers only, so a removed container is not dereferenced. One inserted
    // during the pass waits for the next pass.
    for (SpriteContainer* container : copy)
        if (contains(container))
            container->update();
    state().updatingContainer = nullptr;
}

void LayerStack::drawAll()
{
    // This walks the live list without a copy, so a container's draw must not insert or remove
    // containers.
    for (SpriteContainer* container : state().stack)
        container->draw(nullptr);
    state().displayCapture = DisplayCaptureRequest{};
}

void LayerStack::shutdown()
{
    // Fired first, so that listeners to the transition run while the containers still exist.
    resetScreenState();
    destroyAll();
}

void LayerStack::destroyAll()
{
    removeTopmost();
    State& lists = state();
    destroyList(lists.stack);
    // The resident containers go last, so findByName() can still reach them while those of the
    // stack are unloaded.
    destroyList(lists.cacheList);
}

void LayerStack::connectStartupHooks()
{
    connectForProcess<EventDestroyingSpriteArgListType>(onDestroyingSprite);
}

void resetScreenState()
{
    fireEvent<EventLayerTransitionArgListType>();
}

} // namespace kesto
