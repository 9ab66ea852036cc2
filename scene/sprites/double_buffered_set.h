#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace kesto {

// What is present this frame and what was present in the previous one, for
// telling entries from leaves: the user inserts what it finds during its
// pass, asks wasPresent, and swaps once per frame after the pass.
//
// Both sets are sorted vectors that keep their capacity across swaps, so
// that a user inserting thousands of items every frame stops allocating
// after the first frame that holds them all.
class DoubleBufferedSet {
public:
    void insert(const void* p)
    {
        // Both halves grow together, so that the frame after the first one
        // that grows finds the other half large enough too.
        if (current.size() == current.capacity()) {
            std::size_t grown = std::max<std::size_t>(16, current.capacity() * 2);
            current.reserve(grown);
            previous.reserve(grown);
        }
        // Users usually insert in ascending address order (a walk over one
        // vector), which only appends.
        if (current.empty() || std::less<const void*>()(current.back(), p)) {
            current.push_back(p);
            return;
        }
        auto at = std::lower_bound(current.begin(), current.end(), p, std::less<const void*>());
        if (at == current.end() || *at != p)
            current.insert(at, p);
    }
    bool wasPresent(const void* p) const
    {
        return std::binary_search(previous.begin(), previous.end(), p, std::less<const void*>());
    }
    // The current contents become the previous ones; the current set starts
    // empty.
    void swap()
    {
        std::swap(previous, current);
        current.clear();
    }

    std::vector<const void*> previous;
    std::vector<const void*> current;
};

} // namespace kesto
