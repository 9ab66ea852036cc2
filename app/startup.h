#pragma once

namespace kesto {

// Registers every name of the engine (actions, element types and the other
// named kinds), one function per subsystem, in one fixed order: ids and the
// order of readers follow registration order. Runs once, before anything
// else of the engine.
void registerNames();

// Connects the process-lifetime listeners of every unit (connectForProcess)
// in one fixed order; the listeners of one event run in that order, so the
// order is behaviour (which configuration reader runs first, which clean-up
// runs last).
void connectStartupHooks();

} // namespace kesto
