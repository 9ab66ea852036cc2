/*
 * Runs the script actions that change or test story flags. Actions that name a flag keep an
 * expression read from their element and evaluate it at each run, then work on the Flags section
 * of the active profile. A queued name waits in a second set until a commit merges it into the
 * saved names or a clear drops it.
 */
#include "state/flag_actions.h"

#include "core/xml_element.h"
#include "script/action_registry.h"
#include "state/flags_section.h"
#include "state/profile.h"

#include <string>

namespace kesto::actions {

SetClearFlag::SetClearFlag(const XmlElement* element, bool setFlag) : flag(element->readText("flag")), set(setFlag)
{
}

int SetClearFlag::run(Context* context, void**)
{
    auto* flags = activeSection<profileSections::Flags>();
    if (!flags)
        return kActionDone;
    std::string flagName = flag.evaluate(*context);
    // Setting a flag twice changes nothing, since the names form a set. Clearing looks only among
    // the saved names and passes over a name that is not there.
    if (set)
        flags->saved.insert(std::move(flagName));
    else if (auto found = flags->saved.find(flagName); found != flags->saved.end())
        flags->saved.erase(found);
    return kActionDone;
}

QueueFlag::QueueFlag(const XmlElement* element) : flag(element->readText("flag")) {}

int QueueFlag::run(Context* context, void**)
{
    if (auto* flags = activeSection<profileSections::Flags>())
        flags->queued.insert(flag.evaluate(*context));
    return kActionDone;
}

CommitClearFlagQueue::CommitClearFlagQueue(const XmlElement*, bool commitQueue) : commit(commitQueue) {}

int CommitClearFlagQueue::run(Context*, void**)
{
    auto* flags = activeSection<profileSections::Flags>();
    if (!flags)
        return kActionDone;
    if (commit)
        flags->saved.merge(flags->queued);
    // A commit needs this too, because merge leaves behind the names that saved already has: with
    // saved {a} and queued {a, b}, saved becomes {a, b} and queued still holds a.
    flags->queued.clear();
    return kActionDone;
}

IfFlag::IfFlag(const XmlElement* element) : ConditionalAction(element), flag(element->readText("flag")) {}

bool IfFlag::test(Context* context)
{
    return activeFlagIsSet(flag.evaluate(*context));
}

} // namespace kesto::actions

namespace kesto {

void registerFlagActions()
{
    using namespace actions;
    registerAction("set_flag", [](const XmlElement* element) -> Action* { return new SetClearFlag(element, true); });
    registerAction("clear_flag",
                   [](const XmlElement* element) -> Action* { return new SetClearFlag(element, false); });
    registerAction("queue_flag", createFromElement<QueueFlag>);
    registerAction("commit_flag_queue",
                   [](const XmlElement* element) -> Action* { return new CommitClearFlagQueue(element, true); });
    registerAction("clear_flag_queue",
                   [](const XmlElement* element) -> Action* { return new CommitClearFlagQueue(element, false); });
    registerAction("if_flag", createFromElement<IfFlag>);
}

} // namespace kesto
