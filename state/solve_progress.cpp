/*
 * Passes solve events from the scene's hooks on to the active profile. The profile is looked up on
 * each call, so switching profiles needs no new registration, and events that arrive with no
 * active profile are dropped.
 */
#include "state/solve_progress.h"

#include "scene/containers/game_flags.h"
#include "scene/containers/solve_progress_hooks.h"
#include "script/action_list.h"
#include "state/flags_section.h"
#include "state/item_list_section.h"
#include "state/profile.h"

#include <string>

namespace kesto {
namespace {

void blockCreated(const std::string& blockName, const XmlElement* element, SpriteContainer* layer)
{
    if (Profile* profile = activeProfile())
        profile->notifySolveBlockCreated(blockName, element, layer);
}

void blockLoaded(const std::string& blockName)
{
    if (Profile* profile = activeProfile())
        profile->notifySolveBlockLoaded(blockName);
}

void blockStarting(const std::string& blockName)
{
    if (Profile* profile = activeProfile())
        profile->notifySolveBlockStarting(blockName);
}

void blockStarted(const std::string& blockName)
{
    if (Profile* profile = activeProfile())
        profile->notifySolveBlockStarted(blockName);
}

void readAllFoundActions(const XmlElement* element)
{
    // The list is built only when there is a section to hold it; a later element replaces the
    // earlier list.
    if (auto* itemList = activeSection<profileSections::ItemList>())
        itemList->allFoundActions = makeActionList(element, true);
}

} // namespace

void registerSolveProgress()
{
    // The hooks are matched by position. The three that take only a block name share a signature,
    // so swapping them would still compile.
    registerSolveProgressHooks(
        SolveProgressHooks{blockCreated, blockLoaded, blockStarting, blockStarted, readAllFoundActions});
    registerGameFlagTests(GameFlagTests{activeFlagIsSet, documentFlagIsSet});
}

} // namespace kesto
