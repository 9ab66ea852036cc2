/*
 * Handles the elements that any container's document may hold, storing action lists, sequences and
 * sets in the container and giving sprites their action sets. Every handler completes in one call
 * and returns false, so none of these elements stays open. The "if" element stores nothing itself
 * but pushes the children it selects as a new level of the walk.
 */
#include "scene/containers/game_data_resources.h"

#include "core/element_registries.h"
#include "core/element_registry.h"
#include "core/xml_element.h"
#include "scene/containers/document_loader.h"
#include "scene/containers/game_flags.h"
#include "scene/containers/sprite_container.h"
#include "scene/input/action_set.h"
#include "scene/script/action_sequence.h"
#include "scene/script/named_lookup.h"
#include "scene/script/object_ref.h"
#include "scene/sprites/sprite.h"
#include "script/action_list.h"
#include "script/context.h"
#include "script/name_expression.h"

#include <cstring>
#include <string>

namespace kesto {
namespace {

bool beginStartActions(const XmlElement* element, SpriteContainer* container, DocumentLoader*, void**)
{
    container->afterStartActions = makeActionList(element, true);
    return false;
}

bool beginActionList(const XmlElement* element, SpriteContainer* container, DocumentLoader*, void**)
{
    // A later list of the same name replaces the earlier one; sequences and sets behave alike.
    container->actionLists[element->readText("name")] = makeActionList(element, true);
    return false;
}

bool beginActionSequence(const XmlElement* element, SpriteContainer* container, DocumentLoader*, void**)
{
    container->actionSequences[element->readText("name")] = ActionSequence::create(element, container);
    return false;
}

bool beginActionSet(const XmlElement* element, SpriteContainer* container, DocumentLoader*, void**)
{
    Context context{container};
    container->actionSets[element->readText("name")] = ActionSet::create(element, &context);
    return false;
}

// Gives an existing sprite the action set named by "action_set", or else the
// set the element itself declares.
bool beginSprite(const XmlElement* element, SpriteContainer* container, DocumentLoader*, void**)
{
    // The sprite is looked up, not created; a name that resolves to nothing leaves the element
    // without effect.
    Sprite* sprite = ObjectRef(element->readText("name")).resolve(Context{container});
    if (!sprite)
        return false;
    std::string setName = element->readText("action_set");
    if (!setName.empty()) {
        // A name for which no set is found falls through to the element's own declaration, as if
        // no name had been given.
        if (const SharedPtr<ActionSet>& named = findActionSet(setName, container)) {
            sprite->setActionSet(named);
            return false;
        }
    }
    // Unlike the context in beginActionSet, this one carries the sprite as well as the container.
    Context context{container, sprite};
    sprite->setActionSet(ActionSet::create(element, &context));
    return false;
}

// The children of "true" when the flag is set, of "false" when it is not;
// without a "true" child, a set flag walks the element's own children unless
// its one child is "false".
bool beginIf(const XmlElement* element, SpriteContainer* container, DocumentLoader* loader, void**)
{
    // The attribute is evaluated as a name expression in the container, and the result is the flag
    // to test.
    std::string flag = NameExpression(element->readText("flag")).evaluate(Context{container});
    if (!documentGameFlagIsSet(flag)) {
        // With the flag unset and no "false" child nothing is walked, not even the element's other
        // children.
        if (const XmlElement* otherwise = element->findChild("false"))
            loader->pushTree(otherwise, nullptr, nullptr);
        return false;
    }
    if (const XmlElement* then = element->findChild("true")) {
        loader->pushTree(then, nullptr, nullptr);
        return false;
    }
    const XmlElement* only = element->firstChild;
    // With the flag set, an "if" holding just a "sprite" walks that sprite, and one holding just
    // "false" walks nothing. With several children all are offered, a "false" among them too,
    // which is stepped over unless a registry accepts it.
    if (only && (only->nextSibling || std::strcmp(only->name, "false") != 0))
        loader->pushTree(element, nullptr, nullptr);
    return false;
}

void registerResource(const char* name, ElementCreate create, bool defer)
{
    // No end handler is needed, because elements that never report busy are never in the open list
    // that unload ends.
    ElementRegistry::registerElement(name, baseElementRegistry(), create, nullptr, defer);
}

} // namespace

void registerGameDataResources()
{
    // The last argument defers an element until the busy ones before it in its level are finished.
    // The two registered with false begin as soon as they are offered, even beside busy elements.
    registerResource("if", beginIf, false);
    registerResource("sprite", beginSprite, true);
    registerResource("action_list", beginActionList, true);
    registerResource("action_set", beginActionSet, true);
    registerResource("action_sequence", beginActionSequence, true);
    registerResource("start_actions", beginStartActions, false);
}

} // namespace kesto
