#pragma once

#include <string>
#include <string_view>

namespace kesto {

// An action that answers kActionJump leaves the name of the label to jump to
// in its state slot, as a text of its own that the run loop frees.
void setJumpLabel(void** state, std::string_view label);
const std::string& jumpLabel(void* state);
void freeJumpLabel(void** state);

} // namespace kesto
