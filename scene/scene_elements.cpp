/*
 * Registers the scene's element types by calling one function per group; the sequence of these
 * calls is itself the registration order, so keep it.
 */
#include "scene/scene_elements.h"

#include "scene/actor_template.h"
#include "scene/character.h"
#include "scene/game_data_resources.h"
#include "scene/game_data_sections.h"
#include "scene/item_transformer.h"
#include "scene/layer_sections.h"

namespace kesto {

void registerSceneElements()
{
    registerGameDataResources();
    registerActorTemplateResource();
    registerTransformerResource();
    registerLayerSections();
    registerGameDataSections();
    registerCharacterProperties();
}

} // namespace kesto
