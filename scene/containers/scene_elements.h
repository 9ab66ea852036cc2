#pragma once

namespace kesto {

// The element types of the scene's documents, in their order: the resources
// of every container (the actor templates, then the transformers, last), the
// layer sections, the game-data sections, the properties of characters.
void registerSceneElements();

} // namespace kesto
