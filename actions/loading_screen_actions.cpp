/*
 * Puts up a loading screen and takes it down for scripts, in both cases by posting an event that
 * changes the topmost layer later.
 */
#include "actions/loading_screen_actions.h"

#include "core/event.h"
#include "core/xml_element.h"
#include "scene/containers/layer_events.h"
#include "scene/containers/layer_stack.h"
#include "scene/containers/sprite_container.h"
#include "script/action_registry.h"

#include <string>

namespace kesto::actions {

SetLoadingScreen::SetLoadingScreen(const XmlElement* element)
    : screen_(element->readText("screen")), actionList_(element->readText("action_list"))
{
}

int SetLoadingScreen::run(Context* context, void**)
{
    std::string actionList = actionList_.evaluate(*context);
    // Tested before the call because the order in which arguments are evaluated is not fixed:
    // inside it, the string could already be moved from.
    bool runActions = !actionList.empty();
    postEvent<EventSetTopmostScreenArgListType>(screen_.evaluate(*context), runActions, std::move(actionList));
    return kActionDone;
}

int RemoveLoadingScreen::run(Context*, void**)
{
    removeLoadingScreen();
    return kActionDone;
}

} // namespace kesto::actions

namespace kesto {

void removeLoadingScreen()
{
    SpriteContainer* topmost = LayerStack::state().topmostLayer;
    if (!topmost)
        return;
    // Hiding comes first because the removal is only posted; without it the screen would stay
    // visible until the event is handled.
    topmost->setShown(false);
    postEvent<EventRemoveTopmostLayerArgListType>();
}

void registerLoadingScreenActions()
{
    registerAction("set_loading_screen", [](const XmlElement* element) -> Action* {
        return new actions::SetLoadingScreen(element);
    });
    registerAction("remove_loading_screen",
                   [](const XmlElement*) -> Action* { return new actions::RemoveLoadingScreen(); });
}

} // namespace kesto
