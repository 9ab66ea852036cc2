/*
 * Lets scripts choose which flipbook shows a solve count and which list runs at solve checks. The
 * presence of a layer and the secondary flag together select where SetSolveDisplay writes. Both
 * actions resolve their references on each run and finish at once, without using the state slot.
 */
#include "scene/script/solve_display_actions.h"

#include "core/bool_attribute.h"
#include "core/xml_element.h"
#include "scene/containers/layer_stack.h"
#include "scene/containers/solve_check_list.h"
#include "scene/containers/sprite_container.h"
#include "scene/sprites/flipbook_sprite.h"
#include "script/action_registry.h"

namespace kesto::actions {

SetSolveDisplay::SetSolveDisplay(const XmlElement* element)
    : layer_(element->readText("layer")),
      flipbook_(element->readText("flipbook"), FlipbookSprite::registeredKindId()),
      solveState_(element->readText("solve_state")),
      secondary_(getBoolAttribute(element, "secondary", false)),
      showAll_(getBoolAttribute(element, "show_all", false))
{
}

int SetSolveDisplay::run(Context* context, void**)
{
    // A null display is not an error here: it is passed on like any other and clears the chosen
    // target.
    Sprite* display = flipbook_.isEmpty() ? nullptr : flipbook_.resolveTyped(*context);
    if (layer_.isEmpty()) {
        // Display and flag are written as a pair to the same target. With secondary and show_all
        // both true, blockDisplay gets the sprite and blockDisplayFromZero gets true.
        LayerStack::State& stack = LayerStack::state();
        (secondary_ ? stack.blockDisplay : stack.solveDisplay) = display;
        (secondary_ ? stack.blockDisplayFromZero : stack.solveDisplayFromZero) = showAll_;
        return kActionDone;
    }
    // A layer that is named but not found ends the action; it does not fall back to the stack-wide
    // display.
    SpriteContainer* container = layer_.resolve(*context);
    if (!container)
        return kActionDone;
    // The solve state name matters only in this branch, so it is evaluated only here.
    if (secondary_) {
        container->setSecondaryDisplay(display, showAll_, solveState_.evaluate(*context));
        return kActionDone;
    }
    container->solveDisplay = display;
    container->solveDisplayFromZero = showAll_;
    return kActionDone;
}

SetSolveActions::SetSolveActions(const XmlElement* element) : actionList_(element->readText("action_list"), false) {}

int SetSolveActions::run(Context* context, void**)
{
    setSolveActions(actionList_.resolveUnlessEmpty(*context));
    return kActionDone;
}

} // namespace kesto::actions

namespace kesto {

void registerSolveDisplayActions()
{
    registerAction("set_solve_actions", createFromElement<actions::SetSolveActions>);
    registerAction("set_solve_display", createFromElement<actions::SetSolveDisplay>);
}

} // namespace kesto
