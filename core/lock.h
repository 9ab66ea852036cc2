#pragma once

#include <memory>

namespace kesto {

// A lock between the engine's threads. It is recursive: the owning thread may
// take it again, and releases it as often as it took it.
class Lock {
public:
    Lock();
    ~Lock();

    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

    void lock();
    void unlock();

private:
    struct Section;
    std::unique_ptr<Section> section_;
};

} // namespace kesto
