/*
 * Decides which of three references an action works on and whether its object was found.
 * chooseTarget settles the kind from the reference texts and resolves only that one, so resolved()
 * needs to check just the pointer that belongs to the kind.
 */
#include "actions/action_target.h"

#include "script/context.h"

namespace kesto {

bool ActionTarget::resolved() const
{
    switch (kind) {
    case TargetKind::Layer:
        return layer != nullptr;
    case TargetKind::SpriteSet:
        return set != nullptr;
    case TargetKind::Sprite:
        return sprite != nullptr;
    }
    return false;
}

ActionTarget chooseTarget(const Context& context, const LayerRef* layer, const SpriteSetRef* spriteSet,
                          const ObjectRef& sprite)
{
    ActionTarget target;
    // A null reference and one with empty text are passed over alike.
    if (layer && !layer->isEmpty()) {
        target.kind = TargetKind::Layer;
        target.layer = layer->resolve(context);
    } else if (spriteSet && !spriteSet->isEmpty()) {
        target.kind = TargetKind::SpriteSet;
        target.set = spriteSet->resolve(context);
    } else {
        target.kind = TargetKind::Sprite;
        target.sprite = sprite.resolve(context, &target.spriteContainer);
    }
    return target;
}

} // namespace kesto
