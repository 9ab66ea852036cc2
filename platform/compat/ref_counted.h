#pragma once

// Reference counting for the compat layer's COM-shaped objects: created with
// one reference, deleted by the Release that drops the last.

#include "platform/compat/com.h"

template <class Interface>
class RefCounted : public Interface {
public:
    RefCounted() = default;
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;

    ULONG AddRef() override { return ++count_; }
    ULONG Release() override
    {
        ULONG left = --count_;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    ~RefCounted() override = default;
    // For objects whose rules depend on outstanding references.
    ULONG referenceCount() const { return count_; }

private:
    ULONG count_ = 1;
};

// A reference-counted object that also counts the live objects of its
// library, so that tests can check every one was released.
template <class Interface, int& (*liveCount)()>
class CountedObject : public RefCounted<Interface> {
public:
    CountedObject() { ++liveCount(); }

protected:
    ~CountedObject() override { --liveCount(); }
};
