/*
 * Turns the text of a pointer or character attribute into the object it names in the given
 * context. Empty text and the reserved roots are tested on the expression itself; other text is
 * evaluated and looked up by name or pattern.
 */
#include "scene/script/scene_object_refs.h"

#include "scene/characters/character.h"
#include "scene/containers/layer_stack.h"
#include "scene/input/pointer.h"
#include "scene/sprites/sprite.h"
#include "script/context.h"
#include "script/name_expression.h"

namespace kesto {

Pointer* resolvePointer(const NameExpression& text, const Context& context)
{
    if (text.isEmpty())
        return context.pointer;
    return findPointerInList(text.evaluate(context));
}

Character* resolveCharacter(const NameExpression& text, const Context& context)
{
    if (text.isEmpty() || text.isRoot(kRootLayer))
        return context.container ? findCharacter(context.container->name) : nullptr;
    if (text.isRoot(kRootSprite))
        return context.sprite ? findCharacter(context.sprite->name) : nullptr;
    SpriteContainer* container = nullptr;
    if (text.isRoot(kRootTop))
        container = LayerStack::top();
    else if (text.isRoot(kRootBottom))
        container = LayerStack::bottom();
    else if (text.isRoot(kRootLevel))
        container = LayerStack::state().levelLayer;
    else
        return findCharacter(text.evaluate(context));
    // The stack may give a container that is no character, so its kind is tested before the
    // downcast.
    return isCharacter(container) ? static_cast<Character*>(container) : nullptr;
}

} // namespace kesto
