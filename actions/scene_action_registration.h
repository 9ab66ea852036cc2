#pragma once

namespace kesto {

// Registers the action names of the scene and system actions. Each action
// unit exposes one registration function; this calls them in one fixed
// order, after the script engine's own actions.
void registerSceneActions();

} // namespace kesto
