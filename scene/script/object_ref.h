#pragma once

#include "script/context.h"
#include "script/name_expression.h"

#include <string>
#include <vector>

namespace kesto {

class Sprite;
class SpriteContainer;

// A path to a sprite, written [layer:]name[~step~step...]: an optional layer
// part, the sprite's name in that container, and the names of attachments to
// follow from there. Names stay unevaluated until the path is resolved.
class ObjectRef {
public:
    ObjectRef() = default;
    // expectedKind is a sprite-kind id; 0 accepts any kind.
    explicit ObjectRef(const std::string& text, int expectedKind = 0);

    void parse(const std::string& text);
    bool isEmpty() const { return layer.isEmpty() && name.isEmpty() && steps.empty(); }

    // The sprite the path names in the context; null when anything on the way
    // is missing. outContainer, when given, receives the container the sprite
    // was found through (a binding on the way gives its own container).
    Sprite* resolve(const Context& context, SpriteContainer** outContainer = nullptr) const;
    // resolve, then the kind test: a sprite of another kind still passes
    // through the sprite it shows when that has the expected kind.
    Sprite* resolveTyped(const Context& context, SpriteContainer** outContainer = nullptr) const;
    // Resolution for owners that hold a container and a sprite name instead
    // of a context: roots expand with those and an empty cursor name.
    Sprite* resolveInLayer(SpriteContainer* container, const std::string& spriteName) const;

    NameExpression layer;
    std::vector<NameExpression> steps;
    NameExpression name;
    int expectedKind = 0;
};

// A context of the container and sprite the path finds, with the same pointer.
Context contextForObject(const ObjectRef& path, const Context& context);

} // namespace kesto
