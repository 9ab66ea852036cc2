/*
 * Owns the containers on screen and those held in reserve, and is where they are ordered, found
 * and destroyed. They sit in the stack, the topmost slot, the cache list or the preload list, all
 * in one shared State. A container is taken out of its place before destroy announces, unloads and
 * deletes it. With floatTop set, the last container of the stack stays above new ones and survives
 * removeTop. Posted events reach the same functions through the listeners joined in
 * connectStartupHooks.
 */
#include "scene/containers/layer_stack.h"

#include "core/event.h"
#include "core/startup_hooks.h"
#include "scene/containers/layer_events.h"
#include "scene/containers/sprite_container.h"
#include "scene/sprites/region_sprite.h"
#include "script/scene_events.h"
#include "script/scene_queries.h"

#include <algorithm>

namespace kesto {
namespace {

using LayerStack::ContainerList;

// Names need not be unique; the first match wins, which on the stack is the lowest container.
SpriteContainer* namedIn(const ContainerList& list, std::string_view name)
{
    for (SpriteContainer* container : list)
        if (container->name == name)
            return container;
    return nullptr;
}

bool isIn(const ContainerList& list, const SpriteContainer* container)
{
    return std::find(list.begin(), list.end(), container) != list.end();
}

// The container leaves the character map through its own destructor when it
// is a character.
void destroyTopOf(ContainerList& list)
{
    // The list must not be empty. The container is popped before it is destroyed, so listeners to
    // the destruction no longer find it in the list.
    SpriteContainer* container = list.back();
    list.pop_back();
    LayerStack::destroy(container);
    fireEvent<EventUpdateItemListArgListType>();
}

void pushOnTop(SpriteContainer* container)
{
    LayerStack::State& lists = LayerStack::state();
    // The new container takes the floating one's place, and that goes back on top: with F
    // floating, A F becomes A C F when C is pushed.
    if (lists.floatTop && !lists.stack.empty()) {
        SpriteContainer* floating = lists.stack.back();
        lists.stack.back() = container;
        lists.stack.push_back(floating);
    } else {
        lists.stack.push_back(container);
    }
}

// A container destroyed since the posting (two removals of it, or a screen
// change posted before) may have left its address to a new container, which
// must stay. The serial is read only from a container that is held.
void onRemoveLayer(const EventRemoveLayerArgListType& args)
{
    const LayerStack::State& lists = LayerStack::state();
    bool held = args.container == lists.topmostLayer || isIn(lists.stack, args.container);
    if (held && args.container->serial == args.serial)
        LayerStack::remove(args.container);
}

void onStackSpriteDestroying(const EventDestroyingSpriteArgListType& args)
{
    DisplayCaptureRequest& capture = LayerStack::state().displayCapture;
    // Only the target is cleared when its sprite goes; the rest of the request stays. destroy
    // drops the whole request when its container goes.
    if (capture.target && static_cast<Sprite*>(capture.target) == args.sprite)
        capture.target = nullptr;
}

// The containers that the roots of names stand for, as the action engine
// asks for them; given when the stack is first used; until then it holds
// nothing, which the answers left unset say too.
bool answerLayerStackQueries()
{
    SceneQueries& queries = sceneQueries();
    queries.bottomLayer = &LayerStack::bottom;
    queries.topLayer = &LayerStack::top;
    queries.layerBelow = &LayerStack::below;
    queries.levelLayer = [] { return LayerStack::state().levelLayer; };
    return true;
}

} // namespace

LayerStack::State& LayerStack::state()
{
    static State lists;
    // Runs once, on the first call. The function must not call state() itself, as that would
    // re-enter the initialisation of this static; it merely stores function pointers.
    static const bool answered = answerLayerStackQueries();
    (void)answered;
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

SpriteContainer* LayerStack::above(const SpriteContainer* container)
{
    const ContainerList& stack = state().stack;
    // In a stack A B C, B is above A and nothing is above C. A container that is not on the stack
    // also gives null.
    auto at = std::find(stack.begin(), stack.end(), container);
    return at == stack.end() || at + 1 == stack.end() ? nullptr : *(at + 1);
}

SpriteContainer* LayerStack::below(const SpriteContainer* container)
{
    const ContainerList& stack = state().stack;
    auto at = std::find(stack.begin(), stack.end(), container);
    return at == stack.end() || at == stack.begin() ? nullptr : *(at - 1);
}

std::string LayerStack::bottomName()
{
    SpriteContainer* container = bottom();
    return container ? container->name : std::string();
}

SpriteContainer* LayerStack::findByName(std::string_view name)
{
    // The topmost slot is searched first, then the cache list, then the stack, so a cached
    // container hides one of the same name on the stack. The preload list is not searched.
    State& lists = state();
    if (lists.topmostLayer && lists.topmostLayer->name == name)
        return lists.topmostLayer;
    if (SpriteContainer* cached = namedIn(lists.cacheList, name))
        return cached;
    return namedIn(lists.stack, name);
}

// Looks in the preload list, not in the cache list; isResident asks about the latter.
bool LayerStack::isCached(std::string_view name)
{
    return namedIn(state().preloadList, name) != nullptr;
}

bool LayerStack::contains(const SpriteContainer* container)
{
    return isIn(state().stack, container);
}

bool LayerStack::isResident(const SpriteContainer* container)
{
    return isIn(state().cacheList, container);
}

void LayerStack::setLevelLayer(SpriteContainer* container)
{
    state().levelLayer = container;
}

void LayerStack::insert(SpriteContainer* container, SpriteContainer* before)
{
    ContainerList& stack = state().stack;
    auto at = before ? std::find(stack.begin(), stack.end(), before) : stack.end();
    // Reached without a `before` and also when `before` is not on the stack. Only this way
    // respects a floating top; an insertion below a given container needs no such care.
    if (at == stack.end())
        pushOnTop(container);
    else
        stack.insert(at, container);
}

// A container held in the topmost slot must not stay there once it is on the
// stack too: it would be destroyed twice.
void LayerStack::move(SpriteContainer* container, SpriteContainer* before)
{
    if (state().topmostLayer == container)
        state().topmostLayer = nullptr;
    // Removed first so that the container cannot stand on the stack twice. If it is not there,
    // this does nothing and the call is a plain insertion.
    std::erase(state().stack, container);
    insert(container, before);
}

void LayerStack::putTopmost(SpriteContainer* container)
{
    State& lists = state();
    // An earlier occupant is destroyed, not put back on the stack. Putting the same container
    // again keeps it.
    if (lists.topmostLayer != container && lists.topmostLayer)
        removeTopmost();
    // Once the floating container leaves, the flag must go too, or the container below it would be
    // treated as floating.
    if (lists.floatTop && !lists.stack.empty() && lists.stack.back() == container)
        lists.floatTop = false;
    std::erase(lists.stack, container);
    lists.topmostLayer = container;
}

void LayerStack::removeTop()
{
    State& lists = state();
    if (lists.stack.empty())
        return;
    if (!lists.floatTop) {
        destroyTopOf(lists.stack);
        return;
    }
    // The floating container is set aside so that the one below it is destroyed: A B F becomes A
    // F. If F is alone, it stays.
    SpriteContainer* floating = lists.stack.back();
    lists.stack.pop_back();
    if (!lists.stack.empty())
        destroyTopOf(lists.stack);
    lists.stack.push_back(floating);
}

void LayerStack::remove(SpriteContainer* container)
{
    State& lists = state();
    if (container && container == lists.topmostLayer) {
        removeTopmost();
        return;
    }
    auto found = std::find(lists.stack.begin(), lists.stack.end(), container);
    if (found == lists.stack.end())
        return;
    // Tested before the erasure, after which back() would be another container.
    if (lists.floatTop && container == lists.stack.back())
        lists.floatTop = false;
    lists.stack.erase(found);
    destroy(container);
    fireEvent<EventUpdateItemListArgListType>();
}

void LayerStack::postRemove(SpriteContainer* container)
{
    // The container must still exist at the time of posting, because its serial is read here.
    // onRemoveLayer compares it when the event arrives.
    postEvent<EventRemoveLayerArgListType>(container, container->serial);
}

void LayerStack::removeTopmost()
{
    SpriteContainer* topmost = state().topmostLayer;
    // Emptied before the destruction, so that nothing called from there finds the dying container
    // in the slot.
    state().topmostLayer = nullptr;
    if (topmost)
        destroy(topmost);
    fireEvent<EventUpdateItemListArgListType>();
}

void LayerStack::lockTop()
{
    State& lists = state();
    // The slot holds one container, so its earlier occupant is destroyed first, even when the
    // stack is empty and nothing replaces it.
    if (lists.topmostLayer)
        removeTopmost();
    if (!lists.stack.empty()) {
        // Ownership moves with the pointer: a stack A B becomes A, with B in the slot.
        lists.topmostLayer = lists.stack.back();
        lists.stack.pop_back();
    }
    lists.floatTop = false;
}

void LayerStack::unlockTop()
{
    State& lists = state();
    if (!lists.topmostLayer)
        return;
    // Goes to the very end of the stack, not through pushOnTop. An empty slot leaves the stack as
    // it is.
    lists.stack.push_back(lists.topmostLayer);
    lists.topmostLayer = nullptr;
}

void LayerStack::removeAll()
{
    // The display pointers and pending lists are dropped while the layers still exist. The topmost
    // slot is not touched.
    resetScreenState();
    destroyAll(state().stack);
}

void LayerStack::destroyAll(ContainerList& list)
{
    state().floatTop = false;
    // Works from the top down and asks the list again each time, so no iterator is held across a
    // destruction.
    while (!list.empty())
        destroyTopOf(list);
}

void LayerStack::addToCache(SpriteContainer* container)
{
    state().cacheList.push_back(container);
}

void LayerStack::destroy(SpriteContainer* container)
{
    // The address is noted before the deletion so that a running update pass can learn of it. It
    // must be compared, not followed, as the container is gone when destroy returns.
    if (state().updatePassRunning)
        state().destroyedDuringUpdate.push_back(container);
    // Listeners and unload get the container while it is still whole; unload is virtual, and a
    // base destructor would no longer reach the derived version.
    fireEvent<EventDestroyingLayerArgListType>(container);
    container->unload();
    if (state().displayCapture.container == container)
        state().displayCapture = DisplayCaptureRequest{};
    delete container;
}

void LayerStack::shutdown()
{
    resetScreenState();
    removeTopmost();
    State& lists = state();
    destroyAll(lists.stack);
    destroyAll(lists.cacheList);
    destroyAll(lists.preloadList);
}

void LayerStack::destroyRemaining()
{
    // Like shutdown, but without the screen reset and its transition event. When nothing is left,
    // no event is fired at all.
    State& lists = state();
    if (lists.topmostLayer)
        removeTopmost();
    destroyAll(lists.stack);
    destroyAll(lists.cacheList);
    destroyAll(lists.preloadList);
}

void LayerStack::connectStartupHooks()
{
    connectForProcess<EventDestroyingSpriteArgListType>(onStackSpriteDestroying);
    connectForProcess<EventRemoveLayerArgListType>(onRemoveLayer);
    connectForProcess<EventRemoveTopLayerArgListType>([](const EventRemoveTopLayerArgListType&) { removeTop(); });
    connectForProcess<EventRemoveTopmostLayerArgListType>(
        [](const EventRemoveTopmostLayerArgListType&) { removeTopmost(); });
    connectForProcess<EventLockTopmostLayerArgListType>([](const EventLockTopmostLayerArgListType&) { lockTop(); });
    connectForProcess<EventRemoveAllLayersArgListType>([](const EventRemoveAllLayersArgListType&) { removeAll(); });
}

void resetScreenState()
{
    LayerStack::State& lists = LayerStack::state();
    lists.checkSolveActions.reset();
    lists.solveDisplay = nullptr;
    lists.solveDisplayFromZero = false;
    lists.blockDisplay = nullptr;
    lists.blockDisplayFromZero = false;
    lists.allSolvedActions.reset();
    // Fired last, so listeners find the displays and lists already cleared. No container is
    // destroyed here; callers do that afterwards.
    fireEvent<EventLayerTransitionArgListType>();
}

} // namespace kesto
