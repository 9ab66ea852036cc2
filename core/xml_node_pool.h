#pragma once

#include <cstddef>

namespace kesto {

// A place in the node pool: a block and an offset in it.
struct XmlPoolPosition {
    std::size_t block = 0;
    std::size_t offset = 0;
};

// The element and attribute records of parsed documents, carved one after
// another from blocks of 16384 bytes. Blocks are never freed while the program
// runs; after a rollback the blocks beyond the new position are reused.
namespace XmlNodePool {

inline constexpr std::size_t kBlockSize = 16384;

// Carves a record of at most kBlockSize bytes, moving to the next block when
// the current one has no room. The first record of a document passes
// documentStart, which receives the position the record starts at.
void* allocate(std::size_t bytes, XmlPoolPosition* documentStart = nullptr);
// The address a position designates (null when its block does not exist).
void* addressOf(const XmlPoolPosition& position);
// Makes the position the next place to carve from.
void rollback(const XmlPoolPosition& position);
XmlPoolPosition position();
// Frees every block (application shutdown).
void releaseAll();

} // namespace XmlNodePool
} // namespace kesto
