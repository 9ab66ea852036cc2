#pragma once

#include "core/shared_ptr.h"

#include <string_view>

namespace kesto {

class ActionList;
class ActionSequence;
class ActionSet;
class SpriteContainer;

// The named lists, sets and sequences of the containers. Each family looks in
// one container's own map, in the cache list alone (last entry first), or
// through the whole scheme:
//   - with a container: its own map, then the containers below it on the
//     stack, nearest first (none when it is not on the stack);
//   - without one: the topmost layer, then the whole stack from the top;
//   - then the cache list.
// An entry holding nothing counts as absent. A miss gives the one shared
// empty pointer, which is const: nothing can assign into it.
const SharedPtr<ActionList>& findActionListInContainer(const SpriteContainer* container, std::string_view name);
const SharedPtr<ActionList>& findActionListInCache(std::string_view name);
const SharedPtr<ActionList>& findActionList(std::string_view name, const SpriteContainer* container);

const SharedPtr<ActionSet>& findActionSetInContainer(const SpriteContainer* container, std::string_view name);
const SharedPtr<ActionSet>& findActionSetInCache(std::string_view name);
const SharedPtr<ActionSet>& findActionSet(std::string_view name, const SpriteContainer* container);

const SharedPtr<ActionSequence>& findActionSequenceInContainer(const SpriteContainer* container,
                                                               std::string_view name);
const SharedPtr<ActionSequence>& findActionSequenceInCache(std::string_view name);
const SharedPtr<ActionSequence>& findActionSequence(std::string_view name, const SpriteContainer* container);

} // namespace kesto
