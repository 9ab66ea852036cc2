/*
 * Gathers the registrations of the scene's element types in one function, so that their order is
 * fixed in a single place.
 */
#include "scene/containers/scene_elements.h"

#include "scene/characters/actor_template.h"
#include "scene/characters/character.h"
#include "scene/containers/game_data_resources.h"
#include "scene/containers/game_data_sections.h"
#include "scene/containers/layer_sections.h"
#include "scene/filters/item_transformer.h"

namespace kesto {

void registerSceneElements()
{
    registerGameDataResources();
    registerActorTemplateResource();
    // A further resource type has to be registered before this call to keep the transformers last.
    registerTransformerResource();
    registerLayerSections();
    registerGameDataSections();
    registerCharacterProperties();
}

} // namespace kesto
