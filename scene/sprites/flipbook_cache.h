#pragma once

#include "core/shared_ptr.h"
#include "scene/sprites/flipbook.h"

#include <map>
#include <set>
#include <string>

namespace kesto {

// Orders the owners of a hold set by the flipbook's address.
struct FlipbookAddressOrder {
    using is_transparent = void;
    bool operator()(const SharedPtr<Flipbook>& a, const SharedPtr<Flipbook>& b) const { return a.get() < b.get(); }
    bool operator()(const SharedPtr<Flipbook>& a, const Flipbook* b) const { return a.get() < b; }
    bool operator()(const Flipbook* a, const SharedPtr<Flipbook>& b) const { return a < b.get(); }
};

using FlipbookHoldSet = std::set<SharedPtr<Flipbook>, FlipbookAddressOrder>;

// Every flipbook alive, by key "<path>\<object>", held weakly: the cache
// alone never keeps a flipbook alive. The hold sets keep flipbooks alive
// while no sprite shows them: the temporary one until the next screen
// change, the persistent one until shutdown.
struct FlipbookCache {
    std::map<std::string, SharedPtr<Flipbook>> entries;
    FlipbookHoldSet temporaryHolds;
    FlipbookHoldSet persistentHolds;
};

FlipbookCache& flipbookCache();

// The flipbook of that path and object: the one alive, or a new one that
// starts loading at once. Never empty.
SharedPtr<Flipbook> getFlipbook(const std::string& path, const std::string& object);
// Keeps the flipbook of that path and object in a hold set; a persistent
// hold replaces a temporary one, and nothing replaces a persistent one.
void holdFlipbook(const std::string& path, const std::string& object, bool persistent);
// Drops the temporary holds; flipbooks still shown elsewhere stay alive.
void releaseTemporaryFlipbookHolds();
// A dying flipbook takes its key out of the cache.
void forgetFlipbook(const Flipbook* flipbook);
// Screen changes drop the temporary holds, shutdown both sets.
void connectFlipbookCacheHooks();

} // namespace kesto
