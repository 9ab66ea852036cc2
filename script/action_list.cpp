/*
 * Builds a list's actions and label table from a data element and owns those actions until the
 * list is destroyed. Each child goes through createAction, which may build further lists inside
 * it, so a process-wide counter tracks the depth and lists past the limit stay empty.
 */
#include "script/action_list.h"

#include "core/xml_element.h"
#include "script/action.h"
#include "script/action_registry.h"

#include <optional>

namespace kesto {

bool Action::refersTo(Context*, void**, SpriteContainer*)
{
    return false;
}

namespace {

// The lists whose actions are being built, the innermost included: the
// actions that hold lists build them from inside their own list's build.
int listsBeingBuilt = 0;

class ListBuildScope {
public:
    ListBuildScope() { ++listsBeingBuilt; }
    ~ListBuildScope() { --listsBeingBuilt; }

    ListBuildScope(const ListBuildScope&) = delete;
    ListBuildScope& operator=(const ListBuildScope&) = delete;

    // The count includes this list: the 64th level tests 64 > 64 and is built, the 65th is left
    // empty.
    bool isTooDeep() const { return listsBeingBuilt > kMaxListNesting; }
};

} // namespace

ActionList::ActionList(const XmlElement* element, bool withStartEnd)
{
    element->readUnsigned("limit", limit, 0);
    ListBuildScope scope;
    std::optional<std::string> pendingLabel;
    const XmlElement* first = scope.isTooDeep() ? nullptr : element->firstChild;
    for (const XmlElement* child = first; child; child = child->nextSibling) {
        if (std::string_view(child->name) == "label") {
            const char* name = child->findAttribute("name");
            // A label waits for the next action that is really built: after label "a" and an
            // element that gives no action, a first action at index 0 still makes "a" 0. A second
            // label before that action replaces the first, and one without a name clears it.
            pendingLabel = name ? std::optional<std::string>(name) : std::nullopt;
            continue;
        }
        Action* action = createAction(child);
        if (!action)
            continue;
        actions.push_back(action);
        if (pendingLabel) {
            labels[*pendingLabel] = actions.size() - 1;
            pendingLabel.reset();
        }
    }
    if (withStartEnd) {
        labels["start"] = 0;
        labels["end"] = actions.size();
    }
}

ActionList::ActionList(Action* action)
{
    actions.push_back(action);
}

ActionList::~ActionList()
{
    deleteActions();
}

void ActionList::deleteActions()
{
    for (Action* action : actions)
        delete action;
    actions.clear();
}

SharedPtr<ActionList> makeActionList(const XmlElement* element, bool withStartEnd)
{
    return SharedPtr<ActionList>(new ActionList(element, withStartEnd));
}

SharedPtr<ActionList> makeSingleActionList(Action* action)
{
    return SharedPtr<ActionList>(new ActionList(action));
}

} // namespace kesto
