#pragma once

#include "core/deferred_call_queue.h"
#include "core/event_policy.h"

#include <functional>
#include <map>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace kesto {

template <class Args>
using Listener = std::function<void(const Args&)>;

template <class Args>
struct ListenerTable {
    std::map<int, Listener<Args>> listeners;
    int lastId = 0;
    // Nesting depth of Dispatcher dispatches: a nested dispatch must not end
    // the outer one's protection of the table.
    int dispatchDepth = 0;
    std::vector<int> disconnectedDuringDispatch;

    bool isDisconnected(int id) const
    {
        for (int gone : disconnectedDuringDispatch)
            if (gone == id)
                return true;
        return false;
    }
};

// An event object carries its arguments (it derives from its argument type);
// every event type has one process-wide listener table. `fire` dispatches at
// once; `post` defers the firing to the next tick through the deferred call
// queue, in whose arena the posted object lives until it has fired.
template <class Args, class Policy = typename Args::Policy>
class Event : public Args {
    static_assert(std::is_same_v<Policy, typename Args::Policy>,
                  "an event type has exactly one dispatch policy");

public:
    Event() = default;
    explicit Event(const Args& args) : Args(args) {}
    explicit Event(Args&& args) : Args(std::move(args)) {}

    static ListenerTable<Args>& listeners()
    {
        static ListenerTable<Args> table;
        return table;
    }

    // Returns the connection id, or 0 when the connect is refused.
    static int connect(Listener<Args> listener)
    {
        ListenerTable<Args>& table = listeners();
        if constexpr (std::is_same_v<Policy, Dispatcher>) {
            if (table.dispatchDepth > 0)
                return 0;
        }
        table.listeners.emplace(++table.lastId, std::move(listener));
        return table.lastId;
    }

    // Binds a member handler of an object and stores the id in the object's slot.
    template <class C>
    static void connect(C* object, void (C::*handler)(const Args&), int& idSlot)
    {
        idSlot = connect([object, handler](const Args& args) { (object->*handler)(args); });
    }

    static void disconnect(int id)
    {
        ListenerTable<Args>& table = listeners();
        if constexpr (std::is_same_v<Policy, Dispatcher>) {
            if (table.dispatchDepth > 0) {
                if (table.listeners.count(id) && !table.isDisconnected(id))
                    table.disconnectedDuringDispatch.push_back(id);
                return;
            }
        }
        table.listeners.erase(id);
    }

    static void dispatch(ListenerTable<Args>& table, const Args& args)
    {
        if constexpr (std::is_same_v<Policy, Dispatcher>) {
            struct DepthGuard {
                ListenerTable<Args>& table;
                explicit DepthGuard(ListenerTable<Args>& t) : table(t) { ++table.dispatchDepth; }
                ~DepthGuard()
                {
                    if (--table.dispatchDepth == 0 && !table.disconnectedDuringDispatch.empty()) {
                        for (int id : table.disconnectedDuringDispatch)
                            table.listeners.erase(id);
                        table.disconnectedDuringDispatch.clear();
                    }
                }
            } guard(table);
            // The map cannot change during the walk: connects are refused and
            // disconnects deferred until the depth returns to 0.
            for (auto& [id, listener] : table.listeners) {
                if (!table.isDisconnected(id))
                    listener(args);
            }
        } else {
            if (table.listeners.empty())
                return;
            std::vector<std::pair<int, Listener<Args>>> copy(table.listeners.begin(), table.listeners.end());
            for (auto& entry : copy)
                entry.second(args);
        }
    }

    void fire() const { dispatch(listeners(), *this); }

    // The object must live in the deferred call queue's current arena
    // (postEvent puts it there). It is destroyed in place after it has fired.
    void post()
    {
        DeferredCallQueue::instance().push(
            {this, [](void* self) { static_cast<Event*>(self)->fire(); },
             [](void* self) { static_cast<Event*>(self)->~Event(); }});
    }
};

template <class Args, class... Values>
void fireEvent(Values&&... values)
{
    Event<Args>(Args{std::forward<Values>(values)...}).fire();
}

// Constructs the event in the deferred call queue's arena and posts it.
template <class Args, class... Values>
void postEvent(Values&&... values)
{
    using E = Event<Args>;
    void* at = DeferredCallQueue::instance().allocate(sizeof(E), alignof(E));
    (new (at) E(Args{std::forward<Values>(values)...}))->post();
}

} // namespace kesto
