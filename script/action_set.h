#pragma once

#include <string>

namespace kesto {

struct Context;
struct GesturePattern;

// Binds pointer and gesture events to action lists. Containers keep their
// sets by name, and sets are shared through SharedPtr.
class ActionSet {
public:
    // Offers one event; true when an entry ran. A set has no entries to
    // offer it to until entries are read from documents, so none runs.
    bool handleEvent(const std::string& cursorModeName, const GesturePattern* event, const Context* context,
                     unsigned elapsed, unsigned count);
};

} // namespace kesto
