/*
 * Lets scripts set the current game mode, grant awards and branch on them. The mode is one string
 * shared by the whole process, so "set_game_mode" has to run before actions that rely on the
 * current mode. Until then it is the empty name, the same key that holds awards for every mode.
 */
#include "state/award_actions.h"

#include "core/bool_attribute.h"
#include "core/xml_element.h"
#include "script/action_registry.h"
#include "state/awards_section.h"
#include "state/profile.h"

namespace kesto {

std::string& gameMode()
{
    static std::string mode;
    return mode;
}

} // namespace kesto

namespace kesto::actions {

using profileSections::Awards;

SetGameMode::SetGameMode(const XmlElement* element) : mode(element->readText("mode")) {}

int SetGameMode::run(Context* context, void**)
{
    gameMode() = mode.evaluate(*context);
    return kActionDone;
}

AddAward::AddAward(const XmlElement* element)
    : name(element->readText("name")), modeSpecific(getBoolAttribute(element, "mode_specific", false))
{
}

int AddAward::run(Context* context, void**)
{
    // Without an active awards section the award is dropped and the action still finishes.
    if (auto* awards = activeSection<Awards>())
        awards->addAward(modeSpecific ? gameMode() : std::string(), name.evaluate(*context));
    return kActionDone;
}

IfHasAward::IfHasAward(const XmlElement* element)
    : ConditionalAction(element), award(element->readText("award")), mode(element->readText("mode"))
{
}

bool IfHasAward::test(Context* context)
{
    const auto* awards = activeSection<Awards>();
    if (!awards)
        return false;
    std::string modeName;
    if (!mode.isEmpty()) {
        modeName = mode.evaluate(*context);
        // Compared after evaluation, so an expression may also yield "(current)". Just one mode is
        // searched: with the mode "hard", an award kept under the empty name is not found.
        if (modeName == "(current)")
            modeName = gameMode();
    }
    return awards->hasAward(modeName, award.evaluate(*context));
}

} // namespace kesto::actions

namespace kesto {

void registerAwardActions()
{
    using namespace actions;
    registerAction("set_game_mode", createFromElement<SetGameMode>);
    registerAction("add_award", createFromElement<AddAward>);
    registerAction("if_has_award", createFromElement<IfHasAward>);
}

} // namespace kesto
