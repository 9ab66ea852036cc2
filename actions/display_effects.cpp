/*
 * Binds the script names for display captures, glows, transformers and the tests on them to
 * factories that build each action from its XML element. No element is read until a factory is
 * called with one.
 */
#include "actions/display_effects.h"

#include "actions/display_capture_actions.h"
#include "actions/glow_actions.h"
#include "actions/transformer_actions.h"
#include "script/action_registry.h"

namespace kesto {

void registerDisplayEffectActions()
{
    using namespace actions;
    registerAction("clear_region", createFromElement<ClearRegion>);
    registerAction("capture_display", createFromElement<CaptureDisplay>);
    // Both glow names build SetSolidOuterGlow and differ only in its flag; the lambdas supply that
    // second constructor argument.
    registerAction("set_solid_glow",
                   [](const XmlElement* element) -> Action* { return new SetSolidOuterGlow(element, true); });
    registerAction("set_outer_glow",
                   [](const XmlElement* element) -> Action* { return new SetSolidOuterGlow(element, false); });
    registerAction("set_glow", createFromElement<SetGlow>);
    registerAction("attach_transformer", createFromElement<AttachTransformer>);
    registerAction("if_has_glow", createFromElement<IfHasGlow>);
    registerAction("if_has_transformation", createFromElement<IfHasTransformation>);
}

} // namespace kesto
