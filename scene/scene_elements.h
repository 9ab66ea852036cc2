#pragma once

namespace kesto {

// The element types of the scene's documents, in their order: the resources
// of every container (the transformers last), the layer sections, the
// game-data sections.
void registerSceneElements();

} // namespace kesto
