/*
 * Hands out a new sequence on every call; both arguments are ignored.
 */
#include "script/action_sequence.h"

namespace kesto {

SharedPtr<ActionSequence> ActionSequence::create(const XmlElement*, SpriteContainer*)
{
    return SharedPtr<ActionSequence>(new ActionSequence());
}

} // namespace kesto
