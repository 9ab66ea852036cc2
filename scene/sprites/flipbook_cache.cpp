/*
 * Shares flipbooks by key and decides how long unused ones stay alive. The entries hold weak
 * pointers, so a flipbook lives only through its users and the two hold sets, and its destructor
 * calls forgetFlipbook to drop its entry. A layer transition empties the temporary holds; shutdown
 * empties both sets.
 */
#include "scene/sprites/flipbook_cache.h"

#include "core/app_events.h"
#include "core/startup_hooks.h"
#include "script/scene_events.h"

#include <utility>

namespace kesto {
namespace {

// The set is emptied before its owners let go, so a flipbook that dies
// meanwhile never meets a half-cleared set.
void releaseFlipbookHolds(FlipbookHoldSet& holds)
{
    FlipbookHoldSet released;
    released.swap(holds);
}

void onFlipbookCacheLayerTransition(const EventLayerTransitionArgListType&)
{
    releaseTemporaryFlipbookHolds();
}

void onFlipbookCacheShutdown(const EventShutdownArgListType&)
{
    releaseFlipbookHolds(flipbookCache().temporaryHolds);
    releaseFlipbookHolds(flipbookCache().persistentHolds);
}

} // namespace

FlipbookCache& flipbookCache()
{
    static FlipbookCache cache;
    return cache;
}

SharedPtr<Flipbook> getFlipbook(const std::string& path, const std::string& object)
{
    std::string key = path + "\\" + object;
    auto& entries = flipbookCache().entries;
    auto found = entries.find(key);
    // An entry whose flipbook has died counts as missing and is overwritten below.
    if (found != entries.end() && found->second)
        return found->second;
    SharedPtr<Flipbook> flipbook(new Flipbook(path, object));
    entries[key] = flipbook.weak();
    return flipbook;
}

void holdFlipbook(const std::string& path, const std::string& object, bool persistent)
{
    // This local pointer owns the flipbook until the function ends, so a newly created one
    // survives until a set holds it.
    SharedPtr<Flipbook> flipbook = getFlipbook(path, object);
    FlipbookCache& cache = flipbookCache();
    // A persistent hold is never downgraded by a later temporary request.
    if (cache.persistentHolds.count(flipbook.get()))
        return;
    if (persistent) {
        cache.persistentHolds.insert(flipbook);
        // Moving the hold keeps a flipbook in one set at most, so a layer transition has no say
        // over a persistent one.
        auto temporary = cache.temporaryHolds.find(flipbook.get());
        if (temporary != cache.temporaryHolds.end())
            cache.temporaryHolds.erase(temporary);
    } else {
        cache.temporaryHolds.insert(flipbook);
    }
}

void releaseTemporaryFlipbookHolds()
{
    releaseFlipbookHolds(flipbookCache().temporaryHolds);
}

void forgetFlipbook(const Flipbook* flipbook)
{
    auto& entries = flipbookCache().entries;
    auto found = entries.find(flipbook->key());
    // The dying flipbook's own entry is already empty; a live one of the same
    // key stays.
    if (found != entries.end() && (!found->second || found->second.get() == flipbook))
        entries.erase(found);
}

void connectFlipbookCacheHooks()
{
    connectForProcess<EventShutdownArgListType>(onFlipbookCacheShutdown);
    connectForProcess<EventLayerTransitionArgListType>(onFlipbookCacheLayerTransition);
}

} // namespace kesto
