#pragma once

#include "core/shared_ptr.h"
#include "scene/script/layer_ref.h"
#include "scene/script/object_ref.h"
#include "script/context.h"
#include "script/name_expression.h"

#include <string>

namespace kesto {

class ActionSet;
class SpriteContainer;
struct XmlElement;

// The action set an attribute names, resolved each time its owner needs it:
//   name          searched from the context's container (or globally, when
//                 the owner allows it and the default-global switch is on)
//   :name         searched globally
//   layer:name    in that layer only; the layer is a full layer path
//   *path         the own action set of the sprite of the path
class ActionSetRef {
public:
    ActionSetRef() = default;
    ActionSetRef(const std::string& text, bool allowDefaultGlobal) { parse(text, allowDefaultGlobal); }

    void parse(const std::string& text, bool allowDefaultGlobal);
    bool isEmpty() const { return object.isEmpty() && layer.isEmpty() && name.isEmpty(); }

    // The set the reference names in the context; the shared empty pointer
    // when there is none.
    const SharedPtr<ActionSet>& resolve(const Context& context) const;
    // The same for owners without a context: names expand with the container
    // and the sprite name given, and the container stands in for the
    // context's.
    const SharedPtr<ActionSet>& resolveInLayer(SpriteContainer* container, const std::string& spriteName) const;

    // Whether bare names of owners that allow it are searched globally; off
    // until a system configuration's "actions" section says otherwise.
    static bool& defaultGlobal();
    // The "actions" section's "allow_default_global": references parsed
    // afterwards follow it. A root without the section changes nothing.
    static void readConfig(const XmlElement* root);
    // Connects readConfig to the system configuration.
    static void connectStartupHooks();

    ObjectRef object;
    LayerRef layer;
    NameExpression name;
    bool global = false;
};

} // namespace kesto
