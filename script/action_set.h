#pragma once

namespace kesto {

// Binds pointer and gesture events to action lists. Containers, sprites and
// pointers share sets through SharedPtr; the entries come with the pointer
// events that feed them.
class ActionSet {};

} // namespace kesto
