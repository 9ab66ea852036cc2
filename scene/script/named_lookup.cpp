/*
 * Looks up action lists, sets and sequences by name in the maps that sprite containers own. The
 * search is written once, as templates that take a pointer to the map member to read; the public
 * functions differ in the member they pass and in which of the three searches they call. Those
 * searches all rest on the same single-map test, and the scheme search ends in the cache search. A
 * hit is a reference to the pointer stored in the map, so it lasts only as long as that entry:
 * copy it before doing anything that may erase the entry.
 */
#include "scene/script/named_lookup.h"

#include "scene/containers/layer_stack.h"
#include "scene/containers/sprite_container.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>

namespace kesto {
namespace {

// The transparent comparator lets find take a string_view without building a std::string for each
// lookup.
template <class T>
using NamedMap = std::map<std::string, SharedPtr<T>, std::less<>>;

template <class T>
using MapOf = NamedMap<T> SpriteContainer::*;

// The entry of the name in one container's map; null when it has none that
// holds something.
template <class T>
const SharedPtr<T>* entryIn(const SpriteContainer* container, MapOf<T> map, std::string_view name)
{
    // A null container is an ordinary miss, which is why inScheme can pass topmostLayer on
    // untested.
    if (!container)
        return nullptr;
    const NamedMap<T>& entries = container->*map;
    auto entry = entries.find(name);
    // An entry with a null pointer is a miss too, so the search goes on to the next container
    // instead of stopping there.
    return entry != entries.end() && entry->second ? &entry->second : nullptr;
}

template <class T>
const SharedPtr<T>& inContainer(const SpriteContainer* container, MapOf<T> map, std::string_view name)
{
    const SharedPtr<T>* found = entryIn(container, map, name);
    return found ? *found : SharedPtr<T>::none();
}

template <class T>
const SharedPtr<T>& inCache(MapOf<T> map, std::string_view name)
{
    const auto& cache = LayerStack::state().cacheList;
    for (auto at = cache.rbegin(); at != cache.rend(); ++at)
        if (const SharedPtr<T>* found = entryIn(*at, map, name))
            return *found;
    return SharedPtr<T>::none();
}

template <class T>
const SharedPtr<T>& inScheme(MapOf<T> map, std::string_view name, const SpriteContainer* container)
{
    const LayerStack::State& lists = LayerStack::state();
    const auto& stack = lists.stack;
    auto from = stack.rbegin();
    if (container) {
        if (const SharedPtr<T>* found = entryIn(container, map, name))
            return *found;
        // With a stack of A, B, C from the bottom and B given, B's own map comes first, the
        // reverse search stops at B, and the step past it leaves only A; C is not searched. A
        // container that is not on the stack leaves the iterator at rend, which must not be
        // advanced, and the loop below then does nothing.
        from = std::find(stack.rbegin(), stack.rend(), container);
        if (from != stack.rend())
            ++from;
    } else if (const SharedPtr<T>* found = entryIn(lists.topmostLayer, map, name)) {
        return *found;
    }
    // Without a container this starts at the top of the stack, so a topmost layer that is on the
    // stack as well is merely asked a second time.
    for (auto at = from; at != stack.rend(); ++at)
        if (const SharedPtr<T>* found = entryIn(*at, map, name))
            return *found;
    return inCache(map, name);
}

} // namespace

const SharedPtr<ActionList>& findActionListInContainer(const SpriteContainer* container, std::string_view name)
{
    return inContainer(container, &SpriteContainer::actionLists, name);
}

const SharedPtr<ActionList>& findActionListInCache(std::string_view name)
{
    return inCache(&SpriteContainer::actionLists, name);
}

const SharedPtr<ActionList>& findActionList(std::string_view name, const SpriteContainer* container)
{
    return inScheme(&SpriteContainer::actionLists, name, container);
}

const SharedPtr<ActionSet>& findActionSetInContainer(const SpriteContainer* container, std::string_view name)
{
    return inContainer(container, &SpriteContainer::actionSets, name);
}

const SharedPtr<ActionSet>& findActionSetInCache(std::string_view name)
{
    return inCache(&SpriteContainer::actionSets, name);
}

const SharedPtr<ActionSet>& findActionSet(std::string_view name, const SpriteContainer* container)
{
    return inScheme(&SpriteContainer::actionSets, name, container);
}

const SharedPtr<ActionSequence>& findActionSequenceInContainer(const SpriteContainer* container,
                                                               std::string_view name)
{
    return inContainer(container, &SpriteContainer::actionSequences, name);
}

const SharedPtr<ActionSequence>& findActionSequenceInCache(std::string_view name)
{
    return inCache(&SpriteContainer::actionSequences, name);
}

const SharedPtr<ActionSequence>& findActionSequence(std::string_view name, const SpriteContainer* container)
{
    return inScheme(&SpriteContainer::actionSequences, name, container);
}

} // namespace kesto
