#pragma once

#include "script/action.h"
#include "script/name_expression.h"

namespace kesto {

struct XmlElement;

namespace actions {

// "set_next_screen": the game data shows the next screen of the screen
// sequence being played, at the next tick.
class SetNextScreen : public Action {
public:
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}
};

// "play_screen_sequence": the game data starts the sequence of that name;
// its first screen is shown at the next tick.
class PlayScreenSequence : public Action {
public:
    explicit PlayScreenSequence(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

private:
    NameExpression name_;
};

} // namespace actions

// Registers "set_next_screen" and "play_screen_sequence".
void registerScreenSequenceActions();

} // namespace kesto
