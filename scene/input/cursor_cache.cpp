#include "scene/input/cursor_cache.h"

#include "core/app_events.h"
#include "core/startup_hooks.h"
#include "script/scene_events.h"

#include <utility>
#include <vector>

namespace kesto {
namespace {

using CursorHoldSet = std::map<const Cursor*, SharedPtr<Cursor>>;

// The strong references that cache_cursor keeps: until the next layer
// transition, or (locked) until shutdown.
struct CursorHolds {
    CursorHoldSet cached;
    CursorHoldSet locked;
};

CursorHolds& cursorHolds()
{
    static CursorHolds holds;
    return holds;
}

// The set is emptied before its cursors are let go, so a cursor that dies
// meanwhile never meets a half-cleared set.
void releaseCursorHolds(CursorHoldSet& holds)
{
    CursorHoldSet released;
    released.swap(holds);
}

// Strong references to every cursor of the cache, taken before any of them
// steps: a cursor's load may create sprites, and nothing then changes the map
// under the walk.
std::vector<SharedPtr<Cursor>> cachedCursors()
{
    std::vector<SharedPtr<Cursor>> cursors;
    cursors.reserve(cursorNameMap().size());
    for (const auto& entry : cursorNameMap())
        if (entry.second)
            cursors.push_back(entry.second);
    return cursors;
}

void onCursorCacheLayerTransition(const EventLayerTransitionArgListType&)
{
    releaseCursorHolds(cursorHolds().cached);
}

void onCursorCacheShutdown(const EventShutdownArgListType&)
{
    releaseCursorHolds(cursorHolds().cached);
    releaseCursorHolds(cursorHolds().locked);
}

} // namespace

std::map<std::string, SharedPtr<Cursor>, std::less<>>& cursorNameMap()
{
    static std::map<std::string, SharedPtr<Cursor>, std::less<>> cache;
    return cache;
}

SharedPtr<Cursor> getCursor(const std::string& name)
{
    if (name.empty())
        return SharedPtr<Cursor>();
    auto& cache = cursorNameMap();
    auto found = cache.find(name);
    if (found != cache.end() && found->second)
        return found->second;
    SharedPtr<Cursor> cursor(new Cursor(name));
    cache[name] = cursor.weak();
    return cursor;
}

void cacheCursor(const std::string& name, bool lock)
{
    SharedPtr<Cursor> cursor = getCursor(name);
    if (!cursor)
        return;
    CursorHolds& holds = cursorHolds();
    if (lock) {
        holds.locked.emplace(cursor.get(), cursor);
        holds.cached.erase(cursor.get());
    } else if (!holds.locked.count(cursor.get())) {
        holds.cached.emplace(cursor.get(), cursor);
    }
}

Sprite* findCursorSprite(std::string_view name)
{
    auto& cache = cursorNameMap();
    auto entry = cache.find(name);
    return entry != cache.end() && entry->second ? entry->second->sprite : nullptr;
}

void forgetCursor(const Cursor* cursor)
{
    auto& cache = cursorNameMap();
    auto found = cache.find(cursor->name);
    // The dying cursor's own entry is already empty; a live one of the same
    // name stays.
    if (found != cache.end() && (!found->second || found->second.get() == cursor))
        cache.erase(found);
}

void advanceCursorLoads()
{
    for (SharedPtr<Cursor>& cursor : cachedCursors())
        cursor->loadStep();
}

void updateCursors()
{
    for (SharedPtr<Cursor>& cursor : cachedCursors())
        cursor->updateImage();
}

void connectCursorHooks()
{
    connectForProcess<EventShutdownArgListType>(onCursorCacheShutdown);
    connectForProcess<EventLayerTransitionArgListType>(onCursorCacheLayerTransition);
}

} // namespace kesto
