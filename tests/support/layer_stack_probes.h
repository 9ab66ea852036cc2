/*
 * Turns layer containers into lists of names that a test can compare: those on the stack now, and
 * those announced as being destroyed while a DestroyedLog lives.
 */
#pragma once

#include "core/event.h"
#include "scene/containers/layer_stack.h"
#include "scene/containers/sprite_container.h"
#include "script/scene_events.h"

#include <string>
#include <vector>

namespace kesto::test {

using Names = std::vector<std::string>;

inline Names namesOf(const LayerStack::ContainerList& list)
{
    Names names;
    for (const SpriteContainer* container : list)
        names.push_back(container->name);
    return names;
}

// The stack from the bottom.
inline Names stackNames()
{
    return namesOf(LayerStack::state().stack);
}

// Names of the containers as they are destroyed.
class DestroyedLog {
public:
    // The callback holds this object's address, so the log cannot be copied and disconnects in its
    // destructor. It stores the name, not the container, which is about to go away.
    DestroyedLog()
        : id_(Event<EventDestroyingLayerArgListType>::connect(
              [this](const EventDestroyingLayerArgListType& args) { names.push_back(args.container->name); }))
    {
    }
    ~DestroyedLog() { Event<EventDestroyingLayerArgListType>::disconnect(id_); }

    DestroyedLog(const DestroyedLog&) = delete;
    DestroyedLog& operator=(const DestroyedLog&) = delete;

    Names names;

private:
    int id_;
};

} // namespace kesto::test
