#pragma once

#include "scene/script/layer_ref.h"
#include "scene/script/object_ref.h"
#include "script/context.h"
#include "script/name_expression.h"

#include <string>

namespace kesto {

class SpriteContainer;
class SpriteSet;

// The sprite set an attribute names, resolved each time its owner needs it:
//   name          a set of the context's container (no other is searched)
//   layer:name    a set of that layer
//   path~name     the set bound under that name on the sprite of the path
class SpriteSetRef {
public:
    SpriteSetRef() = default;
    explicit SpriteSetRef(const std::string& text) { parse(text); }

    void parse(const std::string& text);
    // The sprite path of the binding form is not looked at.
    bool isEmpty() const { return name.isEmpty() && layer.isEmpty(); }

    // The set, or null. outContainer, when given, receives the container the
    // set was looked for in, or the binding's own container; null when there
    // is no such container or no binding.
    SpriteSet* resolve(const Context& context, SpriteContainer** outContainer = nullptr) const;

    NameExpression name;
    LayerRef layer;
    ObjectRef spritePath;
    bool bound = false;
};

} // namespace kesto
