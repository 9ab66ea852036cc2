#pragma once

#include "script/action.h"
#include "script/name_expression.h"

namespace kesto {

struct XmlElement;

namespace actions {

// "set_loading_screen": posts the change to the screen as the topmost layer,
// loaded at once, and then the start of the named list.
class SetLoadingScreen : public Action {
public:
    explicit SetLoadingScreen(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

private:
    NameExpression screen_;
    NameExpression actionList_;
};

// "remove_loading_screen": see removeLoadingScreen.
class RemoveLoadingScreen : public Action {
public:
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}
};

} // namespace actions

// Hides the topmost layer at once (its hidden list runs) and posts its
// removal; nothing without one.
void removeLoadingScreen();

// Registers "set_loading_screen" and "remove_loading_screen".
void registerLoadingScreenActions();

} // namespace kesto
