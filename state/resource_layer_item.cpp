#include "state/resource_layer_item.h"

#include "core/element_registries.h"
#include "core/element_registry.h"
#include "core/xml_element.h"
#include "scene/containers/layer_stack.h"
#include "scene/containers/resource_layer.h"
#include "script/name_expression.h"

namespace kesto {
namespace {

// The "resource" text names the layer, its roots standing for objects of the
// container being loaded.
bool beginResourceLayer(const XmlElement* element, SpriteContainer* container, DocumentLoader*, void** userData)
{
    if (!*userData) {
        const char* resource = element->findAttribute("resource");
        *userData = createResourceLayer(NameExpression(resource ? resource : "").expand(container, "", ""));
    }
    return static_cast<ResourceLayer*>(*userData)->loadStep();
}

// At exit the resource layer may already have been destroyed (and unloaded)
// before the document that made it.
void endResourceLayer(const XmlElement*, SpriteContainer*, DocumentLoader*, void* userData)
{
    auto* layer = static_cast<ResourceLayer*>(userData);
    if (layer && LayerStack::isResident(layer))
        layer->unload();
}

} // namespace

void registerResourceLayerItem()
{
    ElementRegistry::registerElement("resource_layer", resourceItemRegistry(), beginResourceLayer, endResourceLayer,
                                     true);
}

} // namespace kesto
