#pragma once

#include "script/context.h"

namespace kesto {

class Sprite;
class SpriteContainer;

// A pointer to a sprite or a container that is kept across ticks and becomes
// null when its object is destroyed, so that its holder never uses a
// destroyed object. Every watch links itself into one list per object type,
// which the destruction listeners walk (connectWatchedHooks).
template <class T>
class Watched {
public:
    Watched(T* object = nullptr) : object_(object) { link(); }
    Watched(const Watched& other) : object_(other.object_), lost_(other.lost_) { link(); }
    ~Watched() { unlink(); }

    Watched& operator=(const Watched& other)
    {
        object_ = other.object_;
        lost_ = other.lost_;
        return *this;
    }
    Watched& operator=(T* object)
    {
        object_ = object;
        lost_ = false;
        return *this;
    }

    T* get() const { return object_; }
    operator T*() const { return object_; }
    T* operator->() const { return object_; }
    // Whether the object held was destroyed since it was given.
    bool lost() const { return lost_; }

    // Nulls every watch of the object; the destruction listeners call it.
    static void objectDestroyed(const T* object);

private:
    static Watched*& head();
    void link();
    void unlink();

    T* object_;
    bool lost_ = false;
    Watched* prev_ = nullptr;
    Watched* next_ = nullptr;
};

extern template class Watched<Sprite>;
extern template class Watched<SpriteContainer>;

// A Context kept across ticks: its container and sprite are watched. The
// pointer is not, as pointers live as long as the program.
struct WatchedContext {
    WatchedContext(const Context& context = {})
        : container(context.container), sprite(context.sprite), pointer(context.pointer)
    {
    }

    Context get() const { return Context{container.get(), sprite.get(), pointer}; }
    // Whether the container or the sprite it was made with has gone.
    bool lost() const { return container.lost() || sprite.lost(); }

    Watched<SpriteContainer> container;
    Watched<Sprite> sprite;
    Pointer* pointer;
};

// Connects the listeners that null the watches of destroyed sprites and
// containers.
void connectWatchedHooks();

} // namespace kesto
