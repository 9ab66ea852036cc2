/*
 * Keeps pointers held across ticks from dangling. Watches join and leave an intrusive doubly
 * linked list at its head or in place, without allocating, and the destruction events walk it.
 */
#include "script/watched.h"

#include "core/startup_hooks.h"
#include "script/scene_events.h"

namespace kesto {

template <class T>
Watched<T>*& Watched<T>::head()
{
    // A plain pointer: it needs no destruction at exit.
    static Watched* first = nullptr;
    return first;
}

template <class T>
void Watched<T>::link()
{
    Watched*& first = head();
    next_ = first;
    if (first)
        first->prev_ = this;
    first = this;
}

template <class T>
void Watched<T>::unlink()
{
    if (prev_)
        prev_->next_ = next_;
    else
        head() = next_;
    if (next_)
        next_->prev_ = prev_;
}

template <class T>
void Watched<T>::objectDestroyed(const T* object)
{
    if (!object)
        return;
    // The walk goes on after a match, as several watches may hold the same object. A nulled watch
    // stays linked until its own destructor runs.
    for (Watched* watch = head(); watch; watch = watch->next_) {
        if (watch->object_ == object) {
            watch->object_ = nullptr;
            watch->lost_ = true;
        }
    }
}

// The member bodies are in this file, so another watched type needs its instantiation here and a
// listener below.
template class Watched<Sprite>;
template class Watched<SpriteContainer>;

void connectWatchedHooks()
{
    connectForProcess<EventDestroyingSpriteArgListType>(
        [](const EventDestroyingSpriteArgListType& args) { Watched<Sprite>::objectDestroyed(args.sprite); });
    connectForProcess<EventDestroyingLayerArgListType>([](const EventDestroyingLayerArgListType& args) {
        Watched<SpriteContainer>::objectDestroyed(args.container);
    });
}

} // namespace kesto
