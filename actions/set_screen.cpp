/*
 * Changes the whole screen in two stages. SetScreen::run settles every name at once, then posts
 * the removal of the layers and a delayed list holding a LoadStep. That step either shows a
 * loading screen whose start list carries a second step, or inserts the screen itself and waits on
 * it through the state slot.
 */
#include "actions/set_screen.h"

#include "actions/loading_screen_actions.h"
#include "core/bool_attribute.h"
#include "core/event.h"
#include "core/xml_element.h"
#include "scene/containers/layer.h"
#include "scene/containers/layer_events.h"
#include "scene/containers/layer_stack.h"
#include "scene/script/delayed_actions.h"
#include "script/action_list.h"
#include "script/action_registry.h"
#include "state/current_screen_section.h"
#include "state/profile.h"

#include <utility>

namespace kesto::actions {

SetScreen::LoadStep::LoadStep(std::string screen, std::string loadingScreen, std::string setupActions)
    : screen_(std::move(screen)), loadingScreen_(std::move(loadingScreen)), setupActions_(std::move(setupActions))
{
}

int SetScreen::LoadStep::run(Context*, void** state)
{
    // A filled slot means an earlier call inserted the screen, so this call only checks on its
    // loading.
    if (auto* waited = static_cast<SpriteContainer*>(*state)) {
        if (waited->isLoading())
            return kActionSuspend;
        removeLoadingScreen();
        return kActionDone;
    }
    if (!loadingScreen_.empty()) {
        if (Layer* loading = loadLayer(loadingScreen_, true, false, nullptr)) {
            // The second step gets an empty loading screen name, which sends it straight to
            // loading the screen rather than round this branch again. If the loading screen cannot
            // be made, this step loads the screen itself.
            loading->startActions = makeSingleActionList(new LoadStep(screen_, "", setupActions_));
            // The slot may hold a locked layer or an earlier loading screen,
            // which must not leak.
            LayerStack::putTopmost(loading);
            return kActionDone;
        }
    }
    Layer* layer = loadLayer(screen_, true, true, nullptr);
    if (!layer)
        return kActionDone;
    // Set before the first wait, so the layer knows its setup list while it is still loading.
    layer->startActionsRef = setupActions_;
    *state = layer;
    return kActionSuspend;
}

SetScreen::SetScreen(const XmlElement* element)
    : screen_(element->readText("screen")), restore_(getBoolAttribute(element, "restore", false)),
      loadingScreen_(element->readText("loading_screen")), setupActions_(element->readText("setup_actions"))
{
}

int SetScreen::run(Context* context, void**)
{
    std::string screen = restoredScreen();
    if (screen.empty())
        screen = screen_.evaluate(*context);
    // The names are evaluated now because the delayed run starts with an empty Context.
    auto* step = new LoadStep(std::move(screen), loadingScreen_.evaluate(*context), setupActions_.evaluate(*context));
    // The removal must be posted first; in the other order it would reach the layer the step has
    // just inserted.
    postEvent<EventRemoveAllLayersArgListType>();
    postEvent<EventRunDelayedActionsArgListType>(makeSingleActionList(step), Context{});
    return kActionDone;
}

std::string SetScreen::restoredScreen() const
{
    if (!restore_)
        return {};
    const auto* saved = activeSection<profileSections::CurrentScreen>();
    // A missing section, an empty name or a screen whose file is gone gives an empty string, and
    // run falls back to the "screen" attribute.
    if (!saved || saved->screen.empty() || !layerFileExists(saved->screen))
        return {};
    return saved->screen;
}

} // namespace kesto::actions

namespace kesto {

void registerSetScreenAction()
{
    registerAction("set_screen", [](const XmlElement* element) -> Action* { return new actions::SetScreen(element); });
}

} // namespace kesto
