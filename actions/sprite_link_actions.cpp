// What ties a sprite to others: the surrogate of its pointer input, its name
// in its container, the cursor modes that can pick it, and the layer it is
// drawn with.

#include "actions/sprite_property_actions.h"
#include "core/bool_attribute.h"
#include "core/xml_element.h"
#include "scene/containers/drawn_with_layer.h"
#include "scene/containers/sprite_container.h"
#include "scene/sprites/sprite.h"
#include "script/context.h"

namespace kesto::actions {

SetSurrogate::SetSurrogate(const XmlElement* element)
    : sprite(element->readText("sprite")), surrogateOf(element->readText("surrogate_of"))
{
}

int SetSurrogate::run(Context* context, void**)
{
    SpriteContainer* surrogateContainer = nullptr;
    Sprite* surrogate = surrogateOf.resolve(*context, &surrogateContainer);
    if (!surrogate)
        return kActionDone;
    Sprite* owner = sprite.resolve(*context);
    if (owner && owner != surrogate)
        owner->setSurrogate(surrogateContainer, surrogate);
    return kActionDone;
}

SetName::SetName(const XmlElement* element) : current(element->readText("current")), newName(element->readText("new"))
{
}

int SetName::run(Context* context, void**)
{
    SpriteContainer* container = nullptr;
    Sprite* target = current.resolve(*context, &container);
    if (target && container)
        container->renameSprite(newName.evaluate(*context), target);
    return kActionDone;
}

LimitToCursorMode::LimitToCursorMode(const XmlElement* element)
    : sprite(element->readText("sprite")), cursorMode(element->readText("cursor_mode"))
{
}

int LimitToCursorMode::run(Context* context, void**)
{
    if (Sprite* target = sprite.resolve(*context))
        target->cursorModeFilter = cursorMode.evaluate(*context);
    return kActionDone;
}

DrawWithLayer::DrawWithLayer(const XmlElement* element)
    : sprite(element->readText("sprite")), layer(element->readText("layer")),
      above(getBoolAttribute(element, "above", true))
{
}

int DrawWithLayer::run(Context* context, void**)
{
    SpriteContainer* own = nullptr;
    Sprite* target = sprite.resolve(*context, &own);
    if (!target)
        return kActionDone;
    // A layer that is not there takes the sprite back to its own container.
    SpriteContainer* with = layer.isEmpty() ? nullptr : layer.resolve(*context);
    if (with && !own)
        return kActionDone;
    setDrawWithLayer(target, own, with, above);
    return kActionDone;
}

} // namespace kesto::actions
