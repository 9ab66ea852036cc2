/*
 * Script actions that fill caches ahead of use or let go of what they hold. Purging and string
 * caching finish in one call, while CacheScreen puts a layer on the shared preload list, keeps its
 * pointer in the state slot and checks it again on each run. Keys and screen names are evaluated
 * against the context when the action runs.
 */
#include "script/object_cache_actions.h"

#include "core/xml_element.h"
#include "platform/text/styled_string_cache.h"
#include "scene/flipbook_cache.h"
#include "scene/layer.h"
#include "scene/layer_stack.h"
#include "script/action_registry.h"

#include <algorithm>

namespace kesto::actions {
namespace {

bool isPreloading(const SpriteContainer* layer)
{
    // The pointer is only compared, so a layer that has already been destroyed can be asked about.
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
    if (!*state) {
        std::string name = screen_.evaluate(*context);
        if (LayerStack::isCached(name))
            return kActionDone;
        Layer* layer = loadLayer(name, true, false, nullptr);
        // A screen whose removal was pending comes back onto the stack, which
        // owns it: the preload list must not own it as well.
        if (!layer || LayerStack::contains(layer))
            return kActionDone;
        // The check below follows in the same run, so a layer that is not loading any more ends
        // the action without a wait.
        LayerStack::state().preloadList.push_back(layer);
        *state = layer;
    }
    auto* layer = static_cast<SpriteContainer*>(*state);
    // The list is asked first: a layer that has left it may be gone, and isLoading must not be
    // called on it.
    if (isPreloading(layer) && layer->isLoading())
        return kActionSuspend;
    *state = nullptr;
    return kActionDone;
}

} // namespace kesto::actions

namespace kesto {

void registerObjectCacheActions()
{
    registerAction("purge_object_cache", [](const XmlElement*) -> Action* { return new actions::PurgeObjectCache(); });
    registerAction("cache_string", [](const XmlElement* element) -> Action* {
        return new actions::CacheString(element);
    });
    registerAction("cache_screen", [](const XmlElement* element) -> Action* {
        return new actions::CacheScreen(element);
    });
}

} // namespace kesto
