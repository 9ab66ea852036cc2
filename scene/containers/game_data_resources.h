#pragma once

namespace kesto {

// The resources any container's document may hold, into the base registry
// in their order: "if", "sprite", "action_list", "action_set",
// "action_sequence", "start_actions". (The audio, emitter, actor-template and
// transformer resources join the same registry from their own units.)
void registerGameDataResources();

} // namespace kesto
