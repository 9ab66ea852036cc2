/*
 * Starts each posted list as a top-level run with no owner tag, initial state or callback, once
 * the listener is connected.
 */
#include "script/delayed_actions.h"

#include "core/startup_hooks.h"
#include "script/action_runs.h"

namespace kesto {
namespace {

void onRunDelayedActions(const EventRunDelayedActionsArgListType& args)
{
    runActionList(args.context, nullptr, nullptr, args.list, nullptr);
}

} // namespace

void connectDelayedActionHooks()
{
    connectForProcess<EventRunDelayedActionsArgListType>(onRunDelayedActions);
}

} // namespace kesto
