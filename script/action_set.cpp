#include "script/action_set.h"

namespace kesto {

bool ActionSet::handleEvent(const std::string&, const GesturePattern*, const Context*, unsigned, unsigned)
{
    return false;
}

} // namespace kesto
