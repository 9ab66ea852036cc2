#pragma once

#include "script/action.h"
#include "script/conditional_action.h"
#include "script/name_expression.h"

namespace kesto {

struct XmlElement;

// The actions on the system flags (the bool settings kept in the user's
// configuration and written back at exit) and on the language of the string
// table.
namespace actions {

// "set_system_flag" (true), "clear_system_flag" (false): a flag never seen
// is added with the value, so it is written to the configuration too.
class SetClearSystemFlag : public Action {
public:
    SetClearSystemFlag(const XmlElement* element, bool value);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    bool value;
    NameExpression flag;
};

// "if_system_flag": an unknown flag reads as clear.
class IfSystemFlag : public ConditionalAction {
public:
    explicit IfSystemFlag(const XmlElement* element);

    NameExpression flag;

protected:
    bool test(Context* context) override;
};

// What the language actions share: the first run asks for the language,
// later runs wait for the string table's load to end. With "wait"="0" the
// list goes on at once while the action waits beside it; absent or any
// other number holds the list until the new texts are in.
class LanguageSwitch : public Action {
public:
    explicit LanguageSwitch(const XmlElement* element);
    int run(Context* context, void** state) override;
    // The slot holds no record, only the mark of the first run.
    void cancel(Context*, void** state) override { *state = nullptr; }

    bool detach;

protected:
    virtual void request(const Context& context) = 0;
};

// "set_language": asks for the language "code".
class SetLanguage : public LanguageSwitch {
public:
    explicit SetLanguage(const XmlElement* element);

    NameExpression code;

protected:
    void request(const Context& context) override;
};

// "set_next_language" (true), "set_previous_language" (false): the language
// after or before the current one in the table's order, wrapping round.
class SetNextPreviousLanguage : public LanguageSwitch {
public:
    SetNextPreviousLanguage(const XmlElement* element, bool next);

    bool next;

protected:
    void request(const Context& context) override;
};

} // namespace actions

// Registers the system flag and language actions.
void registerSystemFlagActions();

} // namespace kesto
