/*
 * Turns the text of a layer path into a container, either through the layer stack or through what
 * is attached to a sprite. Parsing splits the text once, and resolving then picks the route by
 * whether there is a sprite path. Plain names go through a fixed order of special roots before
 * they are looked up as ordinary names. That order exists twice, with a context and without one,
 * and the two differ on purpose for some roots.
 */
#include "scene/script/layer_ref.h"

#include "scene/containers/layer_stack.h"
#include "scene/containers/sprite_container.h"
#include "scene/sprites/sprite.h"
#include "scene/sprites/sprite_attachments.h"
#include "script/context.h"

namespace kesto {
namespace {

// The roots that name a place in the layer stack relative to a container.
bool isStackRoot(const NameExpression& name, const SpriteContainer* container, SpriteContainer*& result)
{
    // The return value says whether the name was such a root, not whether a container was found.
    // Callers must return the result even when it is null, or the root would be looked up as an
    // ordinary name.
    if (name.isRoot(kRootParent))
        result = LayerStack::below(container);
    else if (name.isRoot(kRootTop))
        result = LayerStack::top();
    else if (name.isRoot(kRootBottom))
        result = LayerStack::bottom();
    else
        return false;
    return true;
}

} // namespace

void LayerRef::parse(const std::string& text)
{
    // The first tilde splits the text: "door~panel" gives the sprite path "door" and the bound
    // name "panel". Without one, the object is reset so that an earlier path does not linger.
    std::size_t tilde = text.find('~');
    if (tilde == std::string::npos) {
        object = ObjectRef();
        name.parse(text);
        return;
    }
    object.parse(text.substr(0, tilde));
    name.parse(text.substr(tilde + 1));
}

SpriteContainer* LayerRef::resolve(const Context& context) const
{
    if (object.isEmpty())
        return resolveLayerName(name, context);
    Sprite* sprite = object.resolve(context);
    // Here the name is what the container is bound under on the sprite, so the special roots of
    // layer names are not consulted. A path that finds no sprite gives null.
    return sprite ? layerOf(sprite->findAttached(name.evaluate(context))) : nullptr;
}

SpriteContainer* LayerRef::resolveInLayer(SpriteContainer* container, const std::string& spriteName) const
{
    return resolveLayerNameInLayer(name, container, spriteName);
}

SpriteContainer* resolveLayerName(const NameExpression& name, const Context& context)
{
    if (name.isEmpty() || name.isRoot(kRootLayer))
        return context.container;
    SpriteContainer* result = nullptr;
    if (isStackRoot(name, context.container, result))
        return result;
    if (name.isRoot(kRootLevel))
        return LayerStack::state().levelLayer;
    // Without a sprite in the context there is no name to look up, so the result is null.
    if (name.isRoot(kRootSprite))
        return context.sprite ? LayerStack::findByName(context.sprite->name) : nullptr;
    return LayerStack::findByName(name.evaluate(context));
}

SpriteContainer* resolveLayerNameInLayer(const NameExpression& name, SpriteContainer* container,
                                         const std::string& spriteName)
{
    if (name.isEmpty() || name.isRoot(kRootLayer))
        return container;
    SpriteContainer* result = nullptr;
    if (isStackRoot(name, container, result))
        return result;
    // Only the sprite's name is needed here, so this works for callers that have no sprite object
    // at hand.
    if (name.isRoot(kRootSprite))
        return LayerStack::findByName(spriteName);
    return LayerStack::findByName(name.expand(container, spriteName, std::string()));
}

} // namespace kesto
