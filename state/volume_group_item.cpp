#include "state/volume_group_item.h"

#include "core/element_registries.h"
#include "core/element_registry.h"
#include "core/xml_element.h"
#include "platform/audio/volume_group.h"

namespace kesto {
namespace {

// Keeps nothing in the slot: a second call finds the group made already.
bool beginVolumeGroup(const XmlElement* element, SpriteContainer*, DocumentLoader*, void**)
{
    ensureVolumeGroup(element->readText("name"));
    return false;
}

} // namespace

void registerVolumeGroupItem()
{
    ElementRegistry::registerElement("volume_group", resourceItemRegistry(), beginVolumeGroup, nullptr, false);
}

} // namespace kesto
