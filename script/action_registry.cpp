/*
 * Maps element names to creator functions and builds actions through that table.
 */
#include "script/action_registry.h"

#include "core/registration_manifest.h"
#include "core/xml_element.h"

#include <string_view>

namespace kesto {

std::map<std::string, ActionCreator, std::less<>>& actionRegistry()
{
    // Built on first use, so a registration made during static initialisation finds the map ready
    // whatever the order of the source files.
    static std::map<std::string, ActionCreator, std::less<>> registry;
    return registry;
}

void registerAction(const char* name, ActionCreator creator)
{
    actionRegistry()[name] = creator;
    recordRegistration("action", name);
}

Action* createAction(const XmlElement* element)
{
    auto& registry = actionRegistry();
    auto found = registry.find(std::string_view(element->name));
    return found == registry.end() ? nullptr : found->second(element);
}

} // namespace kesto
