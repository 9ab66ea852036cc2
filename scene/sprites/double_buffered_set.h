#pragma once

#include <set>
#include <utility>

namespace kesto {

// What is present this frame and what was present in the previous one, for
// telling entries from leaves: the user inserts what it finds during its
// pass, asks wasPresent, and swaps once per frame after the pass.
class DoubleBufferedSet {
public:
    void insert(const void* p) { current.insert(p); }
    bool wasPresent(const void* p) const { return previous.count(p) != 0; }
    // The current contents become the previous ones; the current set starts
    // empty.
    void swap()
    {
        previous = std::move(current);
        current.clear();
    }

    std::set<const void*> previous;
    std::set<const void*> current;
};

} // namespace kesto
