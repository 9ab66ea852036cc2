#pragma once

namespace kesto {

// A scripted series of steps that advances one step at a time. Containers
// keep sequences by name through SharedPtr; the steps and the running
// instances come with the sequence actions.
class ActionSequence {};

} // namespace kesto
