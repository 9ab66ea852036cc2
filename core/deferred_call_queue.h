#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace kesto {

// One call queued for the next tick: `call` runs it; `discard` destroys the
// object without calling when the queue drops the call (exit).
struct DeferredCall {
    void* object;
    void (*call)(void* object);
    void (*discard)(void* object);
};

// Calls to run at the next tick; every posted event goes through it. Two call
// arrays and two arenas alternate: while one generation runs, new posts go to
// the other and run at the following tick.
class DeferredCallQueue {
public:
    static DeferredCallQueue& instance();

    // Bump-allocates room for an event object in the current arena. The
    // arena grows by further blocks when one tick's posts outgrow a block.
    void* allocate(std::size_t size, std::size_t alignment = alignof(std::max_align_t));
    void push(const DeferredCall& call);

    // Runs the calls queued since the last run, stopping when the application
    // begins to exit; calls left over are discarded without being called.
    void run();

    DeferredCallQueue(const DeferredCallQueue&) = delete;
    DeferredCallQueue& operator=(const DeferredCallQueue&) = delete;

private:
    DeferredCallQueue() = default;

    class Arena {
    public:
        static constexpr std::size_t kBlockSize = 16384;
        void* allocate(std::size_t size, std::size_t alignment);
        void rewind()
        {
            block_ = 0;
            offset_ = 0;
        }

    private:
        struct Block {
            std::unique_ptr<std::byte[]> bytes;
            std::size_t size;
        };
        std::vector<Block> blocks_;
        std::size_t block_ = 0;
        std::size_t offset_ = 0;
    };

    std::vector<DeferredCall> calls_[2];
    Arena arenas_[2];
    int write_ = 0;
    bool running_ = false;
};

} // namespace kesto
