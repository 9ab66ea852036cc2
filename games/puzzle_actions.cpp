/*
 * Turns script actions into puzzle events and a walk test. Each action works on the context it is
 * run with and either hands its objects to an event or, for the walk condition, asks the layer's
 * navigation network. The registration at the end ties the script names to the classes.
 */
#include "games/puzzle_actions.h"

#include "core/event.h"
#include "core/xml_element.h"
#include "games/puzzle_events.h"
#include "scene/characters/navigation_network.h"
#include "scene/containers/sprite_container.h"
#include "script/action_registry.h"

namespace kesto::actions {

bool AddComboMatch::test(Context* context)
{
    // The answer comes back through this pointer, and the starting 0 stands when no puzzle writes
    // to it.
    int result = 0;
    fireEvent<EventAddComboMatchArgListType>(&result, *context);
    return result > 0;
}

int AdvanceComboMatchPuzzle::run(Context* context, void**)
{
    fireEvent<EventAdvanceComboMatchPuzzleArgListType>(context->container);
    return kActionDone;
}

RotateSideMatchPiece::RotateSideMatchPiece(const XmlElement* element) : sprite(element->readText("sprite")) {}

int RotateSideMatchPiece::run(Context* context, void**)
{
    // The sprite is resolved now, from this context; only the turn waits for the event.
    postEvent<EventRotateSideMatchArgListType>(sprite.resolve(*context));
    return kActionDone;
}

IfCanWalk::IfCanWalk(const XmlElement* element)
    : SceneCondition(element), from(element->readText("from")), to(element->readText("to"))
{
}

TestOutcome IfCanWalk::evaluate(Context* context)
{
    SpriteContainer* fromLayer = nullptr;
    SpriteContainer* toLayer = nullptr;
    Sprite* start = from.resolve(*context, &fromLayer);
    Sprite* end = to.resolve(*context, &toLayer);
    // Tested before the layers, so that a missing end is never reported as a plain False.
    if (!start || !end)
        return TestOutcome::Unresolved;
    if (fromLayer != toLayer)
        return TestOutcome::False;
    if (start == end)
        return TestOutcome::True;
    // Two null layers compare equal above, so the layer can still be null here.
    const NavigationNetwork* network = fromLayer ? fromLayer->navigationNetwork() : nullptr;
    return outcomeOf(network && network->isReachable(start, end));
}

} // namespace kesto::actions

namespace kesto {

void registerPuzzleActions()
{
    registerAction("add_combo_match", createFromElement<actions::AddComboMatch>);
    registerAction("advance_combo_match_puzzle", [](const XmlElement*) -> Action* {
        return new actions::AdvanceComboMatchPuzzle();
    });
    registerAction("rotate_side_match_piece", createFromElement<actions::RotateSideMatchPiece>);
    registerAction("if_can_walk", createFromElement<actions::IfCanWalk>);
}

} // namespace kesto
