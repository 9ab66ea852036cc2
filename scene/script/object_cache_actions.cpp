/*
 * Script actions that load strings, screens and cursors before they are needed, or let go of
 * flipbook holds. All but the screen action finish in a single call. That one polls: its first run
 * starts the load and keeps the layer in the state slot, and later runs look at it again until
 * there is nothing left to wait for.
 */
#include "scene/script/object_cache_actions.h"

#include "core/bool_attribute.h"
#include "core/xml_element.h"
#include "platform/text/styled_string_cache.h"
#include "scene/containers/layer.h"
#include "scene/containers/layer_stack.h"
#include "scene/input/cursor_cache.h"
#include "scene/sprites/flipbook_cache.h"
#include "scene/sprites/sprite.h"
#include "script/action_registry.h"

#include <algorithm>

namespace kesto::actions {
namespace {

// Compares addresses only and never reads the layer, so it may be asked about one that has already
// been destroyed.
bool isPreloading(const SpriteContainer* layer)
{
    const LayerStack::ContainerList& list = LayerStack::state().preloadList;
    return std::find(list.begin(), list.end(), layer) != list.end();
}

} // namespace

int PurgeObjectCache::run(Context*, void**)
{
    releaseTemporaryFlipbookHolds();
    return kActionDone;
}

CacheString::CacheString(const XmlElement* element) : key_(element->readText("key")) {}

int CacheString::run(Context* context, void**)
{
    cacheStyledString(key_.evaluate(*context));
    return kActionDone;
}

CacheScreen::CacheScreen(const XmlElement* element) : screen_(element->readText("screen")) {}

int CacheScreen::run(Context* context, void** state)
{
    // An empty slot marks the first run, the only one that evaluates the name and starts a load.
    if (!*state) {
        std::string name = screen_.evaluate(*context);
        if (LayerStack::isCached(name))
            return kActionDone;
        Layer* layer = loadLayer(name, true, false, nullptr);
        // A screen whose removal was pending comes back onto the stack, which
        // owns it: the preload list must not own it as well.
        if (!layer || LayerStack::contains(layer))
            return kActionDone;
        LayerStack::state().preloadList.push_back(layer);
        *state = layer;
    }
    auto* layer = static_cast<SpriteContainer*>(*state);
    // The order matters: a layer that left the list may be gone, so isLoading may be called only
    // after the list test has passed. The first run gets here too, so a layer that has nothing
    // left to load finishes without suspending.
    if (isPreloading(layer) && layer->isLoading())
        return kActionSuspend;
    *state = nullptr;
    return kActionDone;
}

CacheCursor::CacheCursor(const XmlElement* element)
    : mode_(element->readText("mode")), lock_(getBoolAttribute(element, "lock", false))
{
}

int CacheCursor::run(Context* context, void**)
{
    std::string name;
    // The sprite's name stands in only when the mode expression is empty; with neither, an empty
    // name is passed on.
    if (!mode_.isEmpty())
        name = mode_.evaluate(*context);
    else if (context->sprite)
        name = context->sprite->name;
    cacheCursor(name, lock_);
    return kActionDone;
}

} // namespace kesto::actions

namespace kesto {

void registerObjectCacheActions()
{
    registerAction("cache_cursor", createFromElement<actions::CacheCursor>);
    registerAction("cache_screen", createFromElement<actions::CacheScreen>);
    registerAction("cache_string", createFromElement<actions::CacheString>);
    // This action has no constructor that takes an element, hence the lambda in place of
    // createFromElement.
    registerAction("purge_object_cache", [](const XmlElement*) -> Action* { return new actions::PurgeObjectCache(); });
}

} // namespace kesto
