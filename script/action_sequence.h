#pragma once

#include "core/shared_ptr.h"

namespace kesto {

class SpriteContainer;
struct XmlElement;

// A scripted series of steps that advances one step at a time. Containers
// keep their sequences by name, and sequences are shared through SharedPtr.
class ActionSequence {
public:
    // The sequence an "action_sequence" element of the container declares,
    // in a new strong owner. Steps are not read yet, so it has none.
    static SharedPtr<ActionSequence> create(const XmlElement* element, SpriteContainer* container);
};

} // namespace kesto
