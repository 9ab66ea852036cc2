#include "scene/scene_elements.h"

#include "scene/actor_template.h"
#include "scene/character.h"
#include "scene/game_data_resources.h"
#include "scene/game_data_sections.h"
#include "scene/layer_sections.h"

namespace kesto {

void registerSceneElements()
{
    registerGameDataResources();
    registerActorTemplateResource();
    registerLayerSections();
    registerGameDataSections();
    registerCharacterProperties();
}

} // namespace kesto
