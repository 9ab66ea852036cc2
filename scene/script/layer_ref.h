#pragma once

#include "scene/script/object_ref.h"
#include "script/name_expression.h"

#include <string>

namespace kesto {

struct Context;
class SpriteContainer;

// A path to a container: a layer name expression, or path~name for the
// container bound under that name on the sprite of the path.
class LayerRef {
public:
    LayerRef() = default;
    explicit LayerRef(const std::string& text) { parse(text); }

    void parse(const std::string& text);
    bool isEmpty() const { return object.isEmpty() && name.isEmpty(); }

    // Null when nothing of that name or path exists.
    SpriteContainer* resolve(const Context& context) const;
    // Looks only at the layer name: roots expand with the container and the
    // sprite name given, and an empty cursor name.
    SpriteContainer* resolveInLayer(SpriteContainer* container, const std::string& spriteName) const;

    ObjectRef object;
    NameExpression name;
};

// The container a layer name stands for in the context: the context's own
// for an empty name or "(layer)", the stack's for the other container roots,
// the container named like the context's sprite for "(sprite)", else the
// container of the evaluated name.
SpriteContainer* resolveLayerName(const NameExpression& name, const Context& context);
// The same without a context: the given container for an empty name or
// "(layer)", the container named like the given sprite name for "(sprite)",
// and the container of the expanded name for the other texts, "(level)" among
// them.
SpriteContainer* resolveLayerNameInLayer(const NameExpression& name, SpriteContainer* container,
                                         const std::string& spriteName);

} // namespace kesto
