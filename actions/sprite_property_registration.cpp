/*
 * Ties each script name of a sprite property action to a function that builds the action from its
 * XML element, so an action class can be reached through this table only under the names given
 * here.
 */
#include "actions/sprite_property_actions.h"
#include "script/action_registry.h"

namespace kesto {

void registerSpritePropertyActions()
{
    using namespace actions;
    registerAction("hide_set", createFromElement<HideSet>);
    registerAction("show_set", createFromElement<ShowSet>);
    registerAction("disable_set", createFromElement<DisableSet>);
    registerAction("enable_set", createFromElement<EnableSet>);
    // Hiding and showing share one class, and its constructor takes a flag besides the element.
    // Each name therefore has its own lambda to fix that flag, where the other actions use
    // createFromElement.
    registerAction("hide_all_sprites",
                   [](const XmlElement* element) -> Action* { return new ShowHideAllSprites(element, false); });
    registerAction("show_all_sprites",
                   [](const XmlElement* element) -> Action* { return new ShowHideAllSprites(element, true); });
    registerAction("set_surrogate", createFromElement<SetSurrogate>);
    registerAction("set_scale_to_bounds", createFromElement<SetScaleToBounds>);
    registerAction("set_scale", createFromElement<SetScale>);
    registerAction("set_name", createFromElement<SetName>);
    registerAction("set_draggable", createFromElement<SetDraggable>);
    registerAction("set_color", createFromElement<SetColor>);
    registerAction("set_aspect", createFromElement<SetAspect>);
    registerAction("set_angle", createFromElement<SetAngle>);
    registerAction("set_alpha", createFromElement<SetAlpha>);
    registerAction("limit_to_cursor_mode", createFromElement<LimitToCursorMode>);
    registerAction("draw_with_layer", createFromElement<DrawWithLayer>);
}

} // namespace kesto
