/*
 * Binds the element names of the fades, transform_item and delay to their factories, and holds the
 * constructor that reads the attributes shared by the SpriteFade classes.
 */
#include "actions/delay_action.h"
#include "actions/fade_actions.h"
#include "actions/timed_action.h"
#include "actions/transform_item.h"
#include "core/xml_element.h"
#include "script/action_registry.h"

namespace kesto::actions {

// The subclass supplies the inverse for a zero duration, which decides where such a fade ends:
// with -1, start finishes it at once, while an infinite inverse leaves the ending to step.
SpriteFade::SpriteFade(const XmlElement* element, bool acceptsSet, float zeroInverse)
    : LatentAction(element), sprite(element->readText("sprite")), members(readMembers(*element, acceptsSet)),
      inverseDuration(readInverseDuration(*element, zeroInverse)), easing(readTimedEasing(*element))
{
}

} // namespace kesto::actions

namespace kesto {

void registerFadeActions()
{
    using namespace actions;
    registerAction("fade_scale", createFromElement<FadeScale>);
    registerAction("fade_glow", createFromElement<FadeGlow>);
    registerAction("fade_color", createFromElement<FadeColor>);
    registerAction("fade_attribute", createFromElement<FadeAttribute>);
    registerAction("fade_aspect", createFromElement<FadeAspect>);
    // FadeAlpha serves two names, and the flag picks the direction of the fade.
    registerAction("fade_alpha", [](const XmlElement* element) -> Action* { return new FadeAlpha(element, false); });
    registerAction("fade_from_alpha",
                   [](const XmlElement* element) -> Action* { return new FadeAlpha(element, true); });
    registerAction("fade_flipbook_rate", createFromElement<FadeFlipbookRate>);
    registerAction("transform_item", createFromElement<TransformItem>);
    registerAction("delay", createFromElement<Delay>);
}

} // namespace kesto
