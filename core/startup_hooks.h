#pragma once

#include "core/event.h"

namespace kesto {

// Listeners that live for the whole process: configuration readers and
// writers, shutdown clean-ups, and scene, script and platform listeners.
// Each unit that owns such listeners exposes one function that connects them
// with connectForProcess; the application calls those functions in one fixed
// order at start-up (app/startup.h), and the listeners of one event run in
// that order.
template <class Args>
void connectForProcess(Listener<Args> listener);

// Disconnects every listener connected with connectForProcess, newest first.
void disconnectStartupHooks();

namespace detail {
void rememberStartupConnection(void (*disconnect)(int), int id);
}

template <class Args>
void connectForProcess(Listener<Args> listener)
{
    detail::rememberStartupConnection(&Event<Args>::disconnect, Event<Args>::connect(std::move(listener)));
}

} // namespace kesto
