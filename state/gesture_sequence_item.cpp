#include "state/gesture_sequence_item.h"

#include "core/element_registries.h"
#include "core/element_registry.h"
#include "core/xml_element.h"
#include "scene/input/gesture_sequence.h"

namespace kesto {
namespace {

// The definition stays in the slot, so a second call builds nothing twice.
bool beginGestureSequence(const XmlElement* element, SpriteContainer*, DocumentLoader*, void** userData)
{
    if (!*userData)
        *userData = loadGestureSequence(*element);
    return false;
}

} // namespace

void registerGestureSequenceItem()
{
    ElementRegistry::registerElement("gesture_sequence", resourceItemRegistry(), beginGestureSequence, nullptr,
                                     true);
}

} // namespace kesto
