#pragma once

namespace kesto {

// Binds pointer and gesture events to action lists. Containers keep their
// sets by name, and sets are shared through SharedPtr.
class ActionSet {};

} // namespace kesto
