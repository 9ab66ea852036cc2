#pragma once

#include "script/action.h"
#include "script/conditional_action.h"
#include "script/name_expression.h"

#include <string>

namespace kesto {

struct XmlElement;

// The current game mode: empty at start, set by scripts, never saved.
std::string& gameMode();

// The actions on the game mode and the awards of the active profile. Texts
// are evaluated in the run's Context each time.
namespace actions {

// "set_game_mode".
class SetGameMode : public Action {
public:
    explicit SetGameMode(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    NameExpression mode;
};

// "add_award": for every mode, or with "mode_specific" for the current one.
class AddAward : public Action {
public:
    explicit AddAward(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    NameExpression name;
    bool modeSpecific;
};

// "if_has_award": the award for every mode without "mode", else for the
// named mode, where "(current)" names the current one.
class IfHasAward : public ConditionalAction {
public:
    explicit IfHasAward(const XmlElement* element);

    NameExpression award;
    NameExpression mode;

protected:
    bool test(Context* context) override;
};

} // namespace actions

// Registers the game mode and award actions.
void registerAwardActions();

} // namespace kesto
