#pragma once

#include "scene/script/object_ref.h"
#include "script/action.h"
#include "script/conditional_action.h"
#include "script/name_expression.h"

namespace kesto {

struct XmlElement;

// Item transformers on sprites: a sprite that carries a transformer
// processes items by its rules; the first transformer attached answers.
namespace actions {

// "attach_transformer": hangs the transformer named "transformer" on the
// sprite "sprite" (the context's own when empty) under the name "name".
// Earlier attachments stay; nothing for an unknown transformer.
class AttachTransformer : public Action {
public:
    explicit AttachTransformer(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    ObjectRef sprite;
    NameExpression transformer;
    NameExpression name;
};

// "if_has_transformation": the true list when the transformer carried by
// "transformer" (a sprite; the context's own when empty) has a rule for the
// item "sprite" (the context's own when empty). When either does not
// resolve neither list runs.
class IfHasTransformation : public ConditionalAction {
public:
    explicit IfHasTransformation(const XmlElement* element);
    int run(Context* context, void** state) override;

    ObjectRef item;
    ObjectRef carrier;

protected:
    bool test(Context* context) override;
};

} // namespace actions
} // namespace kesto
