#pragma once

namespace kesto {

// Shared ownership without a reference count. Every owner is a node, and the
// nodes that share one object are linked into a circular list (the ring). A
// node is strong or weak; the object lives while at least one strong node
// holds it. When the last strong node lets go, every weak node of the ring is
// nulled and the object is deleted. Copying and assigning only relink nodes, so
// owners can be embedded anywhere without allocating.
template <class T>
class SharedPtr {
public:
    SharedPtr() noexcept : object_(nullptr), next_(this), prev_(this), strong_(true) {}

    // Takes ownership of a new object: a ring of one strong node.
    explicit SharedPtr(T* object) noexcept : object_(object), next_(this), prev_(this), strong_(true) {}

    // A copy is always strong, even of a weak node.
    SharedPtr(const SharedPtr& other) noexcept : object_(other.object_), strong_(true) { linkAfter(other); }

    // A move takes the other node's place in the ring, flag included, and
    // leaves the other node empty. Containers that reallocate keep rings intact.
    SharedPtr(SharedPtr&& other) noexcept : object_(other.object_), strong_(other.strong_)
    {
        linkAfter(other);
        other.unlink();
        other.object_ = nullptr;
    }

    ~SharedPtr() { release(); }

    SharedPtr& operator=(const SharedPtr& other) noexcept
    {
        if (object_ != other.object_) {
            release();
            object_ = other.object_;
            linkAfter(other);
        }
        strong_ = other.strong_;
        return *this;
    }

    // A move gives up this node's ownership (deleting the object when this was
    // its last strong owner) and takes the other node's place, flag included.
    SharedPtr& operator=(SharedPtr&& other) noexcept
    {
        if (this != &other) {
            release();
            object_ = other.object_;
            strong_ = other.strong_;
            next_ = prev_ = this;
            if (other.next_ != &other) {
                linkAfter(other);
                other.unlink();
            }
            other.object_ = nullptr;
        }
        return *this;
    }

    // Gives up this owner and leaves the node empty.
    void reset() noexcept
    {
        release();
        object_ = nullptr;
        next_ = prev_ = this;
    }

    // Empties and unlinks every node of this ring, strong or weak, and answers
    // the object, which no node owns any more (shutdown deletes it directly).
    T* detachRing() noexcept
    {
        T* object = object_;
        while (next_ != this) {
            SharedPtr* node = next_;
            node->unlink();
            node->object_ = nullptr;
        }
        object_ = nullptr;
        return object;
    }

    // A weak owner of the same object.
    SharedPtr weak() const noexcept
    {
        SharedPtr copy(*this);
        copy.strong_ = false;
        return copy;
    }

    T* get() const noexcept { return object_; }
    T* operator->() const noexcept { return object_; }
    T& operator*() const noexcept { return *object_; }
    explicit operator bool() const noexcept { return object_ != nullptr; }
    bool isStrong() const noexcept { return strong_; }
    bool isEmpty() const noexcept { return object_ == nullptr; }

    friend bool operator==(const SharedPtr& a, const SharedPtr& b) noexcept { return a.object_ == b.object_; }
    friend bool operator==(const SharedPtr& a, const T* b) noexcept { return a.object_ == b; }

    // The empty pointer that lookups return by reference when they find nothing.
    // It is const so that nothing can assign into it.
    static const SharedPtr& none()
    {
        static const SharedPtr empty;
        return empty;
    }

private:
    void linkAfter(const SharedPtr& other) noexcept
    {
        prev_ = const_cast<SharedPtr*>(&other);
        next_ = other.next_;
        other.next_->prev_ = this;
        other.next_ = this;
    }

    void unlink() noexcept
    {
        next_->prev_ = prev_;
        prev_->next_ = next_;
        next_ = prev_ = this;
    }

    // Leaves the node's own links dangling; every caller relinks or discards it.
    void release() noexcept
    {
        if (next_ == this) {
            delete object_;
            object_ = nullptr;
            return;
        }
        bool lastStrong = false;
        if (strong_) {
            lastStrong = true;
            for (SharedPtr* node = next_; node != this; node = node->next_) {
                if (node->strong_) {
                    lastStrong = false;
                    break;
                }
            }
            if (lastStrong) {
                for (SharedPtr* node = next_; node != this; node = node->next_)
                    node->object_ = nullptr;
            }
        }
        next_->prev_ = prev_;
        prev_->next_ = next_;
        if (lastStrong) {
            delete object_;
            object_ = nullptr;
        }
    }

    T* object_;
    // The ring links change when another node joins or leaves, even through a
    // const node (copying from a const owner links the copy into its ring).
    mutable SharedPtr* next_;
    mutable SharedPtr* prev_;
    bool strong_;
};

} // namespace kesto
