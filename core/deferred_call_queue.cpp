#include "core/deferred_call_queue.h"


#include "core/app_lifetime.h"
namespace kesto {

DeferredCallQueue& DeferredCallQueue::instance()
{
    static DeferredCallQueue queue;
    return queue;
}

void* DeferredCallQueue::Arena::allocate(std::size_t size, std::size_t alignment)
{
    while (block_ < blocks_.size()) {
        Block& block = blocks_[block_];
        std::size_t start = (offset_ + alignment - 1) & ~(alignment - 1);
        if (start + size <= block.size) {
            offset_ = start + size;
            return block.bytes.get() + start;
        }
        ++block_;
        offset_ = 0;
    }
    // Blocks come from operator new[], aligned for any fundamental type, so a
    // fresh block serves any alignment at offset 0.
    std::size_t blockSize = size > kBlockSize ? size : kBlockSize;
    blocks_.push_back({std::make_unique<std::byte[]>(blockSize), blockSize});
    block_ = blocks_.size() - 1;
    offset_ = size;
    return blocks_.back().bytes.get();
}

void* DeferredCallQueue::allocate(std::size_t size, std::size_t alignment)
{
    return arenas_[write_].allocate(size, alignment);
}

void DeferredCallQueue::push(const DeferredCall& call)
{
    calls_[write_].push_back(call);
}

void DeferredCallQueue::run()
{
    // A tick nested inside a deferred call (a modal loop) must not swap the
    // generation that is running out from under it.
    if (running_ || calls_[write_].empty())
        return;
    std::vector<DeferredCall>& due = calls_[write_];
    write_ = 1 - write_;
    arenas_[write_].rewind();

    // Every queued object is destroyed exactly once, whether it was called,
    // dropped by the exit, or left behind by a listener that threw.
    struct Generation {
        std::vector<DeferredCall>& calls;
        bool& running;
        std::size_t next = 0;
        ~Generation()
        {
            for (; next < calls.size(); ++next)
                calls[next].discard(calls[next].object);
            calls.clear();
            running = false;
        }
    } generation{due, running_};

    running_ = true;
    while (generation.next < due.size() && !App::isExiting()) {
        const DeferredCall call = due[generation.next++];
        call.call(call.object);
        call.discard(call.object);
    }
}

} // namespace kesto
