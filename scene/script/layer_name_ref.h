#pragma once

#include "core/shared_ptr.h"
#include "scene/script/layer_ref.h"
#include "script/name_expression.h"

#include <string>

namespace kesto {

class ActionSequence;
struct Context;

// A layer-qualified name, written layer:name, :name (searched globally) or
// name (searched from the context's container).
class LayerNameRef {
public:
    void parse(const std::string& text);
    // The sequence the name gives; the shared empty pointer when none.
    const SharedPtr<ActionSequence>& resolveSequence(const Context& context) const;

    LayerRef layer;
    NameExpression name;
    bool global = false;
};

} // namespace kesto
