/*
 * Creates sets without entries, so an event offered to one is reported as not handled.
 */
#include "script/action_set.h"

namespace kesto {

SharedPtr<ActionSet> ActionSet::create(const XmlElement*, const Context*)
{
    return SharedPtr<ActionSet>(new ActionSet());
}

bool ActionSet::handleEvent(const std::string&, const GesturePattern*, const Context*, unsigned, unsigned)
{
    return false;
}

} // namespace kesto
