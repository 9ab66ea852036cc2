/*
 * Splits the text of a sprite set reference once and looks the set up in a context on demand.
 * parse records in bound which form it met, and resolve follows that flag.
 */
#include "scene/script/sprite_set_ref.h"

#include "scene/containers/sprite_container.h"
#include "scene/sprites/sprite.h"
#include "scene/sprites/sprite_attachments.h"

namespace kesto {

void SpriteSetRef::parse(const std::string& text)
{
    std::size_t tilde = text.find('~');
    std::size_t colon = text.find(':');
    bound = tilde != std::string::npos;
    layer = LayerRef();
    spritePath = ObjectRef();
    // The tilde wins over the colon: "a:b~c" gives the path "a:b" and the name "c", while "a:b"
    // gives layer "a" and name "b".
    if (bound) {
        spritePath.parse(text.substr(0, tilde));
        name.parse(text.substr(tilde + 1));
    } else if (colon != std::string::npos) {
        layer.parse(text.substr(0, colon));
        name.parse(text.substr(colon + 1));
    } else {
        name.parse(text);
    }
}

SpriteSet* SpriteSetRef::resolve(const Context& context, SpriteContainer** outContainer) const
{
    SpriteContainer* found = nullptr;
    SpriteSet* set = nullptr;
    if (bound) {
        if (Sprite* sprite = spritePath.resolve(context))
            set = spriteSetOf(sprite->findAttached(name.evaluate(context)), &found);
    } else {
        found = layer.resolve(context);
        set = found ? found->findSpriteSet(name.evaluate(context)) : nullptr;
    }
    // The layer form reports its container even when the set is missing; the binding form reports
    // one only along with a set.
    if (outContainer)
        *outContainer = set || !bound ? found : nullptr;
    return set;
}

} // namespace kesto
