/*
 * Sets, clears and tests named system flags, and switches the string table's language. The flag
 * actions finish in one run. The language actions share LanguageSwitch: its first run calls the
 * subclass's request and marks the slot, and later runs poll the string table until it reports no
 * more work. A subclass therefore supplies only the request and leaves the waiting to the base.
 */
#include "actions/system_flag_actions.h"

#include "core/system_settings.h"
#include "core/xml_element.h"
#include "platform/text/string_table.h"
#include "script/action_registry.h"

#include <cstdint>

namespace kesto::actions {

SetClearSystemFlag::SetClearSystemFlag(const XmlElement* element, bool value)
    : value(value), flag(element->readText("flag"))
{
}

int SetClearSystemFlag::run(Context* context, void**)
{
    std::string name = flag.evaluate(*context);
    // Adding is tried first; when addBool reports that it added nothing, the flag's value is
    // overwritten through setBool.
    if (!SystemSettings::addBool(name, value))
        SystemSettings::setBool(name, value);
    return kActionDone;
}

IfSystemFlag::IfSystemFlag(const XmlElement* element) : ConditionalAction(element), flag(element->readText("flag"))
{
}

bool IfSystemFlag::test(Context* context)
{
    bool value = false;
    // The result of getBool is not tested: `value` starts as false and is the answer unless the
    // call changes it.
    SystemSettings::getBool(flag.evaluate(*context), value);
    return value;
}

LanguageSwitch::LanguageSwitch(const XmlElement* element)
{
    // Only a "wait" of 0 lets the list go on; absent, the list waits.
    std::int32_t wait = 0;
    detach = element->readInt("wait", wait, 1) && wait == 0;
}

int LanguageSwitch::run(Context* context, void** state)
{
    if (!*state) {
        // The request is made once, while the slot is null. The action's own address then serves
        // as a mark that is not null; it is not a record and must not be deleted through the slot.
        request(*context);
        *state = this;
        return detach ? kActionDetach : kActionSuspend;
    }
    // Polling starts with the second run, so even a switch that completes immediately takes two
    // runs. Detached and waiting actions both come through here.
    if (StringTable::instance().poll())
        return kActionSuspend;
    *state = nullptr;
    return kActionDone;
}

SetLanguage::SetLanguage(const XmlElement* element) : LanguageSwitch(element), code(element->readText("code")) {}

void SetLanguage::request(const Context& context)
{
    // The evaluated code is a temporary, so the pointer passed here is valid only until the call
    // returns.
    StringTable::instance().requestLanguage(code.evaluate(context).c_str());
}

SetNextPreviousLanguage::SetNextPreviousLanguage(const XmlElement* element, bool next)
    : LanguageSwitch(element), next(next)
{
}

// Names no language: the table works out the neighbour when the action runs, so running it again
// asks for a further step.
void SetNextPreviousLanguage::request(const Context&)
{
    if (next)
        StringTable::instance().nextLanguage();
    else
        StringTable::instance().previousLanguage();
}

} // namespace kesto::actions

namespace kesto {

void registerSystemFlagActions()
{
    using namespace actions;
    // Each of these pairs of names shares one class. The lambdas supply the constructor's second
    // argument, which createFromElement has no place for.
    registerAction("set_system_flag",
                   [](const XmlElement* element) -> Action* { return new SetClearSystemFlag(element, true); });
    registerAction("clear_system_flag",
                   [](const XmlElement* element) -> Action* { return new SetClearSystemFlag(element, false); });
    registerAction("if_system_flag", createFromElement<IfSystemFlag>);
    registerAction("set_language", createFromElement<SetLanguage>);
    registerAction("set_next_language",
                   [](const XmlElement* element) -> Action* { return new SetNextPreviousLanguage(element, true); });
    registerAction("set_previous_language",
                   [](const XmlElement* element) -> Action* { return new SetNextPreviousLanguage(element, false); });
}

} // namespace kesto
