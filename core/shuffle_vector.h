#pragma once

#include "core/random_stream.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace kesto {

// Reorders the elements with the stream: each step moves the element at
// (draw mod remaining count) to a new vector, until the old one is empty, so
// n elements take exactly n draws and an empty vector none. The draws are the
// stream's own step, whose product is taken at full width before the
// remainder; a product wrapped at 32 bits first would give other orders, and
// every pinned order is computed with the step as built.
template <class T>
void shuffleVector(std::vector<T>& elements, RandomStream& stream)
{
    std::vector<T> shuffled;
    shuffled.reserve(elements.size());
    while (!elements.empty()) {
        stream.step();
        auto picked = elements.begin() + static_cast<std::ptrdiff_t>(stream.state() % elements.size());
        shuffled.push_back(std::move(*picked));
        elements.erase(picked);
    }
    elements = std::move(shuffled);
}

} // namespace kesto
