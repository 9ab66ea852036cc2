#pragma once

namespace kesto {

// A scripted series of steps that advances one step at a time. Containers
// keep their sequences by name, and sequences are shared through SharedPtr.
class ActionSequence {};

} // namespace kesto
