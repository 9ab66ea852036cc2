/*
 * Two thin actions that hand screen sequence requests on and finish in the same run, holding no
 * state.
 */
#include "actions/screen_sequence_actions.h"

#include "core/event.h"
#include "core/xml_element.h"
#include "scene/containers/game_data.h"
#include "scene/containers/layer_events.h"
#include "script/action_registry.h"

namespace kesto::actions {

int SetNextScreen::run(Context*, void**)
{
    // The event is posted, not handled here, so the list's next action still sees the present
    // screen.
    postEvent<EventSetNextScreenArgListType>();
    return kActionDone;
}

PlayScreenSequence::PlayScreenSequence(const XmlElement* element) : name_(element->readText("name")) {}

int PlayScreenSequence::run(Context* context, void**)
{
    // The name is evaluated at each run, so it may depend on the context; the game data is called
    // directly.
    GameData::instance()->playScreenSequence(name_.evaluate(*context));
    return kActionDone;
}

} // namespace kesto::actions

namespace kesto {

void registerScreenSequenceActions()
{
    registerAction("set_next_screen", [](const XmlElement*) -> Action* { return new actions::SetNextScreen(); });
    registerAction("play_screen_sequence", [](const XmlElement* element) -> Action* {
        return new actions::PlayScreenSequence(element);
    });
}

} // namespace kesto
