/*
 * Maps element names to creator functions and builds sprites through them. A kind has to be
 * registered before createSprite can find it.
 */
#include "scene/sprites/sprite_kind_registry.h"

#include "core/registration_manifest.h"
#include "core/xml_element.h"
#include "scene/sprites/region_sprite.h"
#include "scene/sprites/sprite.h"

namespace kesto {

std::map<std::string, SpriteCreator, std::less<>>& spriteKindRegistry()
{
    // Local to the function so that it exists even for a registration that runs during static
    // initialisation.
    static std::map<std::string, SpriteCreator, std::less<>> registry;
    return registry;
}

int registerSpriteKind(const std::string& kindName, SpriteCreator creator)
{
    static int lastId = 300;
    // Replacing a creator still uses up an id: registering one name twice at the start returns
    // 301, then 302.
    spriteKindRegistry()[kindName] = creator;
    recordRegistration("sprite kind", kindName);
    return ++lastId;
}

Sprite* createSprite(SpriteContainer* container, const std::string& folder, const std::string& name, Clock* clock,
                     const XmlElement* element)
{
    if (!element || !element->name)
        return nullptr;
    auto& registry = spriteKindRegistry();
    auto entry = registry.find(element->name);
    if (entry == registry.end() || !entry->second)
        return nullptr;
    Sprite* sprite = entry->second(container, folder, element, clock);
    if (sprite)
        sprite->setName(name);
    return sprite;
}

} // namespace kesto
