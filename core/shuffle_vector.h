#pragma once

#include "core/random_stream.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace kesto {

// Reorders the elements with the stream: each step moves the element at
// (draw mod remaining count) to a new vector, until the old one is empty.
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
