#pragma once

#include "script/action.h"
#include "script/name_expression.h"

#include <string>

namespace kesto {

struct XmlElement;

namespace actions {

// "set_screen": replaces the whole stack by the screen, optionally behind a
// loading screen. It posts the removal of every layer of the stack (the
// topmost layer stays), then a run of a load step, so that the lists still
// running this tick see the old stack, and the load step's run starts after
// the removal has stopped every other run.
class SetScreen : public Action {
public:
    // The screen change after the removal. With a loading screen it puts that
    // screen into the topmost slot and leaves a second step (without a loading
    // screen) as its start list, which runs once it has loaded. Without one it
    // inserts the screen with the setup list named, waits until the screen
    // has loaded, then hides the topmost layer and posts its removal.
    class LoadStep : public Action {
    public:
        LoadStep(std::string screen, std::string loadingScreen, std::string setupActions);
        int run(Context* context, void** state) override;
        void cancel(Context*, void** state) override { *state = nullptr; }
        // The layer the step waits for: a step must not wait on a layer that
        // is destroyed before it has loaded.
        bool refersTo(Context*, void** state, SpriteContainer* container) override { return *state == container; }

    private:
        std::string screen_;
        std::string loadingScreen_;
        std::string setupActions_;
    };

    explicit SetScreen(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

private:
    // With "restore", the screen saved in the active profile when its layer
    // file exists; else empty.
    std::string restoredScreen() const;

    NameExpression screen_;
    bool restore_;
    NameExpression loadingScreen_;
    NameExpression setupActions_;
};

} // namespace actions

// Registers "set_screen".
void registerSetScreenAction();

} // namespace kesto
