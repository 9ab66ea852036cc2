#pragma once

#include <cstddef>
#include <new>
#include <utility>
#include <vector>

namespace kesto {

// Fixed-size records of one type, carved from blocks and recycled through a
// free list, so that runs which wait across ticks allocate nothing once the
// pool has grown to their number. Each unit keeps its pool in a function-local
// static: the blocks are purged at exit, without running the destructors of
// records still taken, so every holder gives its records back before then.
template <class T, std::size_t RecordsPerBlock = 64>
class RecordPool {
public:
    RecordPool() = default;
    ~RecordPool()
    {
        for (Slot* block : blocks_)
            delete[] block;
    }

    RecordPool(const RecordPool&) = delete;
    RecordPool& operator=(const RecordPool&) = delete;

    template <class... Args>
    T* take(Args&&... args)
    {
        Slot* slot = free_;
        if (slot)
            free_ = slot->next;
        else
            slot = carve();
        ++taken_;
        return new (slot->storage) T(std::forward<Args>(args)...);
    }

    void give(T* record)
    {
        if (!record)
            return;
        record->~T();
        Slot* slot = reinterpret_cast<Slot*>(record);
        slot->next = free_;
        free_ = slot;
        --taken_;
    }

    // Records taken and not yet given back.
    std::size_t takenCount() const { return taken_; }

private:
    union Slot {
        Slot* next;
        alignas(T) unsigned char storage[sizeof(T)];
    };

    Slot* carve()
    {
        if (blocks_.empty() || carved_ == RecordsPerBlock) {
            blocks_.push_back(new Slot[RecordsPerBlock]);
            carved_ = 0;
        }
        return &blocks_.back()[carved_++];
    }

    std::vector<Slot*> blocks_;
    std::size_t carved_ = 0;
    Slot* free_ = nullptr;
    std::size_t taken_ = 0;
};

} // namespace kesto
