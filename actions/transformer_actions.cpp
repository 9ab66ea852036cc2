/*
 * Connects scripts with item transformers: one action attaches a transformer to a sprite, and a
 * conditional action asks whether a carrier's attachments have a rule for an item.
 */
#include "actions/transformer_actions.h"

#include "core/xml_element.h"
#include "scene/filters/item_transformer.h"
#include "scene/filters/transformer_attachment.h"
#include "scene/sprites/sprite.h"

namespace kesto::actions {

AttachTransformer::AttachTransformer(const XmlElement* element)
    : sprite(element->readText("sprite")), transformer(element->readText("transformer")),
      name(element->readText("name"))
{
}

int AttachTransformer::run(Context* context, void**)
{
    Sprite* target = sprite.resolve(*context);
    if (target)
        attachTransformer(target, findTransformer(transformer.evaluate(*context)), name.evaluate(*context));
    return kActionDone;
}

IfHasTransformation::IfHasTransformation(const XmlElement* element)
    : ConditionalAction(element), item(element->readText("sprite")), carrier(element->readText("transformer"))
{
}

int IfHasTransformation::run(Context* context, void** state)
{
    // Sprites are checked here only while there is no state yet, so a run already under way goes
    // on even if one of them no longer resolves. Without this check an unresolved sprite would
    // make test return false, which is not the same as running neither list.
    if (!*state && (!item.resolve(*context) || !carrier.resolve(*context)))
        return kActionDone;
    return ConditionalAction::run(context, state);
}

bool IfHasTransformation::test(Context* context)
{
    Sprite* target = item.resolve(*context);
    Sprite* holder = carrier.resolve(*context);
    return target && holder && hasTransformation(holder->attached, target);
}

} // namespace kesto::actions
