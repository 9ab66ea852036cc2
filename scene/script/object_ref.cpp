#include "scene/script/object_ref.h"

#include "scene/containers/sprite_container.h"
#include "scene/input/cursor_cache.h"
#include "scene/input/pointer.h"
#include "scene/script/layer_ref.h"
#include "scene/sprites/sprite.h"
#include "scene/sprites/sprite_attachments.h"

namespace kesto {
namespace {

// The layer part is a layer path of its own, so it may take the path~name
// form; only then is it parsed again here.
bool isBindingPath(const NameExpression& layer)
{
    return layer.text().find('~') != std::string::npos;
}

// Follows the attachment steps from the object. A sprite binding on the way
// makes its container the one found; an attachment of any kind other than a
// sprite ends the path with nothing.
template <class Evaluate>
Sprite* followSteps(Sprite* object, SpriteContainer*& found, const std::vector<NameExpression>& steps,
                    Evaluate evaluate)
{
    for (const NameExpression& step : steps) {
        if (!object)
            return nullptr;
        object = boundSpriteOf(object->findAttached(evaluate(step)), &found);
    }
    return object;
}

// Whether the path names the context's own sprite: no layer, and no name or
// the root "(sprite)".
bool namesOwnSprite(const ObjectRef& path)
{
    return path.layer.isEmpty() && (path.name.isEmpty() || path.name.isRoot(kRootSprite));
}

} // namespace

ObjectRef::ObjectRef(const std::string& text, int expectedKind) : expectedKind(expectedKind)
{
    parse(text);
}

void ObjectRef::parse(const std::string& text)
{
    // The name ends at the first '~' after the ':', so that a layer part in
    // the path~name form keeps its own '~'.
    std::size_t colon = text.find(':');
    std::size_t nameStart = colon == std::string::npos ? 0 : colon + 1;
    layer.parse(colon == std::string::npos ? std::string() : text.substr(0, colon));
    std::size_t tilde = text.find('~', nameStart);
    name.parse(text.substr(nameStart, tilde - nameStart));
    steps.clear();
    while (tilde != std::string::npos) {
        std::size_t next = text.find('~', tilde + 1);
        steps.emplace_back(text.substr(tilde + 1, next - tilde - 1));
        tilde = next;
    }
}

Sprite* ObjectRef::resolve(const Context& context, SpriteContainer** outContainer) const
{
    SpriteContainer* found = nullptr;
    Sprite* object = nullptr;
    if (namesOwnSprite(*this)) {
        object = context.sprite;
        found = context.container;
    } else if (layer.isRoot(kRootCursor)) {
        if (!name.isEmpty())
            object = findCursorSprite(name.evaluate(context));
        else if (context.pointer)
            object = findCursorSprite(context.pointer->cursor.modeName());
    } else {
        found = isBindingPath(layer) ? LayerRef(layer.text()).resolve(context) : resolveLayerName(layer, context);
        if (found)
            object = found->findSprite(name.evaluate(context));
    }
    auto evaluate = [&context](const NameExpression& step) { return step.evaluate(context); };
    object = followSteps(object, found, steps, evaluate);
    if (outContainer)
        *outContainer = found;
    return object;
}

Sprite* ObjectRef::resolveTyped(const Context& context, SpriteContainer** outContainer) const
{
    Sprite* object = resolve(context, outContainer);
    if (!object || expectedKind == 0 || object->kindId() == expectedKind)
        return object;
    // Only a marker shows another sprite through its hit target.
    Sprite* shown = object->hitTarget;
    return shown && shown->kindId() == expectedKind ? shown : nullptr;
}

Sprite* ObjectRef::resolveInLayer(SpriteContainer* container, const std::string& spriteName) const
{
    auto expand = [container, &spriteName](const NameExpression& text) {
        return text.expand(container, spriteName, std::string());
    };
    SpriteContainer* found = nullptr;
    Sprite* object = nullptr;
    if (namesOwnSprite(*this)) {
        found = container;
        object = container ? container->findSprite(spriteName) : nullptr;
    } else if (layer.isRoot(kRootCursor)) {
        if (!name.isEmpty())
            object = findCursorSprite(expand(name));
    } else {
        found = isBindingPath(layer) ? LayerRef(layer.text()).resolveInLayer(container, spriteName)
                                     : resolveLayerNameInLayer(layer, container, spriteName);
        if (found)
            object = found->findSprite(expand(name));
    }
    return followSteps(object, found, steps, expand);
}

Context contextForObject(const ObjectRef& path, const Context& context)
{
    SpriteContainer* found = nullptr;
    Sprite* sprite = path.resolve(context, &found);
    return Context{found, sprite, context.pointer};
}

} // namespace kesto
