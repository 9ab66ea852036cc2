/*
 * Keeps a jump's label as a heap string owned by the state slot until freeJumpLabel deletes it.
 */
#include "script/jump_label.h"

namespace kesto {

void setJumpLabel(void** state, std::string_view label)
{
    *state = new std::string(label);
}

const std::string& jumpLabel(void* state)
{
    return *static_cast<std::string*>(state);
}

void freeJumpLabel(void** state)
{
    // Deleting null does nothing, so an empty slot may be passed.
    delete static_cast<std::string*>(*state);
    *state = nullptr;
}

} // namespace kesto
