#pragma once

#include "core/shared_ptr.h"
#include "scene/script/layer_ref.h"
#include "scene/script/object_ref.h"
#include "script/context.h"
#include "script/name_expression.h"

#include <string>

namespace kesto {

class ActionList;
class SpriteContainer;
struct XmlElement;

// The action list an attribute names, resolved each time its owner needs it:
//   name          searched from the context's container (or globally, when
//                 the owner allows it and the default-global switch is on)
//   :name         searched globally
//   layer:name    in that layer only
//   path~name     the list bound under that name on the sprite of the path
//                 ("(sprite)" when the path is empty)
class ActionListRef {
public:
    ActionListRef() = default;
    ActionListRef(const std::string& text, bool allowDefaultGlobal) { parse(text, allowDefaultGlobal); }

    void parse(const std::string& text, bool allowDefaultGlobal);
    // The path of the path~name form is not looked at.
    bool isEmpty() const { return name.isEmpty() && layer.isEmpty(); }

    // The list the reference names in the context; the shared empty pointer
    // when there is none.
    const SharedPtr<ActionList>& resolve(const Context& context) const;
    // The same for owners without a context: names expand with the container
    // and the sprite name given, and the container stands in for the
    // context's.
    const SharedPtr<ActionList>& resolveInLayer(SpriteContainer* container, const std::string& spriteName) const;
    // resolve for a reference that is not empty; an empty one names no list,
    // not even one of an empty name.
    const SharedPtr<ActionList>& resolveUnlessEmpty(const Context& context) const;

    // Whether bare names of owners that allow it are searched globally; off
    // until a system configuration's "actions" section says otherwise.
    static bool& defaultGlobal();
    // The "actions" section's "allow_default_global": references parsed
    // afterwards follow it. A root without the section changes nothing.
    static void readConfig(const XmlElement* root);
    // Connects readConfig to the system configuration.
    static void connectStartupHooks();

    LayerRef layer;
    ObjectRef object;
    NameExpression name;
    bool global = false;
};

// The "actions" section of a configuration root sets a default-global switch
// to whether its "allow_default_global" is on; a root without the section
// changes nothing.
void readDefaultGlobal(const XmlElement* root, bool& defaultGlobal);

// Resolves the reference in one context and starts the list as a top-level
// run in another, without owner or callback. False, starting nothing, when
// the reference is empty or names no list; true otherwise, whether the list
// ended at once or goes on.
bool runReferencedActionList(const ActionListRef& reference, const Context& resolveIn, const Context& runIn);

} // namespace kesto
