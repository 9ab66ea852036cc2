#pragma once

#include "core/shared_ptr.h"

#include <string>

namespace kesto {

struct Context;
struct GesturePattern;
struct XmlElement;

// Binds pointer and gesture events to action lists. Containers keep their
// sets by name, and sets are shared through SharedPtr.
class ActionSet {
public:
    // The set an "action_set" element (or another element holding entries)
    // declares, in a new strong owner; lists named by its entries resolve in
    // the context. Entries are not read yet, so the set has none.
    static SharedPtr<ActionSet> create(const XmlElement* element, const Context* context);

    // Offers one event; true when an entry ran. A set has no entries to
    // offer it to until entries are read from documents, so none runs.
    bool handleEvent(const std::string& cursorModeName, const GesturePattern* event, const Context* context,
                     unsigned elapsed, unsigned count);
};

} // namespace kesto
