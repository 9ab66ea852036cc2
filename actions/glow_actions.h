#pragma once

#include "scene/script/object_ref.h"
#include "scene/script/sprite_set_ref.h"
#include "script/action.h"
#include "script/conditional_action.h"
#include "script/value_modifier.h"

#include <cstdint>

namespace kesto {

struct XmlElement;

// The glows of sprites: a sprite glows in its glow colour while that
// colour's alpha is not 0, drawn before its image at its glow size, either
// filled under the whole image (solid) or only outside it (outer). Each
// action works on every member of "sprite_set" when that is given, else on
// "sprite" (the context's own when empty); a target that does not resolve
// changes nothing.
namespace actions {

// "set_glow": the glow colour becomes "color" (transparent black when
// absent) and "size", in hundredths unless it multiplies or divides, is
// applied to the glow size ("1" when absent).
class SetGlow : public Action {
public:
    explicit SetGlow(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    ObjectRef sprite;
    SpriteSetRef members;
    std::uint32_t color;
    ValueModifier size;
};

// "set_solid_glow" (true), "set_outer_glow" (false): a filled or an outline
// glow.
class SetSolidOuterGlow : public Action {
public:
    SetSolidOuterGlow(const XmlElement* element, bool solid);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    bool solid;
    ObjectRef sprite;
    SpriteSetRef members;
};

// "if_has_glow": the true list when the sprite glows, or with a set when
// every member does (an empty set included). A target that does not
// resolve runs neither list.
class IfHasGlow : public ConditionalAction {
public:
    explicit IfHasGlow(const XmlElement* element);
    int run(Context* context, void** state) override;

    ObjectRef sprite;
    SpriteSetRef members;

protected:
    bool test(Context* context) override;

private:
    // Whether every target glows; false too when the target does not resolve.
    bool allGlow(const Context& context, bool& resolved) const;
};

} // namespace actions
} // namespace kesto
