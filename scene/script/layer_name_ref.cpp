/*
 * Splits a layer-qualified name at its first colon and finds the action sequence it means, with
 * the prefix deciding where the search takes place.
 */
#include "scene/script/layer_name_ref.h"

#include "scene/containers/sprite_container.h"
#include "scene/script/named_lookup.h"
#include "script/context.h"

namespace kesto {

void LayerNameRef::parse(const std::string& text)
{
    // For example "hud:intro" gives layer "hud" and name "intro", ":intro" gives a global "intro",
    // and "intro" has neither layer nor global flag. The layer is reset in the last two cases so
    // that parsing again leaves no old one behind.
    std::size_t colon = text.find(':');
    global = colon == 0;
    if (colon == std::string::npos || colon == 0)
        layer = LayerRef();
    else
        layer.parse(text.substr(0, colon));
    name.parse(colon == std::string::npos ? text : text.substr(colon + 1));
}

const SharedPtr<ActionSequence>& LayerNameRef::resolveSequence(const Context& context) const
{
    if (global)
        return findActionSequence(name.evaluate(context), nullptr);
    if (!layer.isEmpty()) {
        SpriteContainer* container = layer.resolve(context);
        // A layer that was named but not found ends the search; there is no fallback to the
        // context's container or to the cache.
        return container ? findActionSequenceInContainer(container, name.evaluate(context))
                         : SharedPtr<ActionSequence>::none();
    }
    if (context.container)
        return findActionSequence(name.evaluate(context), context.container);
    // Without a container to start from, only the cache is searched.
    return findActionSequenceInCache(name.evaluate(context));
}

} // namespace kesto
