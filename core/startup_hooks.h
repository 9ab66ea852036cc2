#pragma once

#include "core/event.h"

namespace kesto {

// Registers every name of the engine (actions, element types and the other
// named kinds), one function per subsystem, in one fixed order: ids and the
// order of readers follow registration order. Runs once, before anything
// else of the engine.
void registerNames();

// Listeners that live for the whole process: configuration readers and
// writers, shutdown clean-ups, and scene, script and platform listeners.
//
// Each unit that owns such listeners exposes one function that connects them
// with connectForProcess. connectStartupHooks calls those functions in one
// fixed order; the listeners of one event run in that order, so the order is
// behaviour (which configuration reader runs first, which clean-up runs last).
void connectStartupHooks();
// Disconnects every start-up listener, newest first.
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
