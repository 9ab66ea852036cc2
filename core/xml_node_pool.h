#pragma once

#include <cstddef>
#include <new>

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
// Records keep the alignment of pointers.
inline constexpr std::size_t kRecordAlignment = alignof(void*);

constexpr std::size_t recordBytes(std::size_t bytes)
{
    return (bytes + kRecordAlignment - 1) & ~(kRecordAlignment - 1);
}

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

// Carves the records of one parse where the pool stands, as allocate would,
// but without a call per record: a parse makes one record per element and
// per attribute, and the pool is asked only for each next block. The pool
// learns where carving ended when the carver goes; nothing else may carve
// from the pool while a carver lives.
class XmlPoolCarver {
public:
    XmlPoolCarver();
    ~XmlPoolCarver();
    XmlPoolCarver(const XmlPoolCarver&) = delete;
    XmlPoolCarver& operator=(const XmlPoolCarver&) = delete;

    // A value-initialised record.
    template <class Record>
    Record* make()
    {
        // Records that fit a block are always had.
        constexpr std::size_t bytes = XmlNodePool::recordBytes(sizeof(Record));
        static_assert(bytes <= XmlNodePool::kBlockSize);
        if (static_cast<std::size_t>(end_ - next_) < bytes)
            return new (carveInNextBlock(bytes)) Record{};
        void* place = next_;
        next_ += bytes;
        return new (place) Record{};
    }

private:
    // Hands the position back to the pool, carves there through allocate and
    // takes the rest of that block.
    void* carveInNextBlock(std::size_t bytes);
    void takeCurrentBlock();
    void giveBackPosition() const;

    std::size_t block_ = 0;
    unsigned char* blockStart_ = nullptr;
    unsigned char* next_ = nullptr;
    unsigned char* end_ = nullptr;
};

} // namespace kesto
